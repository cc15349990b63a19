/*
 * Holds the shared body of the six-vertex textured shapes: construction from options, replacing
 * the vertices, and mapping a texture rectangle onto the corners. Each mapping is stored in
 * _uv_cache in normalised space, so the flip setters can reapply it once the shape is set. uv
 * converts a pixel rectangle into that space using the texture's actual size, then hands it to
 * uv_space. The reflection table exposes the flags and the cache as fields, and the flips as
 * properties that run the setters.
 */
#include "renderer/geometry/UVMappedGeometry.h"

#include "renderer/core/RenderConstants.h"
#include "renderer/core/Texture.h"
#include "renderer/geometry/QuadCorners.h"
#include "renderer/geometry/ShapeOptions.h"
#include "renderer/geometry/ShapeTables.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"

namespace calvane::geometry {

void UVMappedGeometry::init_mapped(const rt::RecordPtr& o, const std::function<void()>& build) {
  Geometry::init(o);
  // Without options the shape is left unbuilt: no flips, no cache and no build call.
  if (!o) return;
  // While is_set is false the flip setters only store the flag, and the mapping made later during
  // build reads it.
  if (auto v = options::flag(o, "flipx")) set_flipx(*v);
  if (auto v = options::flag(o, "flipy")) set_flipy(*v);
  // The cache starts as the whole texture, 0,0 to 1,1.
  _uv_cache = Rectangle::create(0, 0, 1, 1);
  build();
  // visible and immediate are read after build, so a build that calls rebuild, which clears
  // immediate, does not undo them.
  if (auto v = options::flag(o, "visible")) set_visible(*v);
  if (auto v = options::flag(o, "immediate")) immediate = *v;
}

void UVMappedGeometry::rebuild(const std::vector<VertexPtr>& verts, VectorPtr pos) {
  vertices.clear();
  for (const VertexPtr& v : verts) add(v);
  set_primitive_type(PrimitiveType::triangles);
  immediate = false;
  transform->set_pos(std::move(pos));
  // is_set is raised before mapping so later flips reapply the cache; the mapping then covers the
  // whole texture and overwrites any earlier cached rectangle.
  is_set = true;
  uv_space(*Rectangle::create(0, 0, 1, 1));
}

void UVMappedGeometry::uv_space(const Rectangle& rect) {
  // A dropped geometry ignores mappings and keeps its cache unchanged.
  if (dropped) return;
  // Needed for a shape built without options, where init_mapped never made the cache.
  if (!_uv_cache) _uv_cache = Rectangle::create(0, 0, 1, 1);
  // The four values are read before set writes any of them, so rect may be the cache itself, as
  // the flip setters pass it.
  _uv_cache->set(rect.x, rect.y, rect.w, rect.h);
  // A shape that was never set has no corners to map; the cache keeps the mapping.
  if (vertices.size() >= QuadCorners::count)
    QuadCorners::map_space(vertices, 0, *_uv_cache, flipx, flipy);
  // Marked dirty even when there were too few corners to map.
  set_dirty(true);
}

void UVMappedGeometry::uv(const Rectangle& rect) {
  const TexturePtr tex = get_texture();
  // With no texture the call does nothing and the cache keeps its old mapping.
  if (!tex) return;
  uv_space(*QuadCorners::to_space(rect, tex->width_actual, tex->height_actual));
}

bool UVMappedGeometry::set_flipx(bool value) {
  flipx = value;
  // Once the shape is set, the cached mapping is reapplied so the corners mirror at once.
  if (is_set) uv_space(*_uv_cache);
  return flipx;
}

bool UVMappedGeometry::set_flipy(bool value) {
  flipy = value;
  if (is_set) uv_space(*_uv_cache);
  return flipy;
}

const rt::TypeInfo& UVMappedGeometry::type_info() const {
  return info();
}

const rt::TypeInfo& UVMappedGeometry::info() {
  using U = UVMappedGeometry;
  // Builds on Geometry's table; flipx and flipy appear both as raw fields, which skip the
  // remapping, and as properties, which run the setters.
  static const rt::TypeInfo table =
      rt::TypeBuilder<U>("calvane.geometry.UVMappedGeometry", &Geometry::info())
          .field("flipx", &U::flipx)
          .field("flipy", &U::flipy)
          .field(
              "_uv_cache", [](U& s) { return rt::Value(s._uv_cache); },
              [](U& s, const rt::Value& v) {
                // When object_as yields no rectangle the cache keeps its old value.
                if (auto r = v.object_as<Rectangle>()) s._uv_cache = r;
              })
          .field("is_set", &U::is_set)
          .property("flipx", tables::Get<U>([](U& s) { return rt::Value(s.flipx); }),
                    tables::Put<U>([](U& s, const rt::Value& v) { s.set_flipx(v.to_flag()); }))
          .property("flipy", tables::Get<U>([](U& s) { return rt::Value(s.flipy); }),
                    tables::Put<U>([](U& s, const rt::Value& v) { s.set_flipy(v.to_flag()); }))
          .method("uv", [](U& s, const rt::Args& a) { s.uv(tables::need<Rectangle>(a, 0, "uv")); })
          .method("uv_space",
                  [](U& s, const rt::Args& a) {
                    s.uv_space(tables::need<Rectangle>(a, 0, "uv_space"));
                  })
          .method("set_flipx",
                  [](U& s, const rt::Args& a) {
                    return rt::Value(s.set_flipx(rt::arg(a, 0).to_flag()));
                  })
          .method("set_flipy",
                  [](U& s, const rt::Args& a) {
                    return rt::Value(s.set_flipy(rt::arg(a, 0).to_flag()));
                  })
          .build();
  return table;
}

}  // namespace calvane::geometry
