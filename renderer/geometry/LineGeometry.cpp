/*
 * Builds a two-vertex line. init runs the base init and then, when given options, fills in colour
 * defaults, sets p0 and p1, and rebuilds the vertices through set. set replaces the vertex list
 * with one vertex per end and marks the primitive type as lines. set_p0 and set_p1 only move
 * vertices that already exist.
 */
#include "renderer/geometry/LineGeometry.h"

#include "renderer/core/RenderConstants.h"
#include "renderer/geometry/ShapeOptions.h"
#include "renderer/geometry/ShapeTables.h"
#include "renderer/math/Color.h"
#include "renderer/math/Vector.h"

namespace calvane::geometry {

void LineGeometry::init(const rt::RecordPtr& o) {
  Geometry::init(o);
  // Without options nothing below runs: p0 and p1 stay null and set is not called here.
  if (!o) return;
  // Defaults are written into the caller's record, with color first so each end can copy it. For
  // example, color red and color1 blue give color0 red and leave color1 blue.
  if (!o->has("color")) o->set("color", rt::Value(Color::create()));
  for (const char* end : {"color0", "color1"})
    if (!o->has(end)) o->set(end, o->get("color"));
  auto p0_option = options::object<Vector>(o, "p0"), p1_option = options::object<Vector>(o, "p1");
  // A missing point becomes a new origin vector. p0 and p1 keep these points, but set reads the
  // record, where the absent point again counts as the origin.
  set_p0(p0_option ? p0_option : Vector::create(0, 0, 0, 0));
  set_p1(p1_option ? p1_option : Vector::create(0, 0, 0, 0));
  set(o);
}

void LineGeometry::set(const rt::RecordPtr& o) {
  if (dropped) return;
  vertices.clear();
  size_t end = 0;
  for (const char* point : {"p0", "p1"}) {
    auto p = options::object<Vector>(o, point);
    // The vertex gets a new vector with the point's x, y and z, so later changes to the record's
    // vector do not move it.
    auto v = Vertex::create(p ? Vector::create(p->x, p->y, p->z) : Vector::create(),
                            options::object<Color>(o, end == 0 ? "color0" : "color1"));
    // u is 0 at p0 and 1 at p1; v is 0 at both ends.
    v->uv->uv0->set_uv(end == 0 ? 0 : 1, 0);
    add(v);
    ++end;
  }
  set_primitive_type(PrimitiveType::lines);
  immediate = options::flag(o, "immediate").value_or(false);
}

VectorPtr LineGeometry::set_end(size_t index, VectorPtr point) {
  // A null point, or an end with no vertex yet, leaves the vertices as they are. The point is
  // still returned, so set_p0 and set_p1 store it either way.
  if (point && vertices.size() > index) {
    // Only x, y and z are copied into the vertex's own position object; the point itself is not
    // shared.
    const VectorPtr& pos = vertices[index]->pos;
    pos->set_x(point->x);
    pos->set_y(point->y);
    pos->set_z(point->z);
  }
  return point;
}

VectorPtr LineGeometry::set_p0(VectorPtr point) {
  return p0 = set_end(0, std::move(point));
}
VectorPtr LineGeometry::set_p1(VectorPtr point) {
  return p1 = set_end(1, std::move(point));
}

const rt::TypeInfo& LineGeometry::type_info() const {
  return info();
}

const rt::TypeInfo& LineGeometry::info() {
  using L = LineGeometry;
  static const rt::TypeInfo table =
      tables::shape<L>("calvane.geometry.LineGeometry")
          .field("p0", &L::p0)
          .field("p1", &L::p1)
          .property(
              "p0", tables::Get<L>([](L& l) { return rt::Value(l.p0); }),
              tables::Put<L>([](L& l, const rt::Value& v) { l.set_p0(v.object_as<Vector>()); }))
          .property(
              "p1", tables::Get<L>([](L& l) { return rt::Value(l.p1); }),
              tables::Put<L>([](L& l, const rt::Value& v) { l.set_p1(v.object_as<Vector>()); }))
          .method("set_p0",
                  [](L& l, const rt::Args& a) {
                    return rt::Value(l.set_p0(rt::arg(a, 0).object_as<Vector>()));
                  })
          .method("set_p1",
                  [](L& l, const rt::Args& a) {
                    return rt::Value(l.set_p1(rt::arg(a, 0).object_as<Vector>()));
                  })
          .method("set",
                  [](L& l, const rt::Args& a) {
                    // Argument 0 is converted to a record and drives a full rebuild.
                    l.set(rt::Convert<rt::RecordPtr>::from(rt::arg(a, 0)));
                  })
          .build();
  return table;
}

}  // namespace calvane::geometry
