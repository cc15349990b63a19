/*
 * Draws one profiler row in the debug batcher. The row has a background box, a bar scaled to a
 * duration against a budget, a 33-point line graph with its own background, and a label. The
 * constructor builds every piece once and hides it. After that, `set_value` resizes and recolours
 * the bar, `set_ping` shifts the graph by one point, and `set_pos` lays the pieces out around one
 * corner. Durations come in as seconds and are compared as milliseconds through `cut_ms`.
 */
#include "engine/debug/ProfilerBar.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Vesk.h"
#include "engine/debug/DebugContext.h"
#include "engine/visuals/Draw.h"
#include "engine/visuals/Text.h"
#include "renderer/core/Batcher.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/core/RenderConstants.h"
#include "renderer/geometry/Geometry.h"
#include "renderer/geometry/QuadGeometry.h"
#include "renderer/geometry/Vertex.h"
#include "renderer/math/Color.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Number.h"
#include "runtime/Reflect.h"

namespace vesk::debug {

namespace {
using Get = std::function<rt::Value(ProfilerBar&)>;
using Set = std::function<void(ProfilerBar&, const rt::Value&)>;
}  // namespace

namespace {
// The default budget, one frame at 60 per second: 16.666… ms.
constexpr double frame_budget_ms = 1000.0 / 60.0;
// Fractions of the budget below which the bar, or a graph point, turns green.
constexpr double bar_green_below = 0.15;
constexpr double graph_green_below = 0.2;

// A box from the engine's drawing service, drawn in the debug batcher. Building a row therefore
// throws when the engine has no drawing service.
std::shared_ptr<calvane::geometry::QuadGeometry> box(const calvane::ColorPtr& color, double depth,
                                                     double x, double y, double w, double h) {
  return drawing().box(rt::Record::make({{"color", color},
                                         {"depth", depth},
                                         {"batcher", debug_batcher()},
                                         {"x", x},
                                         {"y", y},
                                         {"w", w},
                                         {"h", h}}));
}
}  // namespace

// For 0.0123456789 s, the count is 123456.789, which truncates to 123456 and returns 12.3456 ms.
double cut_ms(double seconds) {
  const double count = seconds * 1000 * 1e4;
  // This must come before the clamp, because `fmax` would turn NaN into the lowest bound instead
  // of 0.
  if (std::isnan(count)) return 0;
  constexpr double lowest = std::numeric_limits<int32_t>::min();
  constexpr double highest = std::numeric_limits<int32_t>::max();
  return std::trunc(std::fmax(lowest, std::fmin(highest, count))) / 1e4;
}

ProfilerBar::ProfilerBar(const std::string& name_, std::optional<double> max_,
                         const calvane::ColorPtr& color) {
  color_red = rgb(0xcc0000);
  color_green = rgb(0x228844);
  color_normal = rgb(0xf0f0f0);
  // A budget of 0 would divide by zero in `set_value`, so it falls back to the frame budget like
  // an absent one.
  max = !max_ || *max_ == 0 ? frame_budget_ms : *max_;
  // The budget is cut to one decimal: 16.666… becomes 16.6, and that is also the figure the label
  // shows.
  max = std::trunc(max * 10) / 10;
  name = name_;
  // 128 / 33 ≈ 3.879. The 33 graph points span 32 segments, about 124.12, which is exactly `width
  // − segment`, the graph background's width.
  segment = width / history;
  // Recomputed here from `height`, so the graph's 16-pixel range follows the bar height.
  height2 = height * 2;
  text_item = Entity::create<Text>(rt::Record::make({{"no_scene", true},
                                                     {"name", "profiler.text." + name},
                                                     {"pos", calvane::Vector::create()},
                                                     {"color", color},
                                                     {"point_size", height * 1.8},
                                                     {"depth", 999.3},
                                                     {"text", ""},
                                                     {"batcher", debug_batcher()}}));
  // The backgrounds sit at depth 999.3, and the bar and graph at 999.33 above them. The bar is
  // inset one pixel on each side of its background.
  bg_geometry = box(rgb(0x090909), 999.3, 0, 0, width, height);
  graphbg_geometry = box(rgb(0x222222), 999.3, 0, 0, width - segment, height * 2);
  bar_geometry = box(color, 999.33, 1, 1, width - 2, height - 2);
  graph_geometry = calvane::geometry::Geometry::create(
      rt::Record::make({{"color", color}, {"depth", 999.33}, {"batcher", debug_batcher()}}));
  // The graph starts as 33 points at y = 0, spaced one segment apart and drawn as a connected line
  // strip.
  for (int i = 0; i < history; ++i)
    graph_geometry->add(
        calvane::geometry::Vertex::create(calvane::Vector::create(i * segment, 0), color));
  graph_geometry->set_primitive_type(calvane::PrimitiveType::line_strip);
  // A new row starts hidden until the view shows it.
  hide();
}

void ProfilerBar::hide() {
  visible = false;
  bar_geometry->set_visible(false);
  bg_geometry->set_visible(false);
  graph_geometry->set_visible(false);
  graphbg_geometry->set_visible(false);
  text_item->set_visible(false);
}

void ProfilerBar::show() {
  visible = true;
  bar_geometry->set_visible(true);
  bg_geometry->set_visible(true);
  graph_geometry->set_visible(true);
  graphbg_geometry->set_visible(true);
  text_item->set_visible(true);
}

// With a 16.6 ms budget, 0.010 s gives 10 / 16.6 ≈ 0.60, which draws in the normal colour. Over
// budget the bar turns red and is clamped to full length.
double ProfilerBar::set_value(double v) {
  double f = cut_ms(v) / max;
  if (f > 1) {
    bar_geometry->set_color(color_red);
    f = 1;
  } else {
    bar_geometry->set_color(f < bar_green_below ? color_green : color_normal);
    // A floor of 0.005 keeps a sliver of bar visible, about 0.63 pixels of the 126-pixel inner
    // width.
    if (f < 0.005) f = 0.005;
  }
  bar_geometry->resize(calvane::Vector(f * (width - 2), height - 2));
  // The raw seconds are stored, not the cut milliseconds.
  value = v;
  return v;
}

// Each call moves every point's height and colour one place left and writes the new sample into
// the last point. The x positions never change, so the graph scrolls without rebuilding.
double ProfilerBar::set_ping(double v) {
  double g = cut_ms(v) / max;
  auto& points = graph_geometry->vertices;
  // With no points there is nothing to scroll, and the value is only stored.
  if (points.empty()) return ping = v;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    points[i]->pos->set_y(std::floor(points[i + 1]->pos->y));
    points[i]->color = points[i + 1]->color;
  }
  auto& last = points.back();
  if (g > 1) {
    last->color = color_red;
    g = 1;
  } else {
    last->color = g < graph_green_below ? color_green : color_normal;
    if (g < 0.001) g = 0.001;
  }
  // A smaller y is higher on screen. g = 1 gives y = 0 at the top, 0.5 gives 8, and the floor of
  // 0.001 gives floor(15.984) = 15.
  last->pos->set_y(std::floor((1 - g) * height2));
  ping = v;
  return v;
}

calvane::VectorPtr ProfilerBar::set_pos(const calvane::VectorPtr& p) {
  bg_geometry->transform->set_pos(p);
  bar_geometry->transform->set_pos(calvane::Vector::create(p->x + 1, p->y + 1));
  // The label sits past the graph, two widths plus 10 pixels to the right, and 6 pixels up.
  text_item->set_pos(calvane::Vector::create(p->x + width * 2 + 10, p->y - 6));
  // The 16-high graph background starts 4 pixels above the 8-high bar, so it is vertically centred
  // on it.
  graphbg_geometry->transform->set_pos(calvane::Vector::create(p->x + width + 2, p->y - 4));
  // The graph shares its background's position vector, so the two always move together.
  graph_geometry->transform->set_pos(graphbg_geometry->transform->get_pos());
  pos = p;
  return p;
}

std::string ProfilerBar::set_text(const std::string& t) {
  // With name "render", budget 16.6 and t "3.2", this shows "render (16.6ms) | 3.2ms".
  text_item->set_text(name + " (" + rt::number_to_string(max) + "ms) | " + t + "ms");
  // Only the latest duration text is stored, not the full label.
  text = t;
  return t;
}

// A second factory argument that is not a number counts as absent, which gives the default budget.
// Property setters route through the `set_` methods, so script writes redraw the row.
const rt::TypeInfo& ProfilerBar::type_table() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<ProfilerBar>("vesk.debug.ProfilerBar")
          .factory([](const rt::Args& a) {
            rt::Value max = rt::arg(a, 1);
            return std::make_shared<ProfilerBar>(
                rt::Convert<std::string>::from(rt::arg(a, 0)),
                max.is_number() ? std::optional<double>(max.to_number()) : std::nullopt,
                rt::Convert<calvane::ColorPtr>::from(rt::arg(a, 2)));
          })
          .field("bar_geometry", &ProfilerBar::bar_geometry)
          .field("bg_geometry", &ProfilerBar::bg_geometry)
          .field("graphbg_geometry", &ProfilerBar::graphbg_geometry)
          .field("graph_geometry", &ProfilerBar::graph_geometry)
          .field("text_item", &ProfilerBar::text_item)
          .field("name", &ProfilerBar::name)
          .field("width", &ProfilerBar::width)
          .field("height", &ProfilerBar::height)
          .field("height2", &ProfilerBar::height2)
          .field("max", &ProfilerBar::max)
          .field("history", &ProfilerBar::history)
          .field("visible", &ProfilerBar::visible)
          .field("segment", &ProfilerBar::segment)
          .field("color_red", &ProfilerBar::color_red)
          .field("color_green", &ProfilerBar::color_green)
          .field("color_normal", &ProfilerBar::color_normal)
          .field("text", &ProfilerBar::text)
          .field("pos", &ProfilerBar::pos)
          .field("value", &ProfilerBar::value)
          .field("ping", &ProfilerBar::ping)
          .property("text", Get([](ProfilerBar& b) {
                      // Null until `set_text` has been called.
                      return rt::Convert<std::optional<std::string>>::to(b.text);
                    }),
                    Set([](ProfilerBar& b, const rt::Value& v) { b.set_text(value_text(v)); }))
          .property("pos", Get([](ProfilerBar& b) { return rt::Value(b.pos); }),
                    Set([](ProfilerBar& b, const rt::Value& v) {
                      // A value that is not a vector is ignored.
                      if (auto p = v.object_as<calvane::Vector>()) b.set_pos(p);
                    }))
          .property("value", Get([](ProfilerBar& b) { return rt::Value(b.value); }),
                    Set([](ProfilerBar& b, const rt::Value& v) { b.set_value(v.to_number()); }))
          .property("ping", Get([](ProfilerBar& b) { return rt::Value(b.ping); }),
                    Set([](ProfilerBar& b, const rt::Value& v) { b.set_ping(v.to_number()); }))
          .method("hide", [](ProfilerBar& b, const rt::Args&) { b.hide(); })
          .method("show", [](ProfilerBar& b, const rt::Args&) { b.show(); })
          .listed({"bar_geometry",
                   "bg_geometry",
                   "graphbg_geometry",
                   "graph_geometry",
                   "text_item",
                   "name",
                   "width",
                   "height",
                   "height2",
                   "max",
                   "history",
                   "visible",
                   "segment",
                   "color_red",
                   "color_green",
                   "color_normal",
                   "text",
                   "pos",
                   "value",
                   "ping"})
          .build();
  return info;
}

const rt::TypeInfo& ProfilerBar::type_info() const {
  return type_table();
}

}  // namespace vesk::debug
