/*
 * Implements the counter reset, the text report and the reflection table that exposes each counter
 * and both methods by name.
 */
#include "renderer/core/RendererStats.h"

#include "runtime/Reflect.h"

namespace calvane {

void RendererStats::reset() {
  geometry_count = 0;
  dynamic_batched_count = 0;
  static_batched_count = 0;
  visible_count = 0;
  draw_calls = 0;
  group_count = 0;
  vert_count = 0;
}

std::string RendererStats::toString() const {
  // group_count is reset and reachable by name but left out of this report; every other counter
  // gets one tab-indented line after the heading.
  auto n = [](int32_t v) { return std::to_string(v); };
  return "Renderer Statistics\n\tbatcher count : " + n(batchers) +
         "\n\ttotal geometry : " + n(geometry_count) +
         "\n\tvisible geometry : " + n(visible_count) +
         "\n\tdynamic batched geometry : " + n(dynamic_batched_count) +
         "\n\tstatic batched geometry : " + n(static_batched_count) +
         "\n\ttotal draw calls : " + n(draw_calls) + "\n\ttotal vertices : " + n(vert_count);
}

namespace {
rt::TypeInfo build_info() {
  using S = RendererStats;
  rt::TypeBuilder<S> b("calvane.RendererStats");
  // The factory ignores its arguments and yields a stats object with every counter at 0.
  b.factory([](const rt::Args&) { return std::make_shared<RendererStats>(); });
  b.field("batchers", &S::batchers)
      .field("geometry_count", &S::geometry_count)
      .field("dynamic_batched_count", &S::dynamic_batched_count)
      .field("static_batched_count", &S::static_batched_count)
      .field("visible_count", &S::visible_count)
      .field("draw_calls", &S::draw_calls)
      .field("group_count", &S::group_count)
      .field("vert_count", &S::vert_count)
      .method("reset", [](S& s, const rt::Args&) { s.reset(); })
      .method("toString", [](S& s, const rt::Args&) { return rt::Value(s.toString()); });
  return b.build();
}
}  // namespace

const rt::TypeInfo& RendererStats::info() {
  // Built on the first call and returned by reference to every later caller, including type_info
  // on each instance.
  static const rt::TypeInfo table = build_info();
  return table;
}
const rt::TypeInfo& RendererStats::type_info() const { return info(); }

}  // namespace calvane
