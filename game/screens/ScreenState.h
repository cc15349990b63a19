#pragma once
// The base of every screen of the game: a state of the screens' machine that also hears of
// every window size change, whether it is showing or not.
//
// Tween chains and engine timers a screen starts end with the screen: a screen starts them
// through `tween`/`schedule`, and leaving the screen stops every one still running without
// calling its handlers, so a fade that completes after the player left (F12 mid-fade) never
// reaches into the next screen's scene or changes screens a second time.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/State.h"
#include "engine/tween/actuators/IGenericActuator.h"

namespace vesk {
class States;
class Visual;
}
namespace zerv::api {
class Timer;
}

namespace screenstates {

class ScreenState : public vesk::State {
 public:
  // `options` carries `name` and the screens' `machine`.
  explicit ScreenState(const rt::RecordPtr& options);

  virtual void onWindowSized(const rt::RecordPtr& event) {}

  // Stops what the screen started. A screen that overrides it calls it.
  void onleave(const rt::Value& payload) override;

  // A tween of `target` owned by this screen (see above); null for a null target.
  vesk::tween::actuators::IGenericActuatorPtr tween(const rt::Value& target, double duration,
                                                     const rt::Value& properties);
  // An engine timer owned by this screen; null without an engine timer.
  std::shared_ptr<zerv::api::Timer> schedule(double delay, std::function<void()> fn);
  // An owned tween of `visual`'s colour alpha to `alpha` over the screens' fade time
  // (2 x GlobalVars::TWEEN_SCALE seconds), calling `done` at its end; null for a null visual.
  vesk::tween::actuators::IGenericActuatorPtr fade(const std::shared_ptr<vesk::Visual>& visual,
                                                    double alpha,
                                                    std::function<void()> done = {});
  static double fadeTime();
  // Stops every owned tween and timer still running, without calling their handlers.
  void stopOwned();

 protected:
  // The machine from the options' `machine`, held weakly: the machine holds its screens.
  std::weak_ptr<vesk::States> m_machine;
  // Sets the machine to the loading screen with `handOver`; nothing without a machine.
  void handOver(const rt::Value& handOver);
  // Back to the menu through the loading screen, with no payload (F12, the end screen).
  void handOverToMenu();
  static bool isF12(const std::shared_ptr<vesk::KeyEvent>& event);
  // The picture screens' click: a left press counts only once `cooldownLeft` is over, and
  // the left release after it is the click.
  static void acceptPress(const std::shared_ptr<vesk::MouseEvent>& event, double cooldownLeft,
                          bool& mouseDown);
  // True (and disarmed) for a left release after an armed press.
  static bool acceptRelease(const std::shared_ptr<vesk::MouseEvent>& event, bool& mouseDown);

 private:
  // Weak: a finished tween or timer is dropped by its engine.
  std::vector<std::weak_ptr<vesk::tween::actuators::IGenericActuator>> m_tweens;
  std::vector<std::weak_ptr<zerv::api::Timer>> m_timers;
};

}  // namespace screenstates
