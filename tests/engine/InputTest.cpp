/*
 * Binds named inputs to keys, mouse buttons, the wheel and gamepad buttons on a started headless
 * core, sends raw events through the core's on* handlers, and checks which named events reach the
 * game. The fixture clears the spy log after startup. named() narrows the log to the game.oninput
 * entries, so each expected list holds only named-input traffic. Bindings are made with Input's
 * bind_* calls before any event is sent. The pressed and released flags are read across pass()
 * calls to show how many updates they last, and the last test covers creating the enumerations by
 * name.
 */
#include "engine/core/Input.h"

#include "engine/core/Ev.h"
#include "engine/core/InputEvents.h"
#include "tests/engine/CoreFixture.h"

using vesk::Ev;

class InputTest : public HeadlessCore {
 protected:
  void SetUp() override {
    HeadlessCore::SetUp();
    start();
    // Startup writes to the log, so it is cleared here to leave only entries caused by the test.
    log.clear();
  }
  vesk::Input& input() { return *core->input; }
  spy::Log named() const { return only({"game.oninput"}); }
  void key(bool down, int code, bool repeat = false) {
    down ? core->onkeydown(code, 0, repeat, no_mods(), 0, 1) : core->onkeyup(code, 0, repeat, no_mods(), 0, 1);
  }
};

TEST_F(InputTest, KeyBindingCases) {
  struct Step {
    bool down;
    int code;
    bool repeat;
  };
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, int>> bindings;
    std::vector<Step> steps;
    spy::Log expected;
  } cases[] = {
      {"either of two keys", {{"jump", 32}, {"jump", 87}}, {{true, 87, false}, {false, 87, false}},
       {"game.oninputdown jump", "game.oninputup jump"}},
      {"repeats fire nothing", {{"jump", 32}}, {{true, 32, false}, {true, 32, true}, {false, 32, false}},
       {"game.oninputdown jump", "game.oninputup jump"}},
      {"one key, two names", {{"a", 32}, {"b", 32}}, {{true, 32, false}},
       {"game.oninputdown a", "game.oninputdown b"}},
      {"unbound key", {{"jump", 32}}, {{true, 40, false}, {false, 40, false}}, {}},
  };
  for (const auto& c : cases) {
    // init clears the previous case's bindings; without it the third case would also report jump
    // for key 32.
    input().init();
    for (const auto& [name, code] : c.bindings) input().bind_key(name, code);
    // Binding may log as well, so the log is cleared again and only the steps' events are
    // compared.
    log.clear();
    for (const auto& s : c.steps) key(s.down, s.code, s.repeat);
    EXPECT_EQ(named(), c.expected) << c.name;
  }
}

TEST_F(InputTest, ReleasingEitherKeyEndsTheNamedInput) {
  input().bind_key("jump", 32);
  input().bind_key("jump", 87);
  key(true, 32);
  key(true, 87);
  EXPECT_TRUE(input().inputdown("jump"));
  // Both keys are held, yet releasing one ends jump, so the named state does not count how many
  // bound keys are still down.
  key(false, 87);
  EXPECT_FALSE(input().inputdown("jump"));
}

TEST_F(InputTest, PressedAndReleasedLastUntilTheSecondProcess) {
  input().bind_key("fire", 70);
  bool seen_in_handler = false;
  core->on(Ev::inputdown, [&](const rt::Value&) { seen_in_handler = input().inputpressed("fire"); });
  bool in_update = false;
  core->on(Ev::update, [&](const rt::Value&) { in_update = input().inputpressed("fire"); });
  key(true, 70);
  EXPECT_TRUE(seen_in_handler);
  // The press is still visible to the first update after it. The second pass clears it while the
  // key stays down.
  pass();
  EXPECT_TRUE(in_update);
  pass();
  EXPECT_FALSE(in_update);
  EXPECT_TRUE(input().inputdown("fire"));
  // Press and release within one frame: both flags hold through that frame's update.
  key(false, 70);
  key(true, 70);
  key(false, 70);
  pass();
  EXPECT_TRUE(input().inputpressed("fire"));
  EXPECT_TRUE(input().inputreleased("fire"));
  EXPECT_FALSE(input().inputdown("fire"));
  // A name that was never bound answers false and raises no error.
  EXPECT_FALSE(input().inputpressed("never-bound"));
}

TEST_F(InputTest, MouseAndGamepadBindings) {
  input().bind_mouse("click", vesk::MouseButton::left);
  input().bind_mouse("scroll", vesk::MouseButton::none);
  // No gamepad is given for any, so button 0 fires it on gamepad 0 and on gamepad 1 alike.
  input().bind_gamepad("any", 0);
  input().bind_gamepad("second", 1, 1);
  core->onmousedown(5, 5, vesk::MouseButton::left, 0, 1);
  core->onmouseup(5, 5, vesk::MouseButton::left, 0, 1);
  core->onmousewheel(0, 3, 0, 1);  // a wheel reads as a release of button none
  core->ongamepaddown(0, 0, 1, 0);
  core->ongamepaddown(1, 0, 1, 0);
  core->ongamepaddown(0, 1, 1, 0);  // bound to gamepad 1 only
  core->ongamepadup(1, 1, 0, 0);
  EXPECT_EQ(named(), (spy::Log{"game.oninputdown click", "game.oninputup click",
                               "game.oninputup scroll", "game.oninputdown any",
                               "game.oninputdown any", "game.oninputup second"}));
}

TEST_F(InputTest, TheNamedInputRecordCarriesTheCause) {
  input().bind_key("jump", 32);
  std::shared_ptr<vesk::InputEvent> got;
  // The handler receives the InputEvent as an object value, and that record keeps the raw event
  // that caused it.
  core->on(Ev::inputdown, [&](const rt::Value& v) { got = v.object_as<vesk::InputEvent>(); });
  key(true, 32);
  ASSERT_TRUE(got && got->event);
  EXPECT_EQ(got->name, "jump");
  EXPECT_EQ(got->event->name, "jump");
  EXPECT_EQ(got->event->type, vesk::InputType::keys);
  EXPECT_EQ(got->event->state, vesk::InteractState::down);
  ASSERT_TRUE(got->event->key_event);
  EXPECT_EQ(got->event->key_event->keycode, 32);
  EXPECT_EQ(vesk::to_string(got->event->type), "InputType.keys");
}

TEST_F(InputTest, PlatformQueriesWithoutPlatformInputAnswerNothing) {
  EXPECT_FALSE(input().keydown(32));
  // With no platform input attached, raw queries give false and 0 rather than failing.
  EXPECT_EQ(input().gamepadaxis(0, 1), 0.0);
}

TEST(InputTypes, EnumerationsByName) {
  // A member created by name gives its position, so wheel is 5 in InteractState.
  EXPECT_EQ(vesk::enum_create("InteractState", "wheel", {}), 5);
  EXPECT_EQ(vesk::to_string(vesk::GamepadEventType::device_removed),
            "GamepadEventType.device_removed");
  EXPECT_EQ(vesk::to_string(vesk::TextEventType::edit), "TextEventType.edit");
  try {
    // An unknown member name throws invalid_argument, and passing arguments to a member that takes
    // none throws it with a different message.
    vesk::enum_create("InputType", "feet", {});
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Invalid constructor");
  }
  try {
    vesk::enum_create("InputType", "keys", {rt::Value(1)});
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Invalid Arg Count");
  }
}
