#pragma once
// The SDL input module: turns the platform's input records into one dispatch call of the input
// service per key, text, mouse, touch and game-controller event, with the key-modifier record.
#include "platform/input/ModState.h"
#include "platform/native/input/Input.h"

namespace zerv::modules::sdl {

struct KeyEventType {
  static constexpr int down = 768, up = 769, textedit = 770, textinput = 771;
};
struct MouseEventType {
  static constexpr int move = 1024, down = 1025, up = 1026, wheel = 1027;
};
struct TouchEventType {
  static constexpr int down = 1792, up = 1793, move = 1794;
};
struct ControllerEventType {
  static constexpr int axis = 1616, button_down = 1617, button_up = 1618, added = 1619,
                       removed = 1620, remapped = 1621;
};
struct ModValue {
  static constexpr int NONE = 0, LSHIFT = 1, RSHIFT = 2, LCTRL = 64, RCTRL = 128, LALT = 256,
                       RALT = 512, LMETA = 1024, RMETA = 2048, NUM = 4096, CAPS = 8192,
                       MODE = 16384, SCROLL = 32768;
};

class Input : public core::native::input::Input {
 public:
  using core::native::input::Input::Input;

  void on_event(const rt::Value& event) override;
  // From an input record (not the platform event).
  virtual types::ModState mod_state_from_event(const rt::Value& input);

  static const rt::TypeInfo& class_info();
  const rt::TypeInfo& type_info() const override { return class_info(); }
};

}  // namespace zerv::modules::sdl
