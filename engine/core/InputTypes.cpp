/*
 * Turns the input enumerations into text and back. names_of holds each enumeration's value names
 * in index order. to_string prints them as Enumeration.name, and enum_create finds a name's index.
 */
#include "engine/core/InputTypes.h"

#include <stdexcept>
#include <vector>

namespace vesk {

namespace {
// Each list must follow its enum's values in InputTypes.h one for one; an unknown enumeration name
// gets the empty list.
const std::vector<std::string>& names_of(const std::string& enumeration) {
  static const std::vector<std::string> input = {"mouse", "touch", "keys", "gamepad"};
  static const std::vector<std::string> interact = {"unknown", "none", "down", "up",
                                                    "move",    "wheel", "axis"};
  static const std::vector<std::string> gamepad = {"unknown",        "axis",
                                                   "button",         "device_added",
                                                   "device_removed", "device_remapped"};
  static const std::vector<std::string> text = {"unknown", "edit", "input"};
  static const std::vector<std::string> none;
  if (enumeration == "InputType") return input;
  if (enumeration == "InteractState") return interact;
  if (enumeration == "GamepadEventType") return gamepad;
  if (enumeration == "TextEventType") return text;
  return none;
}
std::string form(const char* enumeration, int index) {
  const auto& names = names_of(enumeration);
  // An index outside the list prints a question mark; for example, InteractState 9 reads
  // "InteractState.?".
  return std::string(enumeration) + "." +
         (index >= 0 && size_t(index) < names.size() ? names[size_t(index)] : "?");
}
}  // namespace

std::string to_string(InputType v) { return form("InputType", int(v)); }
std::string to_string(InteractState v) { return form("InteractState", int(v)); }
std::string to_string(GamepadEventType v) { return form("GamepadEventType", int(v)); }
std::string to_string(TextEventType v) { return form("TextEventType", int(v)); }

int enum_create(const std::string& enumeration, const std::string& name, const rt::Args& args) {
  const auto& names = names_of(enumeration);
  // The name is searched first, so an unknown name throws "Invalid constructor" even when
  // arguments were given. For example, ("InputType", "keys", no args) returns 2.
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] != name) continue;
    if (!args.empty()) throw std::invalid_argument("Invalid Arg Count");
    return int(i);
  }
  throw std::invalid_argument("Invalid constructor");
}

}  // namespace vesk
