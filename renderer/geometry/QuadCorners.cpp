/*
 * Builds, moves and texture-maps the six-vertex corner sets of rectangles, using the corner tables
 * in the header as the only layout. make creates new vertices, place and map rewrite existing ones
 * in place starting at index first, and map_space and to_space turn a texture rectangle into the
 * four edges that map writes.
 */
#include "renderer/geometry/QuadCorners.h"

#include <utility>

#include "renderer/math/Color.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"

namespace calvane::geometry::QuadCorners {

// Each corner is the top left plus its unit offsets scaled by the size; for (10, 20, 4, 2), corner
// 2 (across 1, down 1) lands at (14, 22).
std::vector<VertexPtr> make(double x, double y, double w, double h, const ColorPtr& color) {
  std::vector<VertexPtr> out;
  out.reserve(count);
  for (size_t i = 0; i < count; ++i)
    out.push_back(Vertex::create(Vector::create(x + across[i] * w, y + down[i] * h), color));
  return out;
}

// The caller must supply at least first + 6 vertices, because indexes are not checked.
void place(const std::vector<VertexPtr>& verts, size_t first, double x, double y, double w,
           double h) {
  for (size_t i = 0; i < count; ++i)
    verts[first + i]->pos->set_xy(x + across[i] * w, y + down[i] * h);
}

void map(const std::vector<VertexPtr>& verts, size_t first, double left, double top, double right,
         double bottom) {
  for (size_t i = 0; i < count; ++i)
    verts[first + i]->uv->uv0->set_uv(across[i] ? right : left, down[i] ? bottom : top);
}

void map_space(const std::vector<VertexPtr>& verts, size_t first, const Rectangle& r, bool flipx,
               bool flipy) {
  double left = r.x, right = r.x + r.w, top = r.y, bottom = r.y + r.h;
  // Swapping the edges mirrors the mapping, so with flipx the corners on the right read the
  // rectangle's left edge.
  if (flipx) std::swap(left, right);
  if (flipy) std::swap(top, bottom);
  map(verts, first, left, top, right, bottom);
}

// For example, pixels (32, 0, 16, 16) on a 128 by 64 texture give (0.25, 0, 0.125, 0.25).
RectanglePtr to_space(const Rectangle& pixels, double width_actual, double height_actual) {
  return Rectangle::create(pixels.x / width_actual, pixels.y / height_actual,
                           pixels.w / width_actual, pixels.h / height_actual);
}

}  // namespace calvane::geometry::QuadCorners
