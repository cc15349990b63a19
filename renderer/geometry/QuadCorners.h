#pragma once
// The six corners of a textured rectangle as two triangles, shared by the quad, the quad pack,
// the plane and the glyph quads of text: corner i lies `across[i]` widths right and `down[i]`
// heights down of the rectangle's top left, and takes the texture's right or left edge and its
// bottom or top edge the same way.
#include <array>
#include <cstddef>
#include <vector>

#include "renderer/geometry/Vertex.h"
#include "renderer/math/Forward.h"

namespace calvane::geometry::QuadCorners {

inline constexpr size_t count = 6;
inline constexpr std::array<int, count> across = {0, 1, 1, 0, 0, 1};
inline constexpr std::array<int, count> down = {0, 0, 1, 1, 0, 1};

// Six new vertices at the corners of (x, y, w, h), each with a new position vector and `color`
// (a vertex given no colour gets its own white one).
std::vector<VertexPtr> make(double x, double y, double w, double h, const ColorPtr& color);

// Moves the position vectors of verts[first .. first + 5] in place (their listeners run).
void place(const std::vector<VertexPtr>& verts, size_t first, double x, double y, double w,
           double h);

// Writes u and v of uv0 of verts[first .. first + 5] from the texture edges.
void map(const std::vector<VertexPtr>& verts, size_t first, double left, double top, double right,
         double bottom);

// The same from a rectangle in normalised texture space, mirrored by the flips.
void map_space(const std::vector<VertexPtr>& verts, size_t first, const Rectangle& r, bool flipx,
               bool flipy);

// A rectangle in texture pixels as a new rectangle in normalised texture space.
RectanglePtr to_space(const Rectangle& pixels, double width_actual, double height_actual);

}  // namespace calvane::geometry::QuadCorners
