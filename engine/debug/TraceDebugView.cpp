/*
 * Keeps the "Log" view's lines and shows the last max_lines of them in one bottom-aligned Text.
 * The constructor adds a trace listener named "TraceDebugView" that holds only a weak link to
 * _alive, so a trace arriving after the view is destroyed does nothing. Each trace becomes a
 * "file:line value" line. add_line appends and redraws only while visible, and refresh_lines
 * rebuilds the text only when the line count has changed since its last redraw.
 */
#include "engine/debug/TraceDebugView.h"

#include "engine/core/Debug.h"
#include "engine/core/Vesk.h"
#include "engine/debug/DebugContext.h"
#include "engine/visuals/Text.h"
#include "renderer/core/Batcher.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/geometry/Geometry.h"
#include "renderer/math/Color.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "runtime/Reflect.h"

namespace vesk::debug {

// _alive points back at this view; the listener locks a weak copy of it, which expires once the
// view and its _alive are destroyed.
TraceDebugView::TraceDebugView() : _alive(std::make_shared<TraceDebugView*>(this)) {
  set_name("Log");
  if (Vesk::debug) {
    std::weak_ptr<TraceDebugView*> alive = _alive;
    Vesk::debug->add_trace_listener("TraceDebugView",
                                    [alive](const rt::Value& v, const rt::RecordPtr& info) {
                                      if (auto self = alive.lock()) (*self)->on_trace(v, info);
                                    });
  }
  logged = std::make_shared<std::vector<std::string>>();
  // The first line is the version header. It is added before create, so it is drawn on the first
  // show.
  add_line("vesk version " + Vesk::build + " Debug Log");
}

TraceDebugView::~TraceDebugView() = default;

void TraceDebugView::on_trace(const rt::Value& v, const rt::RecordPtr& info) {
  // With no info record, the file and line parts are the text of an empty value.
  auto field = [&info](const char* name) {
    return value_text(info ? info->get(name) : rt::Value());
  };
  add_line(field("fileName") + ":" + field("lineNumber") + " " + value_text(v));
}

void TraceDebugView::add_line(const std::string& t) {
  // Once logged is null, through the by-name field, every new line is dropped.
  if (!logged) return;
  logged->push_back(t);
  if (visible) refresh_lines();
}

std::string TraceDebugView::shown_text() const {
  std::string text;
  if (!logged) return text;
  const size_t n = logged->size();
  // Shows only the tail: 120 lines with max_lines 100 start at index 20. A negative max_lines
  // shows every line.
  const size_t from = max_lines >= 0 && size_t(max_lines) < n ? n - size_t(max_lines) : 0;
  for (size_t i = from; i < n; ++i) text += (*logged)[i] + "\n";
  return text;
}

void TraceDebugView::refresh_lines() {
  if (!logged) return;
  const int n = int(logged->size());
  // Only a change in count triggers a rebuild, and the count is recorded only after a redraw, so
  // lines added before create appear on the first show.
  if (_last_logged_length == n) return;
  if (!lines) return;
  lines->set_text(shown_text());
  if (lines->geometry) {
    lines->geometry->set_locked(true);
    lines->geometry->set_dirty(true);
  }
  _last_logged_length = n;
}

calvane::RectanglePtr TraceDebugView::log_rect() {
  auto p = console_padding();
  // Inset from the console padding: with padding 10 on a 800 by 600 screen the log fills (30, 50,
  // 760, 540).
  return calvane::Rectangle::create(p->x + 20, p->y + 40, screen_w() - 2 * p->x - 20,
                                    screen_h() - 2 * p->y - 40);
}

void TraceDebugView::create() {
  auto rect = log_rect();
  // Starts hidden and wraps inside its bounds. Bottom alignment keeps the newest line at the foot
  // of the rectangle.
  lines = Entity::create<Text>(rt::Record::make({{"name", "debug.log.text"},
                                                 {"no_scene", true},
                                                 {"depth", 999.3},
                                                 {"color", rgb(0x888888)},
                                                 {"bounds", rect},
                                                 {"bounds_wrap", true},
                                                 {"font", default_font()},
                                                 {"text", ""},
                                                 {"align_vertical", calvane::TextAlign::bottom},
                                                 {"point_size", 12},
                                                 {"batcher", debug_batcher()},
                                                 {"visible", false}}));
  if (lines->geometry) {
    lines->geometry->set_clip_rect(rect);
    lines->geometry->set_locked(true);
  }
}

void TraceDebugView::onwindowsized(const rt::RecordPtr&) {
  if (!lines) return;
  auto rect = log_rect();
  // Bounds and clip move together, so the wrapped text is cut at the new edges.
  lines->set_bounds(rect);
  lines->set_clip_rect(rect);
  if (lines->geometry) {
    lines->geometry->set_locked(true);
    lines->geometry->set_dirty(true);
  }
}

void TraceDebugView::show() {
  DebugView::show();
  // Redraws any lines added while hidden before the Text becomes visible.
  refresh_lines();
  if (lines) lines->set_visible(true);
}

void TraceDebugView::hide() {
  DebugView::hide();
  if (lines) lines->set_visible(false);
}

const rt::TypeInfo& TraceDebugView::type_table() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<TraceDebugView>("vesk.debug.TraceDebugView", &DebugView::type_table())
          .factory([](const rt::Args&) { return std::make_shared<TraceDebugView>(); })
          .field(
              "logged",
              [](TraceDebugView& v) {
                // Reading the field by name gives a copy of the lines as an array of strings, or
                // null when there is no list.
                if (!v.logged) return rt::Value();
                auto list = rt::Value::array({});
                for (const auto& line : *v.logged) list.as_array()->push_back(rt::Value(line));
                return list;
              },
              [](TraceDebugView& v, const rt::Value& value) {
                // Any value other than an array sets the list to null, which stops logging.
                if (!value.is_array()) {
                  v.logged = nullptr;
                  return;
                }
                v.logged = std::make_shared<std::vector<std::string>>();
                // Each element is stored as its value_text, so non-string entries become their
                // text.
                for (const auto& line : *value.as_array()) v.logged->push_back(value_text(line));
              })
          .field("lines", &TraceDebugView::lines)
          .field("max_lines", &TraceDebugView::max_lines)
          .field("_last_logged_length", &TraceDebugView::_last_logged_length)
          .method("on_trace",
                  [](TraceDebugView& v, const rt::Args& a) {
                    v.on_trace(rt::arg(a, 0), rt::Convert<rt::RecordPtr>::from(rt::arg(a, 1)));
                  })
          .method("add_line",
                  [](TraceDebugView& v, const rt::Args& a) {
                    v.add_line(rt::Convert<std::string>::from(rt::arg(a, 0)));
                  })
          .method("refresh_lines", [](TraceDebugView& v, const rt::Args&) { v.refresh_lines(); })
          .listed({"logged", "lines", "max_lines", "_last_logged_length"})
          .build();
  return info;
}

const rt::TypeInfo& TraceDebugView::type_info() const {
  return type_table();
}

}  // namespace vesk::debug
