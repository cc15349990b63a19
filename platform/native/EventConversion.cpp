/*
 * Converts SDL events into the runtime records that the rest of the engine consumes. Input events
 * become a system input record wrapping an `input` record (kind, window, timestamp in seconds) and
 * an inner `event` record. That inner record keeps the raw SDL event type and the event's fields.
 * Window events and synthetic destroy events get the same wrapper shape under `window`. Open game
 * controllers are held in a table keyed by joystick instance id, and the entry points that script
 * code can call open and close them, along with SDL text input.
 */
#include "platform/native/EventConversion.h"

#include <map>

#include "platform/types/EventTypes.h"
#include "runtime/Reflect.h"

namespace zerv::native {
namespace {

using types::InputEventType;
using types::SystemEventType;

// SDL's times are unsigned 32-bit milliseconds.
double seconds(Uint32 ms) {
  // Example: 1500 ms becomes 1.5 seconds.
  return static_cast<double>(ms) / 1000.0;
}

double axis_value(Sint16 v) {
  // Maps the signed 16-bit range onto about -1 to 1. -32768 gives -1, 32767 gives 1, and 0 gives
  // roughly 0.0000153, not exactly 0.
  return ((static_cast<double>(v) + 32768.0) / 65535.0 - 0.5) * 2.0;
}

int low32(Sint64 v) {
  // Keeps the low 32 bits as a signed int. For example, 0x100000005 gives 5, and 0xFFFFFFFF gives
  // -1.
  return static_cast<int>(static_cast<int32_t>(static_cast<uint32_t>(v)));
}

rt::RecordPtr header(Uint32 type, Uint32 ms) {
  auto r = rt::Record::make();
  r->set("type", static_cast<int>(type));
  r->set("timestamp", seconds(ms));
  return r;
}

rt::RecordPtr window_header(Uint32 type, Uint32 ms, Uint32 window_id) {
  auto r = header(type, ms);
  r->set("window_id", static_cast<int>(window_id));
  return r;
}

rt::RecordPtr device_header(Uint32 type, Uint32 ms, SDL_JoystickID which) {
  auto r = header(type, ms);
  r->set("which", static_cast<int>(which));
  return r;
}

struct Payload {
  int type = 0;
  // The window id defaults to 1, which is also what touch events use below; device events set 0.
  int window_id = 1;
  double timestamp = 0.0;
  rt::RecordPtr event;
};

// The payload of an SDL event that names its window, or of one that names its device (no
// window: 0).
template <typename Event>
Payload window_payload(int kind, const Event& e) {
  // The inner header repeats the raw SDL type, the timestamp and the window. The input module
  // compares that raw type with its own event-type constants.
  return {kind, static_cast<int>(e.windowID), seconds(e.timestamp),
          window_header(e.type, e.timestamp, e.windowID)};
}
template <typename Event>
Payload device_payload(int kind, const Event& e) {
  return {kind, 0, seconds(e.timestamp), device_header(e.type, e.timestamp, e.which)};
}

bool build_payload(const SDL_Event& ev, Payload& p) {
  switch (ev.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const auto& k = ev.key;
      p = window_payload(InputEventType::key, k);
      // `keysym` holds `mod`, `sym` and `scancode`, the fields that the input module reads for
      // modifier state and key dispatch.
      p.event->set("state", static_cast<int>(k.state));
      p.event->set("repeat", static_cast<int>(k.repeat));
      p.event->set("keysym", rt::Record::make({{"mod", static_cast<int>(k.keysym.mod)},
                                               {"sym", static_cast<int>(k.keysym.sym)},
                                               {"scancode", static_cast<int>(k.keysym.scancode)}}));
      return true;
    }
    case SDL_TEXTEDITING: {
      const auto& t = ev.edit;
      p = window_payload(InputEventType::key, t);
      // `strnlen` is bounded by the fixed array, so text without a terminator is cut at the array
      // size.
      p.event->set("text", std::string(t.text, strnlen(t.text, sizeof(t.text))));
      p.event->set("start", static_cast<int>(t.start));
      p.event->set("length", static_cast<int>(t.length));
      return true;
    }
    case SDL_TEXTINPUT: {
      const auto& t = ev.text;
      p = window_payload(InputEventType::key, t);
      p.event->set("text", std::string(t.text, strnlen(t.text, sizeof(t.text))));
      return true;
    }
    case SDL_MOUSEMOTION: {
      const auto& m = ev.motion;
      p = window_payload(InputEventType::mouse, m);
      p.event->set("which", static_cast<int>(m.which));
      p.event->set("state", static_cast<int>(m.state));
      p.event->set("x", m.x);
      p.event->set("y", m.y);
      p.event->set("xrel", m.xrel);
      p.event->set("yrel", m.yrel);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const auto& b = ev.button;
      p = window_payload(InputEventType::mouse, b);
      p.event->set("which", static_cast<int>(b.which));
      p.event->set("state", static_cast<int>(b.state));
      p.event->set("x", b.x);
      p.event->set("y", b.y);
      p.event->set("button", static_cast<int>(b.button));
      return true;
    }
    case SDL_MOUSEWHEEL: {
      const auto& w = ev.wheel;
      p = window_payload(InputEventType::mouse, w);
      p.event->set("which", static_cast<int>(w.which));
      p.event->set("x", w.x);
      p.event->set("y", w.y);
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      const auto& f = ev.tfinger;
      // Touch events have no window field in SDL, so the record is built by hand, and the 64-bit
      // ids are cut down by `low32`.
      p = {InputEventType::touch, 1, seconds(f.timestamp), rt::Record::make()};
      p.event->set("type", static_cast<int>(f.type));
      p.event->set("touch_id", low32(f.touchId));
      p.event->set("finger_id", low32(f.fingerId));
      p.event->set("x", static_cast<double>(f.x));
      p.event->set("y", static_cast<double>(f.y));
      p.event->set("dx", static_cast<double>(f.dx));
      p.event->set("dy", static_cast<double>(f.dy));
      p.event->set("pressure", static_cast<double>(f.pressure));
      return true;
    }
    case SDL_JOYAXISMOTION: {
      const auto& j = ev.jaxis;
      // Joystick events reuse the device shape; axis values are normalised the same way as
      // controller axes.
      p = device_payload(InputEventType::joystick, j);
      p.event->set("axis", static_cast<int>(j.axis));
      p.event->set("value", axis_value(j.value));
      return true;
    }
    case SDL_JOYBALLMOTION: {
      const auto& j = ev.jball;
      p = device_payload(InputEventType::joystick, j);
      p.event->set("ball", static_cast<int>(j.ball));
      p.event->set("xrel", static_cast<int>(j.xrel));
      p.event->set("yrel", static_cast<int>(j.yrel));
      return true;
    }
    case SDL_JOYHATMOTION: {
      const auto& j = ev.jhat;
      p = device_payload(InputEventType::joystick, j);
      p.event->set("hat", static_cast<int>(j.hat));
      p.event->set("value", static_cast<int>(j.value));
      return true;
    }
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: {
      const auto& j = ev.jbutton;
      p = device_payload(InputEventType::joystick, j);
      p.event->set("button", static_cast<int>(j.button));
      p.event->set("state", static_cast<int>(j.state));
      return true;
    }
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED: {
      const auto& j = ev.jdevice;
      p = device_payload(InputEventType::joystick, j);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      const auto& c = ev.caxis;
      p = device_payload(InputEventType::controller, c);
      p.event->set("axis", static_cast<int>(c.axis));
      p.event->set("value", axis_value(c.value));
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const auto& c = ev.cbutton;
      p = device_payload(InputEventType::controller, c);
      p.event->set("button", static_cast<int>(c.button));
      p.event->set("state", static_cast<int>(c.state));
      return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERDEVICEREMAPPED: {
      const auto& c = ev.cdevice;
      p = device_payload(InputEventType::controller, c);
      return true;
    }
    default:
      return false;
  }
}

bool g_controllers_started = false;
std::map<int, SDL_GameController*>& controllers() {
  static std::map<int, SDL_GameController*> table;
  return table;
}

}  // namespace

rt::Value input_event_record(const SDL_Event& event) {
  Payload p;
  // Unlisted SDL types give a null Value, which the convert functions treat as nothing to send.
  if (!build_payload(event, p)) return {};
  auto input = rt::Record::make({{"type", p.type},
                                 {"window_id", p.window_id},
                                 {"timestamp", p.timestamp},
                                 {"event", p.event}});
  return rt::Record::make({{"type", SystemEventType::input}, {"input", input}});
}

rt::Value window_event_record(const SDL_Event& event) {
  if (event.type != SDL_WINDOWEVENT) return {};
  const auto& w = event.window;
  const int id = w.event;
  // Window event ids 1 to 14 shift up by one (for example 5 becomes 6); any other id becomes 0.
  const int type = (id >= 1 && id <= 14) ? id + 1 : 0;
  auto detail = window_header(id, w.timestamp, w.windowID);
  // For these three ids SDL puts a position or a size in `data1` and `data2`; both are stored as x
  // and y.
  if (id == SDL_WINDOWEVENT_MOVED || id == SDL_WINDOWEVENT_RESIZED ||
      id == SDL_WINDOWEVENT_SIZE_CHANGED) {
    detail->set("x", static_cast<int>(w.data1));
    detail->set("y", static_cast<int>(w.data2));
  }
  auto window = rt::Record::make({{"type", type},
                                  {"window_id", static_cast<int>(w.windowID)},
                                  {"timestamp", seconds(w.timestamp)},
                                  {"event", detail}});
  return rt::Record::make({{"type", SystemEventType::window}, {"window", window}});
}

rt::Value destroy_event_record(int window_id, double timestamp) {
  // This record comes from the engine, not from SDL, so it has no detail record.
  auto window = rt::Record::make({{"type", types::WindowEventType::destroy},
                                  {"window_id", window_id},
                                  {"timestamp", timestamp},
                                  {"event", rt::Value()}});
  return rt::Record::make({{"type", SystemEventType::window}, {"window", window}});
}

void convert_input_event(const SDL_Event& event) {
  rt::Value r = input_event_record(event);
  if (!r.is_null()) emit_event(r);
}

void convert_window_event(const SDL_Event& event) {
  rt::Value r = window_event_record(event);
  if (!r.is_null()) emit_event(r);
}

void controller_start() {
  // The flag is set before the subsystems start, so a failed start is not retried until
  // `controller_reset`.
  if (g_controllers_started) return;
  g_controllers_started = true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    write_log(1, format("/ zerv / Could not initialize controller for SDL : %s\n", SDL_GetError()));
  }
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
    write_log(1, format("/ zerv / Could not initialize joystick for SDL : %s\n", SDL_GetError()));
  }
  // A missing haptic subsystem is logged at level 2 only, and the other subsystems stay usable.
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
    write_log(
        2, format("/ zerv / warning only / Could not initialize haptic feedback for SDL. This is "
                  "not critical. : %s\n",
                  SDL_GetError()));
  }
}

void controller_reset() {
  g_controllers_started = false;
}

void gamepad_open(int device_index) {
  // The argument is an SDL device index, while the table is keyed by the joystick instance id that
  // is read back from the opened controller.
  SDL_GameController* c = SDL_GameControllerOpen(device_index);
  if (!c) return;
  const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
  auto& table = controllers();
  auto it = table.find(id);
  if (it != table.end()) {
    // SDL counts opens of one device: give back the earlier one so a single close frees it.
    SDL_GameControllerClose(it->second);
    it->second = c;
  } else {
    table[id] = c;
  }
}

void gamepad_close(int instance_id) {
  auto& table = controllers();
  auto it = table.find(instance_id);
  if (it == table.end()) return;
  // Ids that were never opened return early, so closing twice does nothing.
  SDL_GameControllerClose(it->second);
  table.erase(it);
}

bool gamepad_is_open(int instance_id) {
  return controllers().count(instance_id) > 0;
}

void gamepad_close_all() {
  // Every handle is closed before the table is cleared, so no entry is left holding a closed
  // pointer.
  for (auto& [id, c] : controllers()) SDL_GameControllerClose(c);
  controllers().clear();
}

EntryList input_entry_points() {
  return {
      {"zerv_gamepad_open", 1,
       [](const rt::Args& a) {
         gamepad_open(arg_int(a, 0));
         return rt::Value();
       }},
      {"zerv_gamepad_close", 1,
       [](const rt::Args& a) {
         gamepad_close(arg_int(a, 0));
         return rt::Value();
       }},
      {"zerv_input_text_start", 0,
       [](const rt::Args&) {
         SDL_StartTextInput();
         return rt::Value();
       }},
      {"zerv_input_text_stop", 0,
       [](const rt::Args&) {
         SDL_StopTextInput();
         return rt::Value();
       }},
      {"zerv_input_text_rect", 4,
       [](const rt::Args& a) {
         // The four arguments are x, y, width and height of the text input area.
         SDL_Rect r{arg_int(a, 0), arg_int(a, 1), arg_int(a, 2), arg_int(a, 3)};
         SDL_SetTextInputRect(&r);
         return rt::Value();
       }},
  };
}

}  // namespace zerv::native
