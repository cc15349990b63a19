/*
 * Answers raw key, mouse and gamepad queries by forwarding them to the platform input, and tracks
 * named inputs on top of them. Each key, mouse or gamepad button event given to a check_named_*
 * method collects every name bound to the event's code. fire_named then marks each of those names
 * pressed or released and down or not, and reports it to the core. Each call of process ages the
 * pressed and released flags, so a flag lasts through one process call and is gone after the
 * second. The raw queries answer false or 0 when no platform input is reachable.
 */
#include "engine/core/Input.h"

#include <algorithm>

#include "engine/core/Core.h"
#include "platform/Zerv.h"
#include "platform/input/Input.h"
#include "runtime/Reflect.h"

namespace vesk {

namespace {
// Skips a name already gathered, so names stay in the order they were first met.
void add_once(std::vector<std::string>& names, const std::string& name) {
  if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}
// An entry set false by an event becomes true, and one already true is erased; erase returns the
// next iterator, so the loop never touches a removed node. Example: a press sets pressed false and
// inputpressed is true; after the first process the flag is true and still counted; the second
// process removes it.
void advance(std::map<std::string, bool>& flags) {
  for (auto it = flags.begin(); it != flags.end();) {
    if (it->second) {
      it = flags.erase(it);
    } else {
      it->second = true;
      ++it;
    }
  }
}
}  // namespace

Input::Input(Core* core_) : core(core_) {}

// Drops every binding and every named flag, so a name that was down before init no longer reads as
// down.
void Input::init() {
  key_bindings.clear();
  mouse_bindings.clear();
  gamepad_bindings.clear();
  _named_input_released.clear();
  _named_input_pressed.clear();
  _named_input_down.clear();
}

// Only the pressed and released maps age; a down entry stays until an up event for that name
// erases it.
void Input::process() {
  advance(_named_input_pressed);
  advance(_named_input_released);
}

// Presence alone answers, whatever the flag's stage, so pressed stays true through the first
// process call after the event.
bool Input::inputpressed(const std::string& name) const { return _named_input_pressed.count(name); }
bool Input::inputreleased(const std::string& name) const {
  return _named_input_released.count(name);
}
bool Input::inputdown(const std::string& name) const { return _named_input_down.count(name); }

// Null when the core or its app is missing; the queries then return their fallback.
const zerv::system::input::Input* Input::platform() const {
  return core && core->app ? core->app->input.get() : nullptr;
}

// Each query asks the platform when one is reachable and otherwise returns the fallback given to
// the macro.
#define VESK_INPUT_QUERY(method, params, args, fallback) \
  bool Input::method params const {                     \
    auto p = platform();                                \
    return p ? p->method args : fallback;               \
  }
VESK_INPUT_QUERY(keypressed, (int code), (code), false)
VESK_INPUT_QUERY(keyreleased, (int code), (code), false)
VESK_INPUT_QUERY(keydown, (int code), (code), false)
VESK_INPUT_QUERY(scanpressed, (int code), (code), false)
VESK_INPUT_QUERY(scanreleased, (int code), (code), false)
VESK_INPUT_QUERY(scandown, (int code), (code), false)
VESK_INPUT_QUERY(mousepressed, (int button), (button), false)
VESK_INPUT_QUERY(mousereleased, (int button), (button), false)
VESK_INPUT_QUERY(mousedown, (int button), (button), false)
VESK_INPUT_QUERY(gamepadpressed, (int gamepad, int button), (gamepad, button), false)
VESK_INPUT_QUERY(gamepadreleased, (int gamepad, int button), (gamepad, button), false)
VESK_INPUT_QUERY(gamepaddown, (int gamepad, int button), (gamepad, button), false)
#undef VESK_INPUT_QUERY

double Input::gamepadaxis(int gamepad, int axis) const {
  auto p = platform();
  return p ? p->gamepadaxis(gamepad, axis) : 0.0;
}

// Binding adds the code to the name's set, so binding the same key again changes nothing.
void Input::bind_key(const std::string& name, int key) { key_bindings[name][key] = true; }
void Input::bind_mouse(const std::string& name, int button) { mouse_bindings[name][button] = true; }
// Binding the same button again replaces its gamepad restriction; nullopt means any gamepad.
void Input::bind_gamepad(const std::string& name, int button, std::optional<int> gamepad) {
  gamepad_bindings[name][button] = gamepad;
}

// Each name gets its own copy of the prototype, so a handler that keeps one record never sees
// later names written into it.
void Input::fire_named(const std::vector<std::string>& names, bool down,
                       const std::shared_ptr<NamedInputEvent>& prototype) {
  for (const auto& name : names) {
    auto record = std::make_shared<NamedInputEvent>(*prototype);
    record->name = name;
    record->state = down ? InteractState::down : InteractState::up;
    if (down) {
      // Flags are set before the core is told, so a handler calling inputpressed or inputdown
      // already sees the new state; a second press before two process calls restarts the two-stage
      // count.
      _named_input_pressed[name] = false;
      _named_input_down[name] = true;
      if (core) core->oninputdown(name, record);
    } else {
      _named_input_released[name] = false;
      // A name bound to two keys goes up as soon as either key is released, even while the other
      // is still held.
      _named_input_down.erase(name);
      if (core) core->oninputup(name, record);
    }
  }
}

void Input::check_named_keys(const std::shared_ptr<KeyEvent>& event, bool down) {
  // A held key's repeats change no named input.
  if (!event || (down && event->repeat)) return;
  std::vector<std::string> names;
  // Names come out in the map's sorted order rather than the order of binding; for example, with
  // jump and fire both bound to key 32, fire is reported before jump.
  for (const auto& [name, keys] : key_bindings)
    if (keys.count(event->keycode)) add_once(names, name);
  auto prototype = std::make_shared<NamedInputEvent>();
  prototype->type = InputType::keys;
  prototype->key_event = event;
  fire_named(names, down, prototype);
}

void Input::check_named_mouse(const std::shared_ptr<MouseEvent>& event, bool down) {
  // The default down=false reports an up, so the caller must pass true for a press.
  if (!event) return;
  std::vector<std::string> names;
  for (const auto& [name, buttons] : mouse_bindings)
    if (buttons.count(event->button)) add_once(names, name);
  auto prototype = std::make_shared<NamedInputEvent>();
  prototype->type = InputType::mouse;
  prototype->mouse_event = event;
  fire_named(names, down, prototype);
}

void Input::check_named_gamepad_buttons(const std::shared_ptr<GamepadEvent>& event, bool down) {
  if (!event) return;
  std::vector<std::string> names;
  for (const auto& [name, buttons] : gamepad_bindings) {
    auto found = buttons.find(event->button);
    if (found == buttons.end()) continue;
    // A binding with no gamepad matches any pad, and one with an id matches only that pad.
    // Example: bind_gamepad("fire", 0, 1) fires for gamepad 1 button 0 but not for gamepad 0
    // button 0.
    if (!found->second || *found->second == event->gamepad) add_once(names, name);
  }
  auto prototype = std::make_shared<NamedInputEvent>();
  prototype->type = InputType::gamepad;
  prototype->gamepad_event = event;
  fire_named(names, down, prototype);
}

// Exposes the named-input queries and the binding methods by name; the first argument is always
// read as the name text.
const rt::TypeInfo& Input::type_info() const {
  auto text = [](const rt::Args& a) { return rt::Convert<std::string>::from(rt::arg(a, 0)); };
  static const rt::TypeInfo info =
      rt::TypeBuilder<Input>("vesk.Input")
          .method("inputpressed",
                  [text](Input& i, const rt::Args& a) { return rt::Value(i.inputpressed(text(a))); })
          .method("inputreleased",
                  [text](Input& i, const rt::Args& a) { return rt::Value(i.inputreleased(text(a))); })
          .method("inputdown",
                  [text](Input& i, const rt::Args& a) { return rt::Value(i.inputdown(text(a))); })
          .method("bind_key",
                  [text](Input& i, const rt::Args& a) {
                    return i.bind_key(text(a), rt::arg(a, 1).as_int()), rt::Value();
                  })
          .method("bind_mouse",
                  [text](Input& i, const rt::Args& a) {
                    return i.bind_mouse(text(a), rt::arg(a, 1).as_int()), rt::Value();
                  })
          .method("bind_gamepad",
                  [text](Input& i, const rt::Args& a) {
                    std::optional<int> pad;
                    // A third argument that is not a number leaves the binding open to any
                    // gamepad.
                    if (rt::arg(a, 2).is_number()) pad = rt::arg(a, 2).as_int();
                    return i.bind_gamepad(text(a), rt::arg(a, 1).as_int(), pad), rt::Value();
                  })
          .build();
  return info;
}

}  // namespace vesk
