/*
 * Describes each input event record to the runtime by name, so that script code can read its
 * fields. Plain numeric, text and flag fields map straight to members. Enumerations go through
 * index_of and read as their integer index, not as the text from to_string. Position vectors go
 * through vector_of, which wraps the record's VectorPtr in a value. Each TypeInfo is a
 * function-local static, so it is built on the first call and shared by every record of that type.
 */
#include "engine/core/InputEvents.h"

#include "renderer/math/Vector.h"
#include "runtime/Reflect.h"

namespace vesk {

namespace {
// Enumerations read by name as their index.
template <typename C, typename E>
std::function<rt::Value(C&)> index_of(E C::*member) {
  // Casting through int makes InteractState::down read as 2 and InputType::gamepad read as 3.
  return [member](C& c) { return rt::Value(int(c.*member)); };
}
template <typename C>
std::function<rt::Value(C&)> vector_of(VectorPtr C::*member) {
  // The lambda keeps the member pointer, so one accessor serves any record type that has a
  // VectorPtr field.
  return [member](C& c) { return rt::Value(c.*member); };
}
}  // namespace

// The modifier record mod is not listed, so it cannot be read by name through this description.
const rt::TypeInfo& KeyEvent::type_info() const {
  static const rt::TypeInfo info =
      rt::TypeBuilder<KeyEvent>("vesk.KeyEvent")
          .field("scancode", &KeyEvent::scancode)
          .field("keycode", &KeyEvent::keycode)
          .field("state", index_of(&KeyEvent::state))
          .field("repeat", &KeyEvent::repeat)
          .field("timestamp", &KeyEvent::timestamp)
          .field("window_id", &KeyEvent::window_id)
          .build();
  return info;
}

const rt::TypeInfo& MouseEvent::type_info() const {
  // x, y and pos are separate fields, and nothing here keeps pos in step with x and y.
  static const rt::TypeInfo info = rt::TypeBuilder<MouseEvent>("vesk.MouseEvent")
                                       .field("timestamp", &MouseEvent::timestamp)
                                       .field("window_id", &MouseEvent::window_id)
                                       .field("state", index_of(&MouseEvent::state))
                                       .field("button", &MouseEvent::button)
                                       .field("x", &MouseEvent::x)
                                       .field("y", &MouseEvent::y)
                                       .field("xrel", &MouseEvent::xrel)
                                       .field("yrel", &MouseEvent::yrel)
                                       .field("pos", vector_of(&MouseEvent::pos))
                                       .build();
  return info;
}

const rt::TypeInfo& TouchEvent::type_info() const {
  // Touch coordinates and deltas are doubles, unlike the integer positions of the mouse record.
  static const rt::TypeInfo info = rt::TypeBuilder<TouchEvent>("vesk.TouchEvent")
                                       .field("state", index_of(&TouchEvent::state))
                                       .field("timestamp", &TouchEvent::timestamp)
                                       .field("touch_id", &TouchEvent::touch_id)
                                       .field("x", &TouchEvent::x)
                                       .field("y", &TouchEvent::y)
                                       .field("dx", &TouchEvent::dx)
                                       .field("dy", &TouchEvent::dy)
                                       .field("pos", vector_of(&TouchEvent::pos))
                                       .build();
  return info;
}

const rt::TypeInfo& GamepadEvent::type_info() const {
  // type and state both read as indexes; for example, a device-added event reads type 3.
  static const rt::TypeInfo info = rt::TypeBuilder<GamepadEvent>("vesk.GamepadEvent")
                                       .field("timestamp", &GamepadEvent::timestamp)
                                       .field("type", index_of(&GamepadEvent::type))
                                       .field("state", index_of(&GamepadEvent::state))
                                       .field("gamepad", &GamepadEvent::gamepad)
                                       .field("button", &GamepadEvent::button)
                                       .field("axis", &GamepadEvent::axis)
                                       .field("value", &GamepadEvent::value)
                                       .build();
  return info;
}

const rt::TypeInfo& TextEvent::type_info() const {
  static const rt::TypeInfo info = rt::TypeBuilder<TextEvent>("vesk.TextEvent")
                                       .field("text", &TextEvent::text)
                                       .field("start", &TextEvent::start)
                                       .field("length", &TextEvent::length)
                                       .field("type", index_of(&TextEvent::type))
                                       .field("timestamp", &TextEvent::timestamp)
                                       .field("window_id", &TextEvent::window_id)
                                       .build();
  return info;
}

// All three source records are listed; in a record made by fire_named, the two that do not match
// type stay null.
const rt::TypeInfo& NamedInputEvent::type_info() const {
  static const rt::TypeInfo info =
      rt::TypeBuilder<NamedInputEvent>("vesk.NamedInputEvent")
          .field("name", &NamedInputEvent::name)
          .field("type", index_of(&NamedInputEvent::type))
          .field("state", index_of(&NamedInputEvent::state))
          .field("key_event", &NamedInputEvent::key_event)
          .field("mouse_event", &NamedInputEvent::mouse_event)
          .field("gamepad_event", &NamedInputEvent::gamepad_event)
          .build();
  return info;
}

const rt::TypeInfo& InputEvent::type_info() const {
  // Both the wrapper's name and its NamedInputEvent stay reachable, so a handler can read
  // event.event.state.
  static const rt::TypeInfo info = rt::TypeBuilder<InputEvent>("vesk.InputEvent")
                                       .field("name", &InputEvent::name)
                                       .field("event", &InputEvent::event)
                                       .build();
  return info;
}

}  // namespace vesk
