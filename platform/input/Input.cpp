/*
 * Tracks keyboard, scan-code, mouse, gamepad and touch state from dispatched input events,
 * forwards each event to the app's host, and exposes the state queries to the runtime through
 * reflection. The platform module is built with a pointer back to this object. The dispatch_*
 * methods write into the state maps and then notify the host. update() runs the module's own
 * update and then ages the pressed and released maps, so those report an edge only briefly, while
 * the down maps hold until the matching up event. The query methods only read these maps.
 */
#include "platform/input/Input.h"

#include <vector>

#include "platform/App.h"
#include "platform/Zerv.h"
#include "platform/input/SdlInput.h"
#include "runtime/Reflect.h"

namespace zerv::system::input {
namespace {

// Only presence counts and the stored bool is ignored, so a pressed entry reads true both before
// and after its first advance.
bool has(const Input::StateMap& m, int key) {
  return m.find(key) != m.end();
}

// Uses find rather than operator[], so asking about an unknown gamepad returns false without
// adding an empty entry.
bool has_inner(const Input::GamepadMap& m, int gamepad, int button) {
  auto it = m.find(gamepad);
  return it != m.end() && has(it->second, button);
}

// One update step of a pressed or released map: entries set by an event (false) become
// true, entries already passed by an update (true) leave. Walks a snapshot of the keys.
void advance(Input::StateMap& m) {
  std::vector<int> keys;
  keys.reserve(m.size());
  for (const auto& [k, v] : m) keys.push_back(k);
  for (int k : keys) {
    auto it = m.find(k);
    if (it == m.end()) continue;
    // Trace: a key event stores pressed[k]=false; the next advance flips it to true and
    // keypressed(k) still holds; the advance after that erases it. An edge is therefore visible
    // until the second update after its event.
    if (it->second) {
      m.erase(it);
    } else {
      it->second = true;
    }
  }
}

// A non-record event, or one whose "which" is missing or not a number, maps to gamepad 0.
int which_of(const rt::Value& event) {
  if (!event.is_record()) return 0;
  rt::Value w = event.as_record()->get("which");
  return w.is_number() ? rt::Convert<int>::from(w) : 0;
}

}  // namespace

// The module receives this object so it can call back into the dispatch_* methods. It is
// initialised here, so listen, on_event and update can be used right after construction.
Input::Input(zerv::Zerv* app) : app(app) {
  module = std::make_shared<modules::sdl::Input>(this);
  module->init();
}

Input::~Input() = default;

bool Input::keypressed(int code) const {
  return has(key_code_pressed, code);
}
bool Input::keyreleased(int code) const {
  return has(key_code_released, code);
}
bool Input::keydown(int code) const {
  return has(key_code_down, code);
}
bool Input::scanpressed(int code) const {
  return has(scan_code_pressed, code);
}
bool Input::scanreleased(int code) const {
  return has(scan_code_released, code);
}
bool Input::scandown(int code) const {
  return has(scan_code_down, code);
}
bool Input::mousepressed(int button) const {
  return has(mouse_button_pressed, button);
}
bool Input::mousereleased(int button) const {
  return has(mouse_button_released, button);
}
bool Input::mousedown(int button) const {
  return has(mouse_button_down, button);
}
bool Input::gamepadpressed(int gamepad, int button) const {
  return has_inner(gamepad_button_pressed, gamepad, button);
}
bool Input::gamepadreleased(int gamepad, int button) const {
  return has_inner(gamepad_button_released, gamepad, button);
}
bool Input::gamepaddown(int gamepad, int button) const {
  return has_inner(gamepad_button_down, gamepad, button);
}
// Returns 0 for an unknown gamepad or axis. Otherwise it returns the last value reported by
// dispatch_gamepad_axis_event, which stays until a new event for that axis.
double Input::gamepadaxis(int gamepad, int axis) const {
  auto it = gamepad_axis_values.find(gamepad);
  if (it == gamepad_axis_values.end()) return 0;
  auto a = it->second.find(axis);
  return a == it->second.end() ? 0 : a->second;
}

// The state maps are updated whether or not a host exists; only the callback is skipped when app
// or app->host is null. The do-while lets the macro act as one statement.
#define ZERV_HOST(call)                    \
  do {                                     \
    if (app && app->host) app->host->call; \
  } while (0)

void Input::dispatch_key_down_event(int keycode, int scancode, bool repeat,
                                    const types::ModState& mod, double timestamp, int window_id) {
  // Auto-repeats leave the maps alone, so holding a key produces one pressed edge, while the host
  // still gets every repeat.
  if (!repeat) {
    key_code_pressed[keycode] = false;
    key_code_down[keycode] = true;
    scan_code_pressed[scancode] = false;
    scan_code_down[scancode] = true;
  }
  ZERV_HOST(onkeydown(keycode, scancode, repeat, mod, timestamp, window_id));
}

void Input::dispatch_key_up_event(int keycode, int scancode, bool repeat,
                                  const types::ModState& mod, double timestamp, int window_id) {
  // Release is not filtered by repeat. Erasing a code that is not down does nothing.
  key_code_released[keycode] = false;
  key_code_down.erase(keycode);
  scan_code_released[scancode] = false;
  scan_code_down.erase(scancode);
  ZERV_HOST(onkeyup(keycode, scancode, repeat, mod, timestamp, window_id));
}

void Input::dispatch_text_event(const std::string& text, int start, int length, int type,
                                double timestamp, int window_id) {
  ZERV_HOST(ontextinput(text, start, length, type, timestamp, window_id));
}

void Input::dispatch_mouse_move_event(int x, int y, int xrel, int yrel, double timestamp,
                                      int window_id) {
  ZERV_HOST(onmousemove(x, y, xrel, yrel, timestamp, window_id));
}

void Input::dispatch_mouse_down_event(int x, int y, int button, double timestamp, int window_id) {
  mouse_button_pressed[button] = false;
  mouse_button_down[button] = true;
  ZERV_HOST(onmousedown(x, y, button, timestamp, window_id));
}

void Input::dispatch_mouse_up_event(int x, int y, int button, double timestamp, int window_id) {
  mouse_button_released[button] = false;
  mouse_button_down.erase(button);
  ZERV_HOST(onmouseup(x, y, button, timestamp, window_id));
}

void Input::dispatch_mouse_wheel_event(int x, int y, double timestamp, int window_id) {
  ZERV_HOST(onmousewheel(x, y, timestamp, window_id));
}

void Input::dispatch_touch_down_event(double x, double y, int touch_id, double timestamp) {
  // A second down for an id already held neither counts twice nor changes the map.
  if (!has(touches_down, touch_id)) {
    touch_count += 1;
    touches_down[touch_id] = true;
  }
  ZERV_HOST(ontouchdown(x, y, touch_id, timestamp));
}

void Input::dispatch_touch_up_event(double x, double y, int touch_id, double timestamp) {
  // The host is called before removal, so touch_count still includes this touch during the
  // callback. An up for an id that is not down leaves the count unchanged.
  ZERV_HOST(ontouchup(x, y, touch_id, timestamp));
  if (touches_down.erase(touch_id) > 0) touch_count -= 1;
}

void Input::dispatch_touch_move_event(double x, double y, double dx, double dy, int touch_id,
                                      double timestamp) {
  ZERV_HOST(ontouchmove(x, y, dx, dy, touch_id, timestamp));
}

void Input::dispatch_gamepad_axis_event(int gamepad, int axis, double value, double timestamp) {
  // operator[] creates the gamepad's inner map on its first axis event.
  gamepad_axis_values[gamepad][axis] = value;
  ZERV_HOST(ongamepadaxis(gamepad, axis, value, timestamp));
}

void Input::dispatch_gamepad_button_down_event(int gamepad, int button, double value,
                                               double timestamp) {
  gamepad_button_pressed[gamepad][button] = false;
  gamepad_button_down[gamepad][button] = true;
  ZERV_HOST(ongamepaddown(gamepad, button, value, timestamp));
}

void Input::dispatch_gamepad_button_up_event(int gamepad, int button, double value,
                                             double timestamp) {
  gamepad_button_released[gamepad][button] = false;
  // operator[] creates an empty inner map for a gamepad with no recorded down. has_inner then just
  // reports false.
  gamepad_button_down[gamepad].erase(button);
  ZERV_HOST(ongamepadup(gamepad, button, value, timestamp));
}

void Input::dispatch_gamepad_device_event(int gamepad, int type, double timestamp) {
  ZERV_HOST(ongamepaddevice(gamepad, type, timestamp));
}

#undef ZERV_HOST

void Input::listen(window::Window* window) {
  module->listen(window);
}
void Input::unlisten(window::Window* window) {
  module->unlisten(window);
}
void Input::on_event(const rt::Value& event) {
  module->on_event(event);
}

void Input::on_gamepad_added(const rt::Value& event) {
  // The gamepad id comes from the event's "which" field through which_of, so a malformed event
  // adds or removes gamepad 0.
  module->gamepad_add(which_of(event));
}

void Input::on_gamepad_removed(const rt::Value& event) {
  module->gamepad_remove(which_of(event));
}

// The module update runs before the advances. Any event dispatched before them, in this call or
// earlier, has its false entry flipped to true here, and the next update removes it.
void Input::update() {
  module->update();
  _update_keystate();
  _update_gamepadstate();
  _update_mousestate();
}

void Input::destroy() {
  module->destroy();
}

void Input::_update_keystate() {
  advance(key_code_pressed);
  advance(key_code_released);
  advance(scan_code_pressed);
  advance(scan_code_released);
}

void Input::_update_gamepadstate() {
  // Only the inner maps are aged; outer per-gamepad entries remain even when they become empty.
  for (auto& [pad, m] : gamepad_button_pressed) advance(m);
  for (auto& [pad, m] : gamepad_button_released) advance(m);
}

void Input::_update_mousestate() {
  advance(mouse_button_pressed);
  advance(mouse_button_released);
}

const rt::TypeInfo& Input::class_info() {
  // Built once on the first call. Static local initialisation is thread-safe, and later calls
  // return the same descriptor.
  static const rt::TypeInfo info = [] {
    rt::TypeBuilder<Input> b("zerv.system.input.Input");
    b.field("touch_count", &Input::touch_count);
    using Query = bool (Input::*)(int) const;
    // Each table entry becomes a script method of the same name, taking one int argument converted
    // from the first runtime argument.
    const std::pair<const char*, Query> one[] = {
        {"keypressed", &Input::keypressed},     {"keyreleased", &Input::keyreleased},
        {"keydown", &Input::keydown},           {"scanpressed", &Input::scanpressed},
        {"scanreleased", &Input::scanreleased}, {"scandown", &Input::scandown},
        {"mousepressed", &Input::mousepressed}, {"mousereleased", &Input::mousereleased},
        {"mousedown", &Input::mousedown}};
    for (const auto& [name, q] : one) {
      // The init-capture copies the member pointer into the lambda, because structured bindings
      // cannot be captured directly in C++17.
      b.method(name, [q = q](Input& in, const rt::Args& a) {
        return rt::Value((in.*q)(rt::Convert<int>::from(rt::arg(a, 0))));
      });
    }
    using Query2 = bool (Input::*)(int, int) const;
    // These queries take a gamepad id followed by a button, converted from the first two runtime
    // arguments in that order.
    const std::pair<const char*, Query2> two[] = {{"gamepadpressed", &Input::gamepadpressed},
                                                  {"gamepadreleased", &Input::gamepadreleased},
                                                  {"gamepaddown", &Input::gamepaddown}};
    for (const auto& [name, q] : two) {
      b.method(name, [q = q](Input& in, const rt::Args& a) {
        return rt::Value(
            (in.*q)(rt::Convert<int>::from(rt::arg(a, 0)), rt::Convert<int>::from(rt::arg(a, 1))));
      });
    }
    b.method("gamepadaxis", [](Input& in, const rt::Args& a) {
      return rt::Value(in.gamepadaxis(rt::Convert<int>::from(rt::arg(a, 0)),
                                      rt::Convert<int>::from(rt::arg(a, 1))));
    });
    // Scripts can drive the per-frame step themselves; the wrapper ignores its arguments and
    // returns nothing.
    b.method("update", [](Input& in, const rt::Args&) { in.update(); });
    return b.build();
  }();
  return info;
}

}  // namespace zerv::system::input
