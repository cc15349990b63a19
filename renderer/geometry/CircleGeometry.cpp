/*
 * Builds the vertices of the circle, ring and arc, each centred on the origin and placed by moving
 * the transform to (x, y). Init fills in missing options and calls the virtual set, so a ring's
 * init reaches the ring's set. Both set methods append rim points from walk_rim: the circle as a
 * fan of triangles round the centre, the ring as pairs of line ends. The arc runs the ring's init,
 * then takes off the closing pair. Each class builds its type table once, chained to its parent's.
 */
#include "renderer/geometry/CircleGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "renderer/core/RenderConstants.h"
#include "renderer/geometry/ArcGeometry.h"
#include "renderer/geometry/RingGeometry.h"
#include "renderer/geometry/ShapeOptions.h"
#include "renderer/geometry/ShapeTables.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Number.h"

namespace calvane::geometry {

// Example: radius 100 with no smooth gives sqrt(100) * 5 = 50 segments.
int32_t segments_for_smooth_circle(double radius, std::optional<double> smooth) {
  return rt::to_int32_nan_min(std::sqrt(radius) * smooth.value_or(5));
}

template <typename F>
void CircleGeometry::walk_rim(double rx, double ry, double start, double theta, int64_t count,
                              F&& at) {
  const double t = std::tan(theta), c = std::cos(theta);
  // A zero vertical radius flattens the ellipse onto its horizontal axis.
  double ratio = ry == 0 ? std::numeric_limits<double>::infinity() : rx / ry;
  // A zero rx makes the ratio 0, and the points, all 0 at radius 0, would give 0 / 0 = NaN; with
  // the tiny ratio they stay 0.
  if (ratio == 0) ratio = 1e-9;
  // The walk runs on a circle of radius rx, and dividing y by rx / ry at each output turns it into
  // the ellipse's rim.
  double px = std::cos(start) * rx, py = std::sin(start) * rx;
  for (int64_t i = 0; i < count; ++i) {
    at(static_cast<int32_t>(i), Vector::create(px, py / ratio));
    // This rotates by theta without a sine per point: (x - y tan) cos = x cos - y sin, and (y + x
    // tan) cos = y cos + x sin.
    const double nx = (px - py * t) * c;
    py = (py + px * t) * c;
    px = nx;
  }
}

void CircleGeometry::move_to(double x, double y) {
  transform->set_pos(Vector::create(x, y));
}

void CircleGeometry::init(const rt::RecordPtr& o) {
  Geometry::init(o);
  // Without options the base is set up but no vertices are made.
  if (!o) return;
  double rx = 32, ry = 32;
  // The defaults are written into the caller's record, which ends up holding the angles and step
  // count used.
  if (!o->has("end_angle")) o->set("end_angle", rt::Value(360));
  if (!o->has("start_angle")) o->set("start_angle", rt::Value(0));
  // r sets both radii, and rx and ry, read after it, override either one.
  if (auto r = options::maybe(o, "r")) rx = ry = *r;
  if (auto r = options::maybe(o, "rx")) rx = *r;
  if (auto r = options::maybe(o, "ry")) ry = *r;
  if (!o->has("steps"))
    o->set("steps",
           rt::Value(segments_for_smooth_circle(std::max(rx, ry), options::maybe(o, "smooth"))));
  set(options::number(o, "x"), options::number(o, "y"), rx, ry,
      rt::Convert<int>::from(o->get("steps")), options::number(o, "start_angle"),
      options::number(o, "end_angle"));
  if (auto v = options::flag(o, "visible")) set_visible(*v);
}

void CircleGeometry::set(double x, double y, double rx, double ry, int32_t steps,
                         double start_angle, double end_angle) {
  if (dropped) return;
  set_primitive_type(PrimitiveType::triangles);
  // Both angles are shifted back a quarter turn, so 0 degrees starts at about (0, -ry).
  const double start = start_angle * degrees_to_radians - std::numbers::pi / 2;
  const double end = end_angle * degrees_to_radians - std::numbers::pi / 2;
  const double range = end - start;
  // No step count, or a negative one, still gives the one rim point of a closed fan.
  const double share = std::ceil(std::abs(range) / (2 * std::numbers::pi) * steps);
  // The share covers the swept part of a full turn: steps 20 over 90 degrees gives ceil(0.25 * 20)
  // = 5. A NaN share also fails the test and gives 0 segments.
  const int32_t segments = share > 0 ? rt::to_int32_nan_min(share) : 0;
  VectorPtr last;
  walk_rim(rx, ry, start, segments > 0 ? range / segments : 0, int64_t{segments} + 1,
           [&](int32_t i, const VectorPtr& p) {
             // Each group of three makes a triangle: (centre, p0, p1), then (centre, p1, p2) and
             // so on.
             if (i > 0) add(Vertex::create(p, color));
             add(Vertex::create(Vector::create(0, 0), color));
             add(Vertex::create(p, color));
             last = p;
           });
  // The repeated last point closes a degenerate (centre, pn, pn) triangle, so the count is 3 *
  // (segments + 1).
  add(Vertex::create(last, color));
  move_to(x, y);
}

void RingGeometry::init(const rt::RecordPtr& o) {
  CircleGeometry::init(o);
  set_primitive_type(PrimitiveType::lines);
}

void RingGeometry::set(double x, double y, double rx, double ry, int32_t steps, double start_angle,
                       double end_angle) {
  if (dropped) return;
  set_primitive_type(PrimitiveType::lines);
  // Unlike the circle, the ring starts at the angle itself, with no quarter-turn shift.
  const double start = start_angle * degrees_to_radians;
  const double range = end_angle * degrees_to_radians - start;
  VectorPtr first;
  // Each point after the first is added twice, ending one line and starting the next. Example:
  // steps 4 gives p0 p1, p1 p2, p2 p3, then p3 p0 through the final vertex.
  walk_rim(rx, ry, start, steps > 0 ? range / steps : 0, steps, [&](int32_t i, const VectorPtr& p) {
    add(Vertex::create(p, color));
    if (i > 0)
      add(Vertex::create(Vector::create(p->x, p->y, p->z, p->w), color));
    else
      first = p;
  });
  // With zero or negative steps nothing is added and first stays null.
  if (first) add(Vertex::create(first, color));
  move_to(x, y);
}

void ArcGeometry::init(const rt::RecordPtr& o) {
  RingGeometry::init(o);
  // These two are the ring's closing line, from the last point back to the first. A ring with
  // fewer vertices loses what it has.
  for (int i = 0; i < 2 && !vertices.empty(); ++i) vertices.pop_back();
  set_primitive_type(PrimitiveType::lines);
}

// Each class answers with its own static table.
const rt::TypeInfo& CircleGeometry::type_info() const {
  return info();
}
const rt::TypeInfo& RingGeometry::type_info() const {
  return info();
}
const rt::TypeInfo& ArcGeometry::type_info() const {
  return info();
}

const rt::TypeInfo& CircleGeometry::info() {
  static const rt::TypeInfo table =
      tables::shape<CircleGeometry>("calvane.geometry.CircleGeometry")
          .method("set",
                  [](CircleGeometry& g, const rt::Args& a) {
                    auto n = [&a](size_t i, double def) {
                      return rt::arg(a, i).is_null() ? def : rt::arg(a, i).to_number();
                    };
                    // In a script call, missing positions and radii default to 0, the start angle
                    // to 0 and the end angle to 360.
                    g.set(n(0, 0), n(1, 0), n(2, 0), n(3, 0), rt::Convert<int>::from(rt::arg(a, 4)),
                          n(5, 0), n(6, 360));
                  })
          .build();
  return table;
}

const rt::TypeInfo& RingGeometry::info() {
  static const rt::TypeInfo table =
      tables::shape<RingGeometry>("calvane.geometry.RingGeometry", &CircleGeometry::info()).build();
  return table;
}

const rt::TypeInfo& ArcGeometry::info() {
  static const rt::TypeInfo table =
      tables::shape<ArcGeometry>("calvane.geometry.ArcGeometry", &RingGeometry::info()).build();
  return table;
}

}  // namespace calvane::geometry
