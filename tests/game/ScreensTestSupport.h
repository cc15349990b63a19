#pragma once
// The picture screens on a headless engine: the layout scaled to 960 by 540 (ratio 2), a
// machine whose "LoadingState" only records the hand-overs it is given, and a clock the test
// moves, stepping tweens, platform timers and the screen under test together. No atlas is
// loaded, so the screens' sprites are empty; what the tests read is timing, choices and
// hand-overs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/States.h"
#include "engine/tween/Actuate.h"
#include "engine/tween/actuators/SimpleActuator.h"
#include "game/model/ParcelManager.h"
#include "game/screens/HandOver.h"
#include "game/screens/ScreenState.h"
#include "game/utility/GameLog.h"
#include "game/utility/Resolution.h"
#include "platform/input/Keycodes.h"
#include "tests/game/ModelTestSupport.h"
#include "tests/game/MouseTestSupport.h"

namespace screens_support {

// Stands in for the loading screen: keeps every hand-over and enters nothing.
class HandOverLog : public screenstates::ScreenState {
 public:
  explicit HandOverLog(const rt::RecordPtr& options) : ScreenState(options) {}
  std::vector<std::shared_ptr<screenstates::HandOver>> handOvers;
  void onenter(const rt::Value& payload) override {
    handOvers.push_back(payload.object_as<screenstates::HandOver>());
  }
};

class ScreensTest : public MouseTest {
 public:
  std::shared_ptr<vesk::States> machine;
  std::shared_ptr<HandOverLog> loading;
  std::vector<std::string> gameLog;
  MemoryDocuments documents;

  void SetUp() override {
    MouseTest::SetUp();
    resetModel();
    documents.publish();
    vesk::tween::Actuate::reset();
    vesk::tween::actuators::SimpleActuator::reset_statics();
    GameLog::setSink([this](const std::string& line) { gameLog.push_back(line); });
    utility::Resolution::initialize(calvane::Vector::create(480, 270),
                                    calvane::Vector::create(960, 540));
    ParcelManager::InitBundles();
    machine = std::make_shared<vesk::States>();
    loading = std::make_shared<HandOverLog>(rt::Record::make({{"name", "LoadingState"}}));
    machine->add(loading);
  }

  void TearDown() override {
    machine->destroy();
    machine = nullptr;
    loading = nullptr;
    vesk::tween::Actuate::reset();
    vesk::tween::actuators::SimpleActuator::reset_statics();
    ParcelManager::reset();
    utility::Resolution::Drop();
    GameLog::setSink({});
    resetModel();
    MemoryDocuments::unpublish();
    MouseTest::TearDown();
  }

  rt::RecordPtr options() { return rt::Record::make({{"machine", rt::Value(machine)}}); }

  // Adds the screen to the machine and enters it.
  template <class S>
  std::shared_ptr<S> enter(rt::Value payload = {}) {
    auto screen = std::make_shared<S>(options());
    machine->add(screen);
    machine->set(screen->name, payload);
    return screen;
  }

  // Moves the clock `seconds` on in frames of 0.05 s, stepping tweens, timers and `screen`.
  void run(const std::shared_ptr<vesk::State>& screen, double seconds) {
    const double frame = 0.05;
    for (double t = 0; t < seconds - 1e-9; t += frame) {
      now += frame;
      vesk::tween::actuators::SimpleActuator::on_internal_update(frame);
      zerv::api::Timer::update();
      if (screen && screen->active) screen->update(frame);
    }
  }

  static std::shared_ptr<vesk::MouseEvent> mouse(int button) {
    auto event = std::make_shared<vesk::MouseEvent>();
    event->button = button;
    return event;
  }
  static std::shared_ptr<vesk::KeyEvent> key(int keycode) {
    auto event = std::make_shared<vesk::KeyEvent>();
    event->keycode = keycode;
    return event;
  }
  void click(const std::shared_ptr<vesk::State>& screen, int button = vesk::MouseButton::left) {
    screen->onmousedown(mouse(button));
    screen->onmouseup(mouse(button));
  }

  std::vector<std::string> targets() const {
    std::vector<std::string> names;
    for (const auto& h : loading->handOvers) names.push_back(h ? h->to_load : "?");
    return names;
  }
};

}  // namespace screens_support
