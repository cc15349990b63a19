/*
 * Keeps a single textured rectangle as six vertices. The vertices span from (0, 0) to (w, h), and
 * the rectangle's x and y are passed to rebuild as a separate vector. init reads the box from the
 * options inside the callback it hands to init_mapped. resize then moves the existing vertices in
 * place, and the by-name table exposes set and resize to scripts.
 */
#include "renderer/geometry/QuadGeometry.h"

#include "renderer/geometry/QuadCorners.h"
#include "renderer/geometry/ShapeOptions.h"
#include "renderer/geometry/ShapeTables.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"

namespace calvane::geometry {

void QuadGeometry::init(const rt::RecordPtr& o) {
  init_mapped(o, [&] {
    const options::Box b = options::box(o);
    set(*Rectangle::create(b.x, b.y, b.w, b.h));
  });
}

void QuadGeometry::set(const Rectangle& quad) {
  if (dropped) return;
  // Corners are built at the origin with the full size, and the position travels separately; for
  // example, (5, 5, 10, 4) gives corners between (0, 0) and (10, 4) and a position of (5, 5).
  rebuild(QuadCorners::make(0, 0, quad.w, quad.h, color), Vector::create(quad.x, quad.y));
}

void QuadGeometry::resize(const Vector& size) {
  // A quad with fewer than six vertices is left alone, because place would index past the list.
  if (dropped || vertices.size() < QuadCorners::count) return;
  // The corner stays at (0, 0); resizing to (8, 4) moves corner 2 to (8, 4).
  QuadCorners::place(vertices, 0, 0, 0, size.x, size.y);
}

const rt::TypeInfo& QuadGeometry::type_info() const {
  return info();
}

const rt::TypeInfo& QuadGeometry::info() {
  // This table sits on top of UVMappedGeometry's table, and each method raises an Error when its
  // first argument is missing or is not a Vector or Rectangle.
  static const rt::TypeInfo table =
      tables::shape<QuadGeometry>("calvane.geometry.QuadGeometry", &UVMappedGeometry::info())
          .method("resize",
                  [](QuadGeometry& q, const rt::Args& a) {
                    q.resize(tables::need<Vector>(a, 0, "QuadGeometry.resize"));
                  })
          .method("set",
                  [](QuadGeometry& q, const rt::Args& a) {
                    q.set(tables::need<Rectangle>(a, 0, "QuadGeometry.set"));
                  })
          .build();
  return table;
}

}  // namespace calvane::geometry
