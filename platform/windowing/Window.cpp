/*
 * Holds one native window's state and mirrors it both ways. Setters store a value and send it to
 * the windowing module when a native handle exists, while native events update the same fields
 * with an internal flag raised so nothing is echoed back. Creation is asynchronous: the
 * constructor asks the module to create the window, and on_window_created later installs the
 * handle, the reported config and the position and size, then emits a created event. render, swap
 * and update run only while the window has a handle and is not closed; render and swap also skip
 * minimized windows.
 */
#include "platform/windowing/Window.h"

#include <tuple>
#include "platform/Zerv.h"
#include "platform/gl/GL_FFI.h"
#include "platform/types/EventTypes.h"
#include "platform/windowing/SdlWindowing.h"
#include "platform/windowing/Windowing.h"

#include "runtime/Reflect.h"

namespace zerv::system::window {
namespace {

using GL = zerv::modules::opengl::native::GL_FFI;
using zerv::types::WindowEventType;

rt::RecordPtr size_record(int x, int y) {
  return rt::Record::make({{"x", x}, {"y", y}});
}
// int_field gives 0 for a missing record, and field gives a null value when its input is not a
// record.
int int_field(const rt::RecordPtr& r, const char* name) {
  return r ? rt::Convert<int>::from(r->get(name)) : 0;
}
rt::Value field(const rt::Value& rec, const char* name) {
  return rec.is_record() ? rec.as_record()->get(name) : rt::Value();
}

}  // namespace

Window::Window(Windowing* owner, rt::RecordPtr cfg) {
  set_max_size(size_record(0, 0));
  set_min_size(size_record(0, 0));
  system = owner;
  if (!cfg) cfg = rt::Record::make();
  asked_config = cfg;
  config = cfg;
  // A config without x or y gets POSITION_UNDEFINED for each before it is handed to the module.
  if (!config->has("x")) config->set("x", POSITION_UNDEFINED);
  if (!config->has("y")) config->set("y", POSITION_UNDEFINED);
  zerv::Zerv* app = system->app;
  // The app's render config is sent when both the app and its config exist; otherwise a null value
  // goes to the module.
  rt::Value render_config = app && app->config ? app->config->get("render") : rt::Value();
  // The native side calls this with the handle, the new id and a record holding config and
  // render_config.
  rt::Value reply = rt::Function([this](const rt::Args& a) {
    on_window_created(rt::arg(a, 0), rt::Convert<int>::from(rt::arg(a, 1)), rt::arg(a, 2));
    return rt::Value();
  });
  system->module->create(render_config, config, reply);
}

void Window::on_window_created(const rt::Value& h, int new_id, const rt::Value& configs) {
  id = new_id;
  handle = h;
  // With a null handle the window keeps its closed state and, lacking a handle, forwards nothing
  // to the module.
  if (handle.is_null()) return;
  closed = false;
  rt::Value reported = field(configs, "config");
  if (reported.is_record()) config = reported.as_record();
  rt::Value render_config = field(configs, "render_config");
  // The reported render config replaces the app's, so the next window creation sends what the
  // native side reported.
  if (system->app && system->app->config && render_config.is_record()) {
    system->app->config->set("render", render_config);
  }
  // The flags stay raised while the reported geometry is stored, so set_x and the other setters
  // record it without sending it back to the module.
  internal_position = true;
  set_x(int_field(config, "x"));
  set_y(int_field(config, "y"));
  internal_position = false;
  internal_resize = true;
  set_width(int_field(config, "width"));
  set_height(int_field(config, "height"));
  internal_resize = false;
  // The created event goes through on_event, so the onevent listener sees it like any native
  // event.
  const double now = zerv::Zerv::get_timestamp();
  on_event(rt::Record::make({{"type", WindowEventType::created},
                             {"window_id", id},
                             {"timestamp", now},
                             {"event", rt::Record::make()}}));
}

void Window::on_event(const rt::Value& event) {
  const rt::Value t = field(event, "type");
  const int type = t.is_number() ? rt::Convert<int>::from(t) : 0;
  const rt::Value detail = field(event, "event");
  // at() converts each detail field with Convert<int>; for resized and size_changed, the detail's
  // x and y become width and height.
  auto at = [&](const char* n) { return rt::Convert<int>::from(field(detail, n)); };
  switch (type) {
    case WindowEventType::moved:
      internal_position = true;
      set_position(at("x"), at("y"));
      internal_position = false;
      break;
    case WindowEventType::resized:
    case WindowEventType::size_changed:
      internal_resize = true;
      set_size(at("x"), at("y"));
      internal_resize = false;
      break;
    case WindowEventType::minimized:
      minimized = true;
      break;
    case WindowEventType::restored:
      minimized = false;
      break;
    default:
      break;
  }
  if (onevent) {
    // The listener is copied before the call so it stays alive even if it replaces onevent while
    // running.
    auto listener = onevent;
    listener(event);
  }
}

void Window::update() {
  if (!has_handle() || closed) return;
  system->module->update_window(*this);
}

void Window::render() {
  if (minimized || closed || !has_handle()) return;
  system->module->render(*this);
  if (onrender) {
    auto draw = onrender;
    draw(*this);
  } else {
    // Without an onrender callback, the frame is cleared to opaque black.
    GL::clearColor(0, 0, 0, 1);
    GL::clear(GL::COLOR_BUFFER_BIT);
  }
  // With auto_swap off, the swap call is left to the caller.
  if (auto_swap) swap();
}

void Window::swap() {
  if (!has_handle() || closed || minimized) return;
  system->module->swap(*this);
  if (onswapped) {
    auto swapped = onswapped;
    swapped(*this);
  }
}

void Window::destroy() {
  closed = true;
  if (!has_handle()) return;
  // The registry may hold the last reference: stay alive until the native side is done.
  auto self = weak_from_this().lock();
  system->remove(this);
  system->module->destroy_window(*this);
  // Clearing the handle makes later calls on this object skip the module.
  handle = rt::Value();
}

void Window::close() {
  closed = true;
  if (has_handle()) system->module->close(*this);
}

void Window::show() {
  if (!has_handle()) return;
  closed = false;
  system->module->show(*this);
}

void Window::simple_message(const std::string& message, const rt::Value& message_title) {
  rt::Value t = message_title.is_null() ? rt::Value("") : message_title;
  if (has_handle()) system->module->simple_message(*this, message, t);
}

// Each of these setters forwards first, then stores; without a handle, only the stored value
// changes.
bool Window::set_fullscreen(bool value) {
  if (has_handle()) system->module->fullscreen(*this, value);
  fullscreen = value;
  return value;
}

bool Window::set_bordered(bool value) {
  if (has_handle()) system->module->bordered(*this, value);
  bordered = value;
  return value;
}

bool Window::set_grab(bool value) {
  if (has_handle()) system->module->grab(*this, value);
  grab = value;
  return value;
}

std::string Window::set_title(const std::string& value) {
  if (has_handle()) system->module->set_title(*this, value);
  title = value;
  return title;
}

int Window::set_x(int value) {
  x = value;
  // internal_position suppresses the module call while native events or set_position store
  // coordinates.
  if (has_handle() && !internal_position) system->module->set_position(*this, x, y);
  return x;
}

int Window::set_y(int value) {
  y = value;
  if (has_handle() && !internal_position) system->module->set_position(*this, x, y);
  return y;
}

int Window::set_width(int value) {
  width = value;
  if (has_handle() && !internal_resize) system->module->set_size(*this, width, height);
  return width;
}

int Window::set_height(int value) {
  height = value;
  if (has_handle() && !internal_resize) system->module->set_size(*this, width, height);
  return height;
}

void Window::set_position(int new_x, int new_y) {
  // Saving the previous flag lets this run inside on_event without sending anything. Called from
  // outside, it sends one set_position with both coordinates instead of one per axis. Example:
  // set_position(100, 200) stores x=100 and y=200 silently, then sends (handle, 100, 200) once.
  const bool was = internal_position;
  internal_position = true;
  set_x(new_x);
  set_y(new_y);
  internal_position = was;
  if (has_handle() && !was) system->module->set_position(*this, x, y);
}

void Window::set_size(int new_width, int new_height) {
  const bool was = internal_resize;
  internal_resize = true;
  set_width(new_width);
  set_height(new_height);
  internal_resize = was;
  if (has_handle() && !was) system->module->set_size(*this, width, height);
}

void Window::set_cursor_position(int cx, int cy) {
  if (has_handle() && !closed) system->module->set_cursor_position(*this, cx, cy);
}

rt::RecordPtr Window::set_max_size(rt::RecordPtr size) {
  // Forwarding needs an already stored limit, a handle and a non-null new record; the new record
  // is stored in every case, null included.
  if (max_size && has_handle() && size) {
    system->module->set_max_size(*this, int_field(size, "x"), int_field(size, "y"));
  }
  max_size = std::move(size);
  return max_size;
}

rt::RecordPtr Window::set_min_size(rt::RecordPtr size) {
  if (min_size && has_handle() && size) {
    system->module->set_min_size(*this, int_field(size, "x"), int_field(size, "y"));
  }
  min_size = std::move(size);
  return min_size;
}

const rt::TypeInfo& Window::class_info() {
  static const rt::TypeInfo info = [] {
    rt::TypeBuilder<Window> b("zerv.system.window.Window");
    b.field("id", &Window::id, false);
    b.field("auto_swap", &Window::auto_swap);
    b.field("auto_render", &Window::auto_render);
    b.field("closed", &Window::closed, false);
    b.field("minimized", &Window::minimized, false);
    b.field("config", &Window::config, false);
    b.field("handle", &Window::handle, false);
    b.property("title", &Window::get_title, &Window::set_title);
    b.property("bordered", &Window::get_bordered, &Window::set_bordered);
    b.property("grab", &Window::get_grab, &Window::set_grab);
    b.property("fullscreen", &Window::get_fullscreen, &Window::set_fullscreen);
    using Get = std::function<rt::Value(Window&)>;
    using Set = std::function<void(Window&, const rt::Value&)>;
    // Each integer property reads the member directly and writes through its setter, so a by-name
    // write is converted to int and reaches the module like a direct call.
    const std::tuple<const char*, int Window::*, int (Window::*)(int)> ints[] = {
        {"x", &Window::x, &Window::set_x},
        {"y", &Window::y, &Window::set_y},
        {"width", &Window::width, &Window::set_width},
        {"height", &Window::height, &Window::set_height}};
    for (const auto& [name, member, setter] : ints) {
      b.property(
          name, Get([m = member](Window& w) { return rt::Value(w.*m); }),
          Set([s = setter](Window& w, const rt::Value& v) { (w.*s)(rt::Convert<int>::from(v)); }));
    }
    b.property("max_size", &Window::get_max_size, &Window::set_max_size);
    b.property("min_size", &Window::get_min_size, &Window::set_min_size);
    return b.build();
  }();
  return info;
}

}  // namespace zerv::system::window
