/*
 * Implements the screen base. Tweens and timers started through `tween`, `schedule` or `fade` are
 * recorded as weak pointers, and `stopOwned` stops them together when `onleave` runs. Hand-overs
 * go through the machine taken from the options, setting its "LoadingState" with a record. The
 * click helpers share a `mouseDown` flag that the caller keeps: `acceptPress` arms it, and
 * `acceptRelease` disarms it and reports the click.
 */
#include "game/screens/ScreenState.h"

#include "engine/core/States.h"
#include "engine/core/Timer.h"
#include "engine/core/Vesk.h"
#include "engine/tween/Actuate.h"
#include "engine/visuals/Visual.h"
#include "engine/core/InputEvents.h"
#include "engine/core/InputTypes.h"
#include "game/model/GlobalVars.h"
#include "game/screens/HandOver.h"
#include "platform/input/Keycodes.h"
#include "platform/timer/Timer.h"
#include "renderer/math/Color.h"

namespace screenstates {

// With null options, or a `machine` that is not a `States`, `m_machine` stays empty and every
// hand-over does nothing.
ScreenState::ScreenState(const rt::RecordPtr& options) : vesk::State(options) {
  if (options)
    m_machine = std::dynamic_pointer_cast<vesk::States>(options->get("machine").object_as<rt::Object>());
}

void ScreenState::onleave(const rt::Value& payload) { stopOwned(); }

vesk::tween::actuators::IGenericActuatorPtr ScreenState::tween(const rt::Value& target,
                                                                double duration,
                                                                const rt::Value& properties) {
  auto actuator = vesk::tween::Actuate::tween(target, duration, properties);
  // Expired entries are pruned at each new start, so the list grows only with tweens still alive,
  // not with every tween ever started.
  std::erase_if(m_tweens, [](const auto& weak) { return weak.expired(); });
  if (actuator) m_tweens.push_back(actuator);
  return actuator;
}

std::shared_ptr<zerv::api::Timer> ScreenState::schedule(double delay, std::function<void()> fn) {
  // Without the engine timer, `fn` is dropped and never runs.
  if (!vesk::Vesk::timer) return nullptr;
  auto timer = vesk::Vesk::timer->schedule(delay, std::move(fn));
  std::erase_if(m_timers, [](const auto& weak) { return weak.expired(); });
  if (timer) m_timers.push_back(timer);
  return timer;
}

// For example, a `TWEEN_SCALE` of 0.5 gives fades of 1 second.
double ScreenState::fadeTime() { return 2 * GlobalVars::TWEEN_SCALE; }

vesk::tween::actuators::IGenericActuatorPtr ScreenState::fade(
    const std::shared_ptr<vesk::Visual>& visual, double alpha, std::function<void()> done) {
  // In this case no tween starts, so `done` is never called.
  if (!visual || !visual->color) return nullptr;
  // The tween works on the colour object itself and names only `a`, so the red, green and blue
  // stay as they are.
  auto actuator =
      tween(rt::Value(visual->color), fadeTime(), rt::Value(rt::Record::make({{"a", alpha}})));
  if (actuator && done)
    actuator->onComplete(rt::Value(rt::Function([done = std::move(done)](const rt::Args&) {
      done();
      return rt::Value();
    })));
  return actuator;
}

void ScreenState::stopOwned() {
  // Taken first: stopping may not add to the lists under the walk.
  auto tweens = std::move(m_tweens);
  auto timers = std::move(m_timers);
  // A moved-from vector is valid but of unspecified contents; clearing it makes both lists empty
  // for the screen's next visit.
  m_tweens.clear();
  m_timers.clear();
  for (const auto& weak : tweens)
    if (auto actuator = weak.lock()) vesk::tween::Actuate::stop(actuator, false, false);
  for (const auto& weak : timers)
    if (auto timer = weak.lock()) timer->stop();
}

void ScreenState::handOver(const rt::Value& record) {
  // Once the machine is gone, the hand-over does nothing.
  if (auto machine = m_machine.lock()) machine->set("LoadingState", record);
}

void ScreenState::handOverToMenu() {
  handOver(HandOver::make("MenuState", ParcelManager::MENU_BUNDLE));
}

bool ScreenState::isF12(const std::shared_ptr<vesk::KeyEvent>& event) {
  return event && event->keycode == zerv::system::input::Keycodes::f12;
}

void ScreenState::acceptPress(const std::shared_ptr<vesk::MouseEvent>& event,
                              double cooldownLeft, bool& mouseDown) {
  // A cooldown of exactly 0 counts as over. A press of another button leaves `mouseDown` as it
  // was.
  if (event && event->button == vesk::MouseButton::left && cooldownLeft <= 0) mouseDown = true;
}

bool ScreenState::acceptRelease(const std::shared_ptr<vesk::MouseEvent>& event, bool& mouseDown) {
  // A release with no armed press, such as after a press made during the cooldown, is not a click.
  if (!mouseDown || !event || event->button != vesk::MouseButton::left) return false;
  mouseDown = false;
  return true;
}

}  // namespace screenstates
