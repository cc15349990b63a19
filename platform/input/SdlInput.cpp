/*
 * Turns platform event records into calls on the input service. The base class's handler sees
 * every event first. Only records whose type is the system input type go further: the nested
 * `input` record gives the kind, timestamp and window, and its inner `event` record gives the
 * details. Each recognised key, text, touch, controller or mouse event then leads to the matching
 * dispatch call on `system`. Fields that are missing or of the wrong kind read as 0, 0.0 or an
 * empty string. So a partial record is dispatched with default values rather than being rejected.
 */
#include "platform/input/SdlInput.h"

#include "platform/input/Input.h"
#include "platform/types/EventTypes.h"
#include "runtime/Reflect.h"

namespace zerv::modules::sdl {
namespace {

using types::GamepadDeviceEventType;
using types::InputEventType;
using types::SystemEventType;
using types::TextEventType;

// A non-record input gives a null Value, so chained lookups such as the inner `event` of a missing
// `input` never fail. Reads further down the chain just fall back to their defaults.
rt::Value field(const rt::Value& rec, std::string_view name) {
  return rec.is_record() ? rec.as_record()->get(name) : rt::Value();
}
// Missing numbers read as 0.
int int_of(const rt::Value& rec, std::string_view name) {
  rt::Value v = field(rec, name);
  return v.is_number() ? rt::Convert<int>::from(v) : 0;
}
double num_of(const rt::Value& rec, std::string_view name) {
  rt::Value v = field(rec, name);
  return v.is_number() ? v.as_number() : 0.0;
}
std::string str_of(const rt::Value& rec, std::string_view name) {
  rt::Value v = field(rec, name);
  return v.is_string() ? v.as_string() : std::string();
}
// A number field that is present and equal to `expected`.
bool is(const rt::Value& rec, std::string_view name, int expected) {
  rt::Value v = field(rec, name);
  // The comparison is numeric, so 768.0 matches 768, but the string "768" does not.
  return v.is_number() && v.as_number() == expected;
}

}  // namespace

void Input::on_event(const rt::Value& event) {
  // The base handler runs for every event, including window and file events, before the early
  // return below.
  core::native::input::Input::on_event(event);
  if (!is(event, "type", SystemEventType::input)) return;
  rt::Value input = field(event, "input");
  rt::Value e = field(input, "event");
  double timestamp = num_of(input, "timestamp");
  int window_id = int_of(input, "window_id");
  // A missing inner type reads as 0, which matches none of the event-type constants. Key, touch
  // and mouse records with no type therefore dispatch nothing.
  int etype = int_of(e, "type");

  if (is(input, "type", InputEventType::key)) {
    if (etype == KeyEventType::down || etype == KeyEventType::up) {
      types::ModState mod = mod_state_from_event(input);
      rt::Value keysym = field(e, "keysym");
      // Any nonzero repeat count counts as a repeat.
      bool repeat = int_of(e, "repeat") != 0;
      if (etype == KeyEventType::down) {
        system->dispatch_key_down_event(int_of(keysym, "sym"), int_of(keysym, "scancode"), repeat,
                                        mod, timestamp, window_id);
      } else {
        system->dispatch_key_up_event(int_of(keysym, "sym"), int_of(keysym, "scancode"), repeat,
                                      mod, timestamp, window_id);
      }
    } else if (etype == KeyEventType::textedit || etype == KeyEventType::textinput) {
      // Both SDL text kinds go through one dispatch call, told apart only by the text event type.
      int type = etype == KeyEventType::textedit ? TextEventType::edit : TextEventType::input;
      system->dispatch_text_event(str_of(e, "text"), int_of(e, "start"), int_of(e, "length"), type,
                                  timestamp, window_id);
    }
  } else if (is(input, "type", InputEventType::touch)) {
    // Touch positions are read as doubles, while mouse positions below are truncated to ints.
    double x = num_of(e, "x"), y = num_of(e, "y");
    int finger = int_of(e, "finger_id");
    if (etype == TouchEventType::down) {
      system->dispatch_touch_down_event(x, y, finger, timestamp);
    } else if (etype == TouchEventType::up) {
      system->dispatch_touch_up_event(x, y, finger, timestamp);
    } else if (etype == TouchEventType::move) {
      system->dispatch_touch_move_event(x, y, num_of(e, "dx"), num_of(e, "dy"), finger, timestamp);
    }
  } else if (is(input, "type", InputEventType::controller)) {
    int which = int_of(e, "which");
    if (etype == ControllerEventType::button_up) {
      // Buttons carry an analog-style value: 0.0 when released and 1.0 when pressed.
      system->dispatch_gamepad_button_up_event(which, int_of(e, "button"), 0.0, timestamp);
    } else if (etype == ControllerEventType::button_down) {
      system->dispatch_gamepad_button_down_event(which, int_of(e, "button"), 1.0, timestamp);
    } else if (etype == ControllerEventType::axis) {
      system->dispatch_gamepad_axis_event(which, int_of(e, "axis"), num_of(e, "value"), timestamp);
    } else {
      // Every other controller type, including a missing type read as 0, still dispatches a device
      // event, with the type left as unknown.
      int device = GamepadDeviceEventType::unknown;
      if (etype == ControllerEventType::added) {
        // The added and removed hooks run before the device event is dispatched; a remap only
        // dispatches.
        system->on_gamepad_added(e);
        device = GamepadDeviceEventType::device_added;
      } else if (etype == ControllerEventType::removed) {
        system->on_gamepad_removed(e);
        device = GamepadDeviceEventType::device_removed;
      } else if (etype == ControllerEventType::remapped) {
        device = GamepadDeviceEventType::device_remapped;
      }
      system->dispatch_gamepad_device_event(which, device, timestamp);
    }
  } else if (is(input, "type", InputEventType::mouse)) {
    int x = int_of(e, "x"), y = int_of(e, "y");
    if (etype == MouseEventType::move) {
      system->dispatch_mouse_move_event(x, y, int_of(e, "xrel"), int_of(e, "yrel"), timestamp,
                                        window_id);
    } else if (etype == MouseEventType::down) {
      system->dispatch_mouse_down_event(x, y, int_of(e, "button"), timestamp, window_id);
    } else if (etype == MouseEventType::up) {
      system->dispatch_mouse_up_event(x, y, int_of(e, "button"), timestamp, window_id);
    } else if (etype == MouseEventType::wheel) {
      // Wheel events pass only the wheel's x and y, with no button.
      system->dispatch_mouse_wheel_event(x, y, timestamp, window_id);
    }
  }
}

// Reads the modifier mask from `keysym.mod` of the inner event. Any record that is not a key down
// or key up gets a default-constructed state.
types::ModState Input::mod_state_from_event(const rt::Value& input) {
  types::ModState s;
  rt::Value e = field(input, "event");
  if (!is(e, "type", KeyEventType::down) && !is(e, "type", KeyEventType::up)) return s;
  const int m = int_of(field(e, "keysym"), "mod");
  // The raw mask is kept whole, so callers can test combinations that the single flags below do
  // not express.
  s.raw = m;
  s.none = m == ModValue::NONE;
  s.lshift = m == ModValue::LSHIFT;
  s.rshift = m == ModValue::RSHIFT;
  s.lctrl = m == ModValue::LCTRL;
  s.rctrl = m == ModValue::RCTRL;
  s.lalt = m == ModValue::LALT;
  s.ralt = m == ModValue::RALT;
  s.lmeta = m == ModValue::LMETA;
  s.rmeta = m == ModValue::RMETA;
  s.num = m == ModValue::NUM;
  s.caps = m == ModValue::CAPS;
  s.mode = m == ModValue::MODE;
  // The lock keys are states, not held modifiers: Alt+Enter must still read as Alt while
  // Num Lock is on.
  const int held = m & ~(ModValue::NUM | ModValue::CAPS | ModValue::SCROLL);
  // Example: m = LALT | NUM = 256 + 4096 = 4352, so held = 256 and alt is true. In the same case
  // `lalt` is false, because it compares the whole mask.
  s.ctrl = held == ModValue::LCTRL || held == ModValue::RCTRL;
  s.shift = held == ModValue::LSHIFT || held == ModValue::RSHIFT;
  s.alt = held == ModValue::LALT || held == ModValue::RALT;
  s.meta = held == ModValue::LMETA || held == ModValue::RMETA;
  return s;
}

// Built once on first call, with the base input class's type info as its parent.
const rt::TypeInfo& Input::class_info() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<Input>("zerv.modules.sdl.Input", &core::native::input::Input::class_info())
          .build();
  return info;
}

}  // namespace zerv::modules::sdl
