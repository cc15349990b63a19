#pragma once
// The enumerations the engine's input and window event records carry. As text a value reads
// as its enumeration's name, a point and its own name ("InputType.keys").
#include <string>

#include "runtime/Value.h"

namespace vesk {

enum class InputType { mouse = 0, touch = 1, keys = 2, gamepad = 3 };
enum class InteractState { unknown = 0, none = 1, down = 2, up = 3, move = 4, wheel = 5, axis = 6 };
enum class GamepadEventType {
  unknown = 0,
  axis = 1,
  button = 2,
  device_added = 3,
  device_removed = 4,
  device_remapped = 5
};
enum class TextEventType { unknown = 0, edit = 1, input = 2 };

struct MouseButton {
  static constexpr int none = 0;
  static constexpr int left = 1;
  static constexpr int middle = 2;
  static constexpr int right = 3;
  static constexpr int extra1 = 4;
  static constexpr int extra2 = 5;
};

std::string to_string(InputType v);
std::string to_string(InteractState v);
std::string to_string(GamepadEventType v);
std::string to_string(TextEventType v);

// A value made by name, as the runtime's enumeration constructor does: "Invalid constructor"
// for a name outside the set, "Invalid Arg Count" when arguments are given. The result is the
// value's index.
int enum_create(const std::string& enumeration, const std::string& name, const rt::Args& args);

}  // namespace vesk
