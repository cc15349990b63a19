/*
 * Builds a flat rectangle of two triangles in the x-z plane. init gives init_mapped a step that
 * reads x, z, w and h as the rectangle and y as the height. set makes six vertices in local
 * coordinates, coloured with the geometry's color, and passes them to rebuild with a placement
 * vector.
 */
#include "renderer/geometry/PlaneGeometry.h"

#include "renderer/geometry/ShapeOptions.h"
#include "renderer/geometry/ShapeTables.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"

namespace calvane::geometry {

void PlaneGeometry::init(const rt::RecordPtr& o) {
  init_mapped(o, [&] {
    set(*Rectangle::create(options::number(o, "x"), options::number(o, "z"),
                           options::number(o, "w"), options::number(o, "h")),
        options::number(o, "y"));
  });
}

void PlaneGeometry::set(const Rectangle& quad, double y) {
  if (dropped) return;
  const double w = quad.w, h = quad.h;
  // Two triangles share the diagonal from the origin to (w,0,h). For w=2 and h=3 the corners are
  // (0,0,0), (2,0,0), (2,0,3) and (0,0,3).
  const double made[6][3] = {{0, 0, 0}, {w, 0, 0}, {w, 0, h}, {0, 0, h}, {0, 0, 0}, {w, 0, h}};
  // The list holds them in the reverse of the order they are made in.
  std::vector<VertexPtr> verts;
  for (int i = 5; i >= 0; --i)
    verts.push_back(Vertex::create(Vector::create(made[i][0], made[i][1], made[i][2]), color));
  // The placement is (quad.x, y, quad.y): the rectangle's own y places the plane along z, and the
  // y argument is its height.
  rebuild(verts, Vector::create(quad.x, y, quad.y));
}

const rt::TypeInfo& PlaneGeometry::type_info() const {
  return info();
}

const rt::TypeInfo& PlaneGeometry::info() {
  static const rt::TypeInfo table =
      tables::shape<PlaneGeometry>("calvane.geometry.PlaneGeometry", &UVMappedGeometry::info())
          .method("set",
                  [](PlaneGeometry& p, const rt::Args& a) {
                    p.set(tables::need<Rectangle>(a, 0, "PlaneGeometry.set"),
                          rt::arg(a, 1).to_number());
                  })
          .build();
  return table;
}

}  // namespace calvane::geometry
