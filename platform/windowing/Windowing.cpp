/*
 * Windows are kept in a map ordered by id and in a handle map. Each new window is registered with
 * the native module, and with the app's input unless its config sets no_input; remove undoes both
 * registrations. Incoming events are filtered down to window events and routed to a window by
 * their window_id field. update drives the module first, then every window's update, then render
 * for the windows with auto_render set. Display and cursor queries go straight to the module.
 */
#include "platform/windowing/Windowing.h"

#include <vector>

#include "platform/Zerv.h"
#include "platform/input/Input.h"
#include "platform/types/EventTypes.h"
#include "platform/windowing/SdlWindowing.h"
#include "runtime/Reflect.h"

namespace zerv::system::window {
namespace {

// Listening is on by default: a missing config, or a missing or false no_input flag, both give
// true.
bool listens_for_input(const rt::RecordPtr& config) {
  return !config || !config->get("no_input").to_flag();
}

}  // namespace

// The module gets this service as its owner and is initialised once, here, before any window can
// be created through it.
Windowing::Windowing(zerv::Zerv* owner) : app(owner) {
  module = std::make_shared<modules::sdl::Windowing>(this);
  module->init();
}

Windowing::~Windowing() = default;

// The Window constructor has already set the id and handle, since native creation answers before
// it returns, so both maps can be filled at once. Whether input listens is decided from the config
// as it was asked for.
std::shared_ptr<Window> Windowing::create(rt::RecordPtr config) {
  auto window = std::make_shared<Window>(this, std::move(config));
  window_list[window->id] = window;
  window_handles.set(window->handle, window->id);
  window_count += 1;
  module->listen(window.get());
  if (listens_for_input(window->asked_config) && app && app->input) {
    app->input->listen(window.get());
  }
  return window;
}

// The list entry is erased only if it holds this very object. The handle map, the count, the
// module and the input are updated whether or not it did.
void Windowing::remove(Window* window) {
  // Keep the window alive until this removal is done: the list may hold its last reference.
  std::shared_ptr<Window> keep;
  auto it = window_list.find(window->id);
  if (it != window_list.end() && it->second.get() == window) {
    keep = it->second;
    window_list.erase(it);
  }
  window_handles.remove(window->handle);
  window_count -= 1;
  module->unlisten(window);
  if (listens_for_input(window->config) && app && app->input) {
    app->input->unlisten(window);
  }
}

// This takes two lookups, handle to id and then id to window, and returns null if either one
// misses.
std::shared_ptr<Window> Windowing::window_from_handle(const rt::Value& handle) {
  rt::Value id = window_handles.get(handle);
  return id.is_null() ? nullptr : window_from_id(id.as_int());
}

std::shared_ptr<Window> Windowing::window_from_id(int id) {
  auto it = window_list.find(id);
  return it == window_list.end() ? nullptr : it->second;
}

int Windowing::enable_vsync(bool enable) {
  return module->system_enable_vsync(enable);
}
void Windowing::enable_cursor(bool enable) {
  module->system_enable_cursor(enable);
}
void Windowing::enable_cursor_lock(bool enable) {
  module->system_lock_cursor(enable);
}
int Windowing::display_count() {
  return module->display_count();
}
int Windowing::display_mode_count(int display) {
  return module->display_mode_count(display);
}
rt::Value Windowing::display_native_mode(int display) {
  return module->display_native_mode(display);
}
rt::Value Windowing::display_current_mode(int display) {
  return module->display_current_mode(display);
}
rt::Value Windowing::display_mode(int display, int mode) {
  return module->display_mode(display, mode);
}
rt::Value Windowing::display_bounds(int display) {
  return module->display_bounds(display);
}
rt::Value Windowing::display_name(int display) {
  return module->display_name(display);
}

// Anything that is not a record with a numeric window event type and a window record is dropped.
// Only the inner window record is passed on to the window.
void Windowing::on_event(const rt::Value& event) {
  if (!event.is_record()) return;
  const rt::Value type = event.as_record()->get("type");
  if (!type.is_number() || type.as_number() != zerv::types::SystemEventType::window) return;
  const rt::Value w = event.as_record()->get("window");
  if (!w.is_record()) return;
  if (auto window = window_from_id(rt::Convert<int>::from(w.as_record()->get("window_id")))) {
    window->on_event(w);
  }
}

void Windowing::update() {
  module->update();
  // Snapshots: a window's update or render may create or remove windows.
  std::vector<std::shared_ptr<Window>> windows;
  for (const auto& [id, w] : window_list) windows.push_back(w);
  // Every update finishes before any render starts, and both passes run in ascending id order.
  for (const auto& w : windows) w->update();
  for (const auto& w : windows)
    if (w->auto_render) w->render();
}

void Windowing::destroy() {
  module->destroy();
}

// Only window_count is exposed by name.
const rt::TypeInfo& Windowing::class_info() {
  static const rt::TypeInfo info = rt::TypeBuilder<Windowing>("zerv.system.window.Windowing")
                                       .field("window_count", &Windowing::window_count, false)
                                       .build();
  return info;
}

}  // namespace zerv::system::window
