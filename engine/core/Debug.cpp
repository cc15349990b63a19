/*
 * Carries the program-wide trace path, plus one debug service's frame-time average and console
 * input. Each log line goes through `trace` to `trace_hook`. Before `init` the line is only
 * printed; after it, the line is printed and then reaches every named listener, unless `destroy`
 * has set `shut_down`. Mouse and key events reach the views only while `visible`, and `process`
 * averages the frame time every frame. The views, listeners, hook and flags are statics shared by
 * every Debug.
 */
#include "engine/core/Debug.h"

#include <cstdio>

#include "engine/core/Core.h"
#include "engine/core/Ev.h"
#include "engine/core/MethodHandler.h"
#include "engine/debug/DebugContext.h"
#include "engine/debug/DebugView.h"
#include "runtime/Number.h"
#include "runtime/Reflect.h"

namespace vesk {

bool Debug::shut_down = false;
std::vector<std::shared_ptr<debug::DebugView>> Debug::views;
std::map<std::string, TraceCallback> Debug::trace_callbacks;
TraceCallback Debug::trace_hook;
std::function<void(debug::Inspector&, const std::string&)> Debug::set_inspector_title;

namespace {
constexpr int key_1 = 49;  // the key code of the main keyboard's "1"

// Views see input only while the console is shown.
template <typename E, typename Hook>
void forward(bool visible, const E& event, Hook hook) {
  if (!visible) return;
  auto snapshot = Debug::views;
  for (const auto& view : snapshot) ((*view).*hook)(event);
}
}  // namespace

Debug::Debug(Core* core_) : core(core_) {}

void Debug::trace(const rt::Value& value, const rt::RecordPtr& position) {
  if (trace_hook)
    trace_hook(value, position);
  else
    default_cpp_trace(value, position);
}

// Fields that are missing or of the wrong type fall back to "?" and 0, and each customParams item
// follows the message after a comma. The flush shows each line at once.
void Debug::default_cpp_trace(const rt::Value& value, const rt::RecordPtr& position) {
  std::string message = debug::value_text(value);
  std::string file = "?";
  int line = 0;
  if (position) {
    rt::Value extra = position->get("customParams");
    if (extra.is_array())
      for (const auto& item : *extra.as_array()) message += "," + debug::value_text(item);
    if (position->get("fileName").is_string()) file = position->get("fileName").as_string();
    if (position->get("lineNumber").is_number()) line = position->get("lineNumber").as_int();
  }
  std::printf("%s:%d: %s\n", file.c_str(), line, message.c_str());
  std::fflush(stdout);
}

// Printing always happens. Listeners run only until destroy sets shut_down, and they run from a
// copy of the map, so one may add or remove listeners, itself included, while being called.
void Debug::internal_trace(const rt::Value& value, const rt::RecordPtr& position) {
  default_cpp_trace(value, position);
  if (shut_down) return;
  auto snapshot = trace_callbacks;
  for (const auto& [name, callback] : snapshot)
    if (callback) callback(value, position);
}

void Debug::reset() {
  shut_down = false;
  views.clear();
  trace_callbacks.clear();
  trace_hook = nullptr;
  set_inspector_title = nullptr;
}

// Unlike reset, this leaves shut_down as it is, so after a destroy the listeners stay silent until
// reset.
void Debug::init() {
  trace_callbacks.clear();
  views.clear();
  trace_hook = &Debug::internal_trace;
}

std::shared_ptr<debug::DebugView> Debug::get_view(const std::string& name) {
  for (const auto& view : views)
    if (view && view->get_name() == name) return view;
  return nullptr;
}

// A listener under an existing name replaces the earlier one.
void Debug::add_trace_listener(const std::string& name, TraceCallback callback) {
  trace_callbacks[name] = std::move(callback);
}

void Debug::remove_trace_listener(const std::string& name) { trace_callbacks.erase(name); }

void Debug::mouseup(const std::shared_ptr<MouseEvent>& e) {
  forward(visible, e, &debug::DebugView::onmouseup);
}
void Debug::mousedown(const std::shared_ptr<MouseEvent>& e) {
  forward(visible, e, &debug::DebugView::onmousedown);
}
void Debug::mousewheel(const std::shared_ptr<MouseEvent>& e) {
  forward(visible, e, &debug::DebugView::onmousewheel);
}
void Debug::mousemove(const std::shared_ptr<MouseEvent>& e) {
  forward(visible, e, &debug::DebugView::onmousemove);
}
void Debug::keyup(const std::shared_ptr<KeyEvent>& e) {
  forward(visible, e, &debug::DebugView::onkeyup);
}
void Debug::keydown(const std::shared_ptr<KeyEvent>& e) {
  if (!visible) return;
  // The view switch happens before forwarding, so the views receive the key with the new view
  // already shown.
  if (e && e->keycode == key_1 && core && core->console_visible) switch_view();
  forward(visible, e, &debug::DebugView::onkeydown);
}

void Debug::refresh() {
  if (current_view) current_view->refresh();
}

// Wraps around: with three views, index 2 advances to 0. Both indices start at 0, so the first
// switch hides view 0 and shows view 1.
void Debug::switch_view() {
  if (views.empty()) return;
  last_view_index = current_view_index;
  current_view_index += 1;
  if (current_view_index > int(views.size()) - 1) current_view_index = 0;
  // The stored index may be past the end if views shrank since it was stored, so that view is
  // hidden only when the index is valid.
  if (last_view_index >= 0 && size_t(last_view_index) < views.size())
    views[size_t(last_view_index)]->hide();
  current_view = views[size_t(current_view_index)];
  current_view->show();
}

std::string Debug::status_line() const {
  // Keeps at most five decimals: 0.0166666 scales to 1666.666, the 32-bit integer cut leaves 1666,
  // and dividing back gives 0.01666.
  auto cut = [](double v) {
    return rt::number_to_string(double(rt::to_int32_nan_min(v * 100000)) / 100000);
  };
  std::string name = current_view ? current_view->get_name() : std::string();
  return "[ " + name + " ] " + cut(core ? core->delta_time : 0) + " / " + cut(dt_average);
}

// The average runs even while hidden. With span 60, when the count reaches 59 the sum is divided
// by 60 and restarts from that average, which then counts as one of the next 60 frames.
void Debug::process() {
  dt_average_accum += core ? core->delta_time : 0;
  dt_average_count += 1;
  if (dt_average_count == dt_average_span - 1) {
    dt_average = dt_average_accum / dt_average_span;
    dt_average_count = 0;
    dt_average_accum = dt_average;
  }
  if (!visible) return;
  if (debug_inspector && set_inspector_title) set_inspector_title(*debug_inspector, status_line());
  auto snapshot = views;
  for (const auto& view : snapshot) view->process();
}

// shut_down is set even without a core, and it silences trace listeners for every Debug.
void Debug::destroy() {
  if (core && core->emitter) {
    core->off(Ev::keyup, object_handler<&Debug::keyup, KeyEvent>(this));
    core->off(Ev::keydown, object_handler<&Debug::keydown, KeyEvent>(this));
    core->off(Ev::mouseup, object_handler<&Debug::mouseup, MouseEvent>(this));
    core->off(Ev::mousedown, object_handler<&Debug::mousedown, MouseEvent>(this));
    core->off(Ev::mousemove, object_handler<&Debug::mousemove, MouseEvent>(this));
    core->off(Ev::mousewheel, object_handler<&Debug::mousewheel, MouseEvent>(this));
  }
  shut_down = true;
}

// The by-name add_trace_listener wraps its second argument and calls it with each log line's value
// and position record.
const rt::TypeInfo& Debug::type_info() const {
  static const rt::TypeInfo info =
      rt::TypeBuilder<Debug>("vesk.Debug")
          .field("visible", &Debug::visible)
          .field("dt_average", &Debug::dt_average)
          .field("dt_average_span", &Debug::dt_average_span)
          .field("dt_average_count", &Debug::dt_average_count)
          .field("profile_path", &Debug::profile_path)
          .method("add_trace_listener",
                  [](Debug& d, const rt::Args& a) {
                    rt::Value fn = rt::arg(a, 1);
                    d.add_trace_listener(rt::Convert<std::string>::from(rt::arg(a, 0)),
                                         [fn](const rt::Value& v, const rt::RecordPtr& p) {
                                           fn.call({v, rt::Value(p)});
                                         });
                  })
          .method("remove_trace_listener",
                  [](Debug& d, const rt::Args& a) {
                    return d.remove_trace_listener(rt::Convert<std::string>::from(rt::arg(a, 0))),
                           rt::Value();
                  })
          .build();
  return info;
}

}  // namespace vesk
