#pragma once
// The engine's input event records. The core builds one per platform input event, lets the
// named-input service see it, emits it on its emitter (handlers receive it as an object inside
// the value) and passes it to the game. Fields are readable by name.
#include <memory>
#include <string>

#include "engine/core/InputTypes.h"
#include "platform/input/ModState.h"
#include "runtime/Object.h"

namespace calvane {
class Vector;
}


namespace vesk {

using VectorPtr = std::shared_ptr<calvane::Vector>;

class KeyEvent : public rt::Object {
 public:
  int scancode = 0;
  int keycode = 0;
  InteractState state = InteractState::unknown;
  // The platform's modifier record of the key event, passed on unchanged.
  std::shared_ptr<const zerv::types::ModState> mod;
  bool repeat = false;
  double timestamp = 0;
  int window_id = 0;
  const rt::TypeInfo& type_info() const override;
};

class MouseEvent : public rt::Object {
 public:
  double timestamp = 0;
  int window_id = 0;
  InteractState state = InteractState::unknown;
  int button = MouseButton::none;
  int x = 0;
  int y = 0;
  int xrel = 0;
  int yrel = 0;
  VectorPtr pos;
  const rt::TypeInfo& type_info() const override;
};

class TouchEvent : public rt::Object {
 public:
  InteractState state = InteractState::unknown;
  double timestamp = 0;
  int touch_id = 0;
  double x = 0;
  double y = 0;
  double dx = 0;
  double dy = 0;
  VectorPtr pos;
  const rt::TypeInfo& type_info() const override;
};

class GamepadEvent : public rt::Object {
 public:
  double timestamp = 0;
  GamepadEventType type = GamepadEventType::unknown;
  InteractState state = InteractState::unknown;
  int gamepad = 0;
  int button = -1;
  int axis = -1;
  double value = 0;
  const rt::TypeInfo& type_info() const override;
};

class TextEvent : public rt::Object {
 public:
  std::string text;
  int start = 0;
  int length = 0;
  TextEventType type = TextEventType::unknown;
  double timestamp = 0;
  int window_id = 0;
  const rt::TypeInfo& type_info() const override;
};

// What the named-input service reports for a named input that changes: the bound name, the
// kind of source, down or up, and the record of the event that caused it (one of the three).
class NamedInputEvent : public rt::Object {
 public:
  std::string name;
  InputType type = InputType::keys;
  InteractState state = InteractState::unknown;
  std::shared_ptr<KeyEvent> key_event;
  std::shared_ptr<MouseEvent> mouse_event;
  std::shared_ptr<GamepadEvent> gamepad_event;
  const rt::TypeInfo& type_info() const override;
};

// A named input as the core emits it: the name and the named-input record.
class InputEvent : public rt::Object {
 public:
  std::string name;
  std::shared_ptr<NamedInputEvent> event;
  const rt::TypeInfo& type_info() const override;
};

}  // namespace vesk
