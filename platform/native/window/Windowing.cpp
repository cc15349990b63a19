/*
 * Implements the windowing module by turning each operation into one native call whose first
 * argument is the window's handle. Creation, the system cursor and vsync switches, and the display
 * queries take no window. All entry points are looked up together in bind, kept in one shared
 * Statics built on first use, and replaced by reset. Integer results pass through int_or_zero, and
 * record-like results are returned unchanged as runtime values.
 */
#include "platform/native/window/Windowing.h"

#include "platform/native/NativeBridge.h"
#include "platform/windowing/Window.h"
#include "runtime/Reflect.h"

namespace zerv::core::native::window {
namespace {

using zerv::native::call_entry;

// The second number is the argument count each entry point expects, and it matches what the
// calling method passes: for example three for set_size (handle, width, height).
Windowing::Statics bind() {
  using zerv::native::load_entry;
  Windowing::Statics s;
  s.zerv_window_create = load_entry("zerv_window_create", 3);
  s.zerv_window_close = load_entry("zerv_window_close", 1);
  s.zerv_window_show = load_entry("zerv_window_show", 1);
  s.zerv_window_destroy_window = load_entry("zerv_window_destroy_window", 1);
  s.zerv_window_update = load_entry("zerv_window_update", 1);
  s.zerv_window_render = load_entry("zerv_window_render", 1);
  s.zerv_window_swap = load_entry("zerv_window_swap", 1);
  s.zerv_window_simple_message = load_entry("zerv_window_simple_message", 3);
  s.zerv_window_set_size = load_entry("zerv_window_set_size", 3);
  s.zerv_window_set_position = load_entry("zerv_window_set_position", 3);
  s.zerv_window_set_title = load_entry("zerv_window_set_title", 2);
  s.zerv_window_set_max_size = load_entry("zerv_window_set_max_size", 3);
  s.zerv_window_set_min_size = load_entry("zerv_window_set_min_size", 3);
  s.zerv_window_fullscreen = load_entry("zerv_window_fullscreen", 3);
  s.zerv_window_bordered = load_entry("zerv_window_bordered", 2);
  s.zerv_window_grab = load_entry("zerv_window_grab", 2);
  s.zerv_window_set_cursor_position = load_entry("zerv_window_set_cursor_position", 3);
  s.zerv_system_show_cursor = load_entry("zerv_system_show_cursor", 1);
  s.zerv_system_lock_cursor = load_entry("zerv_system_lock_cursor", 1);
  s.zerv_system_enable_vsync = load_entry("zerv_system_enable_vsync", 1);
  s.zerv_desktop_get_display_count = load_entry("zerv_desktop_get_display_count", 0);
  s.zerv_desktop_get_display_mode_count = load_entry("zerv_desktop_get_display_mode_count", 1);
  s.zerv_desktop_get_display_native_mode = load_entry("zerv_desktop_get_display_native_mode", 1);
  s.zerv_desktop_get_display_current_mode = load_entry("zerv_desktop_get_display_current_mode", 1);
  s.zerv_desktop_get_display_mode = load_entry("zerv_desktop_get_display_mode", 2);
  s.zerv_desktop_get_display_bounds = load_entry("zerv_desktop_get_display_bounds", 1);
  s.zerv_desktop_get_display_name = load_entry("zerv_desktop_get_display_name", 1);
  return s;
}
zerv::native::BoundEntries<Windowing::Statics>& storage() {
  // Created with bind on the first storage() call; every Windowing instance and the static helpers
  // share it.
  static zerv::native::BoundEntries<Windowing::Statics> entries(bind);
  return entries;
}
// A native result that is not a number, such as a null reply, counts as 0, so display_count gives
// 0 when the native side returns no number.
int int_or_zero(const rt::Value& v) {
  return v.is_number() ? rt::Convert<int>::from(v) : 0;
}

}  // namespace

Windowing::Statics& Windowing::statics() {
  return storage().get();
}
void Windowing::reset() {
  storage().rebind();
}

// Passes all three values through untouched; on_created is the callback the native side invokes
// with the handle, the new id and the reported configs.
void Windowing::create(const rt::Value& render_config, const rt::Value& config,
                       const rt::Value& on_created) {
  call_entry(statics().zerv_window_create, {render_config, config, on_created});
}
void Windowing::close(Window& w) {
  // close, show, destroy_window, update, render and swap send only the window's handle; Window
  // itself decides when they may run, for example by skipping render while minimized.
  call_entry(statics().zerv_window_close, {w.handle});
}
void Windowing::show(Window& w) {
  call_entry(statics().zerv_window_show, {w.handle});
}
void Windowing::destroy_window(Window& w) {
  call_entry(statics().zerv_window_destroy_window, {w.handle});
}
void Windowing::update_window(Window& w) {
  call_entry(statics().zerv_window_update, {w.handle});
}
void Windowing::render(Window& w) {
  call_entry(statics().zerv_window_render, {w.handle});
}
void Windowing::swap(Window& w) {
  call_entry(statics().zerv_window_swap, {w.handle});
}
void Windowing::simple_message(Window& w, const std::string& message, const rt::Value& title) {
  // A null title is sent as an empty string; any other title value is passed as given.
  rt::Value t = title.is_null() ? rt::Value("") : title;
  call_entry(statics().zerv_window_simple_message, {w.handle, message, t});
}
void Windowing::set_size(Window& w, int width, int height) {
  call_entry(statics().zerv_window_set_size, {w.handle, width, height});
}
void Windowing::set_position(Window& w, int x, int y) {
  call_entry(statics().zerv_window_set_position, {w.handle, x, y});
}
void Windowing::set_title(Window& w, const std::string& title) {
  call_entry(statics().zerv_window_set_title, {w.handle, title});
}
void Windowing::set_max_size(Window& w, int width, int height) {
  call_entry(statics().zerv_window_set_max_size, {w.handle, width, height});
}
void Windowing::set_min_size(Window& w, int width, int height) {
  call_entry(statics().zerv_window_set_min_size, {w.handle, width, height});
}
void Windowing::fullscreen(Window& w, bool enable) {
  // Reads the window's config flag fullscreen_desktop: a missing config or a false flag selects 1,
  // and a true flag selects 0, sent as the third argument after the on/off switch.
  const bool desktop = w.config && w.config->get("fullscreen_desktop").to_flag();
  call_entry(statics().zerv_window_fullscreen, {w.handle, enable, desktop ? 0 : 1});
}
void Windowing::bordered(Window& w, bool value) {
  call_entry(statics().zerv_window_bordered, {w.handle, value});
}
void Windowing::grab(Window& w, bool value) {
  call_entry(statics().zerv_window_grab, {w.handle, value});
}
void Windowing::set_cursor_position(Window& w, int x, int y) {
  call_entry(statics().zerv_window_set_cursor_position, {w.handle, x, y});
}
// The cursor and vsync switches take no window handle; only the flag is sent.
void Windowing::system_lock_cursor(bool enable) {
  call_entry(statics().zerv_system_lock_cursor, {enable});
}
void Windowing::system_enable_cursor(bool enable) {
  call_entry(statics().zerv_system_show_cursor, {enable});
}
int Windowing::system_enable_vsync(bool enable) {
  return int_or_zero(call_entry(statics().zerv_system_enable_vsync, {enable}));
}
int Windowing::display_count() {
  return int_or_zero(call_entry(statics().zerv_desktop_get_display_count, {}));
}
// Display and mode indexes are passed as given; nothing here checks them against display_count.
int Windowing::display_mode_count(int display) {
  return int_or_zero(call_entry(statics().zerv_desktop_get_display_mode_count, {display}));
}
// The display mode, bounds and name queries return whatever value the native side produced, with
// no conversion or check.
rt::Value Windowing::display_native_mode(int display) {
  return call_entry(statics().zerv_desktop_get_display_native_mode, {display});
}
rt::Value Windowing::display_current_mode(int display) {
  return call_entry(statics().zerv_desktop_get_display_current_mode, {display});
}
rt::Value Windowing::display_mode(int display, int mode) {
  return call_entry(statics().zerv_desktop_get_display_mode, {display, mode});
}
rt::Value Windowing::display_bounds(int display) {
  return call_entry(statics().zerv_desktop_get_display_bounds, {display});
}
rt::Value Windowing::display_name(int display) {
  return call_entry(statics().zerv_desktop_get_display_name, {display});
}

// The table registers only the class name, so no fields or methods of this module are reachable by
// name.
const rt::TypeInfo& Windowing::class_info() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<Windowing>("zerv.core.native.window.Windowing").build();
  return info;
}

}  // namespace zerv::core::native::window
