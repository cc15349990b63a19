/*
 * Exercises the native table of open game controllers against SDL virtual joysticks. SetUp
 * attaches two virtual controllers and keeps their device indices. gamepad_open takes a device
 * index, while gamepad_close and gamepad_is_open take the instance id that SDL assigns to an
 * opened device. TearDown first closes every table entry, then detaches the virtual devices and
 * quits the subsystem.
 */
#include <gtest/gtest.h>

#include "platform/native/EventConversion.h"

namespace {

// Two virtual game controllers stand in for plugged-in pads.
class GamepadTable : public ::testing::Test {
 protected:
  void SetUp() override {
    // This SDL hint lets joystick events arrive while no window has focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    for (int i = 0; i < 2; ++i) {
      SDL_VirtualJoystickDesc desc{};
      desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
      desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
      desc.naxes = 6;
      desc.nbuttons = 15;
      desc.name = "test pad";
      int index = SDL_JoystickAttachVirtualEx(&desc);
      ASSERT_GE(index, 0) << SDL_GetError();
      indices.push_back(index);
    }
  }
  void TearDown() override {
    // Closing first means no controller stays open on a device that is about to be detached.
    zerv::native::gamepad_close_all();
    // Detaching from the last index down leaves the lower indices pointing at the devices they
    // named when attached.
    for (int i = static_cast<int>(indices.size()) - 1; i >= 0; --i)
      SDL_JoystickDetachVirtual(indices[i]);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  std::vector<int> indices;
};

TEST_F(GamepadTable, ClosingByInstanceIdLeavesTheOtherPadOpen) {
  // Instance ids are separate from device indices, so the table must be keyed by the id that
  // removal events carry.
  const int id0 = SDL_JoystickGetDeviceInstanceID(indices[0]);
  const int id1 = SDL_JoystickGetDeviceInstanceID(indices[1]);
  ASSERT_NE(id0, id1);
  zerv::native::gamepad_open(indices[0]);
  zerv::native::gamepad_open(indices[1]);
  EXPECT_TRUE(zerv::native::gamepad_is_open(id0));
  EXPECT_TRUE(zerv::native::gamepad_is_open(id1));
  // The removal event names the second pad by its instance id.
  zerv::native::gamepad_close(id1);
  EXPECT_TRUE(zerv::native::gamepad_is_open(id0));
  EXPECT_FALSE(zerv::native::gamepad_is_open(id1));
  EXPECT_NE(SDL_GameControllerFromInstanceID(id0), nullptr);
  EXPECT_EQ(SDL_GameControllerFromInstanceID(id1), nullptr);
}

TEST_F(GamepadTable, OpeningTwiceKeepsOneEntryThatOneCloseReleases) {
  const int id0 = SDL_JoystickGetDeviceInstanceID(indices[0]);
  zerv::native::gamepad_open(indices[0]);
  // A second open of the same device adds no entry, so the single close below empties the table
  // for it.
  zerv::native::gamepad_open(indices[0]);
  zerv::native::gamepad_close(id0);
  EXPECT_FALSE(zerv::native::gamepad_is_open(id0));
  EXPECT_EQ(SDL_GameControllerFromInstanceID(id0), nullptr);
  zerv::native::gamepad_close(12345);  // never opened: nothing happens
}

TEST_F(GamepadTable, AFailedOpenStoresNothing) {
  // No device has index 99, so the open stores nothing and the close finds nothing.
  zerv::native::gamepad_open(99);
  zerv::native::gamepad_close(99);
  EXPECT_FALSE(zerv::native::gamepad_is_open(99));
}

}  // namespace
