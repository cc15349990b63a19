/*
 * Builds a rectangle outline as eight vertices that form four line segments, with the rectangle's
 * x and y carried by the transform's position instead of the vertices. set clears the list and
 * rebuilds it each time, and then reapplies the primitive type, immediate, visibility, colour and
 * position from the same options record. init calls set only when options are given.
 */
#include "renderer/geometry/RectangleGeometry.h"

#include "renderer/core/RenderConstants.h"
#include "renderer/geometry/ShapeOptions.h"
#include "renderer/geometry/ShapeTables.h"
#include "renderer/math/Color.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"

namespace calvane::geometry {

void RectangleGeometry::init(const rt::RecordPtr& o) {
  Geometry::init(o);
  // Without options, the geometry is left with no vertices.
  if (o) set(o);
}

void RectangleGeometry::set(const rt::RecordPtr& o) {
  if (dropped) return;
  // Rebuilding from empty lets a repeated set replace the old outline rather than add to it.
  vertices.clear();
  const options::Box b = options::box(o);
  // Corners as (across, down) units of the outline: top, right, bottom, left edges in turn.
  static constexpr int corners[8][2] = {{0, 0}, {1, 0}, {1, 0}, {1, 1},
                                        {1, 1}, {0, 1}, {0, 1}, {0, 0}};
  for (const auto& c : corners) {
    // For w 10 and h 5, the vertices are (0,0) (10,0), (10,0) (10,5), (10,5) (0,5), (0,5) (0,0).
    auto v = Vertex::create(Vector::create(c[0] * b.w, c[1] * b.h));
    // Each vertex's uv equals its unit corner, so the outline spans the whole texture.
    v->uv->uv0->set_uv(c[0], c[1]);
    add(v);
  }
  set_primitive_type(PrimitiveType::lines);
  // When not given, immediate defaults to false and visible to true, so a later set without these
  // keys resets them.
  immediate = options::flag(o, "immediate").value_or(false);
  set_visible(options::flag(o, "visible").value_or(true));
  auto c = options::object<Color>(o, "color");
  // A missing or non-Color colour becomes a new Color, replacing any earlier one.
  set_color(c ? c : Color::create());
  transform->set_pos(Vector::create(b.x, b.y));
}

const rt::TypeInfo& RectangleGeometry::type_info() const {
  return info();
}

const rt::TypeInfo& RectangleGeometry::info() {
  static const rt::TypeInfo table =
      tables::shape<RectangleGeometry>("calvane.geometry.RectangleGeometry")
          .method("set",
                  [](RectangleGeometry& r, const rt::Args& a) {
                    r.set(rt::Convert<rt::RecordPtr>::from(rt::arg(a, 0)));
                  })
          .build();
  return table;
}

}  // namespace calvane::geometry
