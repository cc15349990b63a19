/*
 * Tests the input module's state maps directly through its dispatch methods, with the fake app
 * recording each hook call. Keys, scancodes, mouse buttons, touch ids and gamepad buttons each
 * have down, pressed and released state. Pressed and released hold through the first update after
 * the event, which belongs to the event's own pass, and clear on the second. Gamepad add and
 * remove reach the native entry points that the fakes record.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/native/input/Input.h"
#include "tests/platform/PlatformFakes.h"

using zerv::system::input::Input;

namespace {

class InputService : public fakes::InputTest {
 protected:
  void key_down(int code, bool repeat = false) {
    // The scancode is the key plus 1000, so key and scancode maps can be told apart: key 97 is
    // scancode 1097; the time is 0.5 s and the window 1.
    input->dispatch_key_down_event(code, code + 1000, repeat, {}, 0.5, 1);
  }
  void key_up(int code) { input->dispatch_key_up_event(code, code + 1000, false, {}, 0.5, 1); }
};

TEST_F(InputService, PressIsSeenByExactlyOneUpdateAndInsideItsOwnHook) {
  // With watched_key set, the fake app records whether that key reads as pressed while its own
  // hook runs.
  platform.app->watched_key = 97;
  key_down(97);
  ASSERT_EQ(platform.app->calls.size(), 1u);
  EXPECT_TRUE(platform.app->calls[0].seen_pressed);
  EXPECT_TRUE(input->keypressed(97));
  EXPECT_TRUE(input->scanpressed(1097));
  input->update();
  EXPECT_TRUE(input->keypressed(97));  // the update of the event's own pass
  input->update();
  EXPECT_FALSE(input->keypressed(97));
  EXPECT_TRUE(input->keydown(97));
  EXPECT_TRUE(input->scandown(1097));
}

TEST_F(InputService, PressAndReleaseInOnePump) {
  // A press and a release before one update both show for that update, and down ends false.
  key_down(97);
  key_up(97);
  input->update();
  EXPECT_TRUE(input->keypressed(97));
  EXPECT_TRUE(input->keyreleased(97));
  EXPECT_FALSE(input->keydown(97));
  input->update();
  EXPECT_FALSE(input->keypressed(97));
  EXPECT_FALSE(input->keyreleased(97));
}

TEST_F(InputService, RepeatsCallTheHookButLeaveTheMaps) {
  key_down(97);
  input->update();
  input->update();
  // The repeat comes after two updates, so pressed has already cleared and the repeat does not set
  // it again.
  key_down(97, true);
  EXPECT_FALSE(input->keypressed(97));
  EXPECT_TRUE(input->keydown(97));
  ASSERT_EQ(platform.app->calls.size(), 2u);
  EXPECT_EQ(platform.app->calls[1].numbers[2], 1.0);  // repeat flag reaches the hook
}

TEST_F(InputService, SecondPressInNextPassRestartsThePressedEntry) {
  key_down(97);
  input->update();  // pass N
  key_up(97);
  // A release and a new press within one pass restart the pressed entry, so it lasts one more
  // update.
  key_down(97);
  input->update();  // pass N+1
  EXPECT_TRUE(input->keypressed(97));
  input->update();  // pass N+2
  EXPECT_FALSE(input->keypressed(97));
}

TEST_F(InputService, MouseUpWithoutDownStillReleasesForOneUpdate) {
  // A release without a prior press still reads as released for one update and never as down.
  input->dispatch_mouse_up_event(3, 4, 2, 1.0, 1);
  input->update();
  EXPECT_TRUE(input->mousereleased(2));
  EXPECT_FALSE(input->mousedown(2));
  input->update();
  EXPECT_FALSE(input->mousereleased(2));
  input->dispatch_mouse_down_event(3, 4, 1, 1.0, 1);
  EXPECT_TRUE(input->mousedown(1));
  EXPECT_TRUE(input->mousepressed(1));
  EXPECT_EQ(platform.app->calls.back().hook, "onmousedown");
  // The hook receives x 3, y 4, button 1, 1.0 and window 1.
  EXPECT_EQ(platform.app->calls.back().numbers, (std::vector<double>{3, 4, 1, 1.0, 1}));
}

TEST_F(InputService, TouchesCountOncePerIdAndUpHookSeesTouchStillDown) {
  input->dispatch_touch_down_event(0.1, 0.2, 5, 1.0);
  // A second down for touch id 5 calls the hook again but leaves the count at 1.
  input->dispatch_touch_down_event(0.1, 0.2, 5, 1.0);
  EXPECT_EQ(input->touch_count, 1);
  EXPECT_EQ(platform.app->calls.size(), 2u);
  input->dispatch_touch_up_event(0.1, 0.2, 5, 1.0);
  EXPECT_EQ(platform.app->calls.back().hook, "ontouchup");
  // The up hook runs before the touch is removed, so it still sees one touch.
  EXPECT_EQ(platform.app->calls.back().seen_touches, 1);
  EXPECT_EQ(input->touch_count, 0);
  // An up for an id that was never down leaves the count at 0.
  input->dispatch_touch_up_event(0.1, 0.2, 9, 1.0);  // never down
  EXPECT_EQ(input->touch_count, 0);
}

TEST_F(InputService, GamepadStateIsKeptPerGamepad) {
  // Unknown pads read as not down with axis 0.0, and state for pad 7 does not leak to pad 8.
  EXPECT_FALSE(input->gamepaddown(7, 0));
  EXPECT_EQ(input->gamepadaxis(7, 0), 0.0);
  input->dispatch_gamepad_button_down_event(7, 0, 1.0, 1.0);
  input->dispatch_gamepad_axis_event(7, 2, -0.5, 1.0);
  EXPECT_TRUE(input->gamepaddown(7, 0));
  EXPECT_FALSE(input->gamepaddown(8, 0));
  EXPECT_EQ(input->gamepadaxis(7, 2), -0.5);
  input->update();
  EXPECT_TRUE(input->gamepadpressed(7, 0));
  input->update();
  EXPECT_FALSE(input->gamepadpressed(7, 0));
  input->dispatch_gamepad_button_up_event(7, 0, 0.0, 1.0);
  EXPECT_FALSE(input->gamepaddown(7, 0));
  EXPECT_TRUE(input->gamepadreleased(7, 0));
  // A removed device keeps its values.
  input->on_gamepad_removed(rt::Record::make({{"which", 7}}));
  EXPECT_EQ(input->gamepadaxis(7, 2), -0.5);
}

TEST_F(InputService, GamepadAddAndRemoveGoThroughTheNativeEntryPoints) {
  input->on_gamepad_added(rt::Record::make({{"which", 2}}));
  input->on_gamepad_removed(rt::Record::make());
  ASSERT_EQ(entries.calls.size(), 2u);
  EXPECT_EQ(entries.calls[0].name, "zerv_gamepad_open");
  EXPECT_EQ(entries.calls[0].args[0], rt::Value(2));
  EXPECT_EQ(entries.calls[1].name, "zerv_gamepad_close");
  // A missing which reads as 0, so the close goes to pad 0.
  EXPECT_EQ(entries.calls[1].args[0], rt::Value(0));  // missing `which` reads as 0
}

TEST_F(InputService, MissingEntryPointRaisesOnCall) {
  // A loader that returns null makes every entry point lookup fail.
  zerv::native::NativeBridge::instance().load = [](const std::string&, const std::string&, int) {
    return rt::Value();
  };
  // The reset follows the change to load, and the next gamepad call then throws
  // NullFunctionPointer rather than returning a value.
  zerv::core::native::input::Input::reset();
  EXPECT_THROW(input->on_gamepad_added(rt::Record::make({{"which", 1}})),
               zerv::native::NullFunctionPointer);
}

}  // namespace
