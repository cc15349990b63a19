/*
 * Holds many independent quads in one triangle geometry, keyed by ids from the unique-id sequence.
 * quad_add builds six vertices at absolute positions and puts them in the vertex list only while
 * the quad is visible. Later calls look the quad up through find and either edit its vertices in
 * place or move them in and out of the list, marking the geometry dirty. Each quad's unflipped
 * texture rectangle is kept in _uv_cache so that a change of flip can re-map it without being
 * given the rectangle again.
 */
#include "renderer/geometry/QuadPackGeometry.h"

#include <algorithm>

#include "renderer/core/RenderConstants.h"
#include "renderer/core/Texture.h"
#include "renderer/geometry/QuadCorners.h"
#include "renderer/geometry/ShapeOptions.h"
#include "renderer/geometry/ShapeTables.h"
#include "renderer/math/Color.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "runtime/UniqueId.h"

namespace calvane::geometry {

void QuadPackGeometry::init(const rt::RecordPtr& o) {
  Geometry::init(o);
  // Every quad is two triangles, so the whole pack draws as triangles.
  set_primitive_type(PrimitiveType::triangles);
  quads.clear();
}

// The pointer is owned by the quads map and stays valid only until that id is removed.
PackedQuad* QuadPackGeometry::find(int32_t id) {
  if (dropped) return nullptr;
  auto it = quads.find(id);
  return it == quads.end() ? nullptr : it->second.get();
}

int32_t QuadPackGeometry::quad_add(const rt::RecordPtr& o) {
  if (dropped || !o) return -1;
  // Missing keys are written back into the caller's record: visible becomes true, and flipx and
  // flipy become false.
  for (const char* key : {"visible", "flipx", "flipy"})
    if (!o->has(key)) o->set(key, rt::Value(key == std::string("visible")));
  // Ids come from the program's unique-id sequence, so two quads never share one.
  const auto id = static_cast<int32_t>(rt::UniqueId::next_value() & 0x7fffffff);
  auto quad = std::make_shared<PackedQuad>();
  quad->uid = id;
  quad->verts =
      QuadCorners::make(options::number(o, "x"), options::number(o, "y"), options::number(o, "w"),
                        options::number(o, "h"), options::object<Color>(o, "color"));
  quad->flipx = o->get("flipx").to_flag();
  quad->flipy = o->get("flipy").to_flag();
  quad->visible = o->get("visible").to_flag();
  // The cache starts as the whole texture, (0, 0, 1, 1), until a uv is given.
  quad->_uv_cache = Rectangle::create(0, 0, 1, 1);
  // A quad added hidden stays out of the vertex list until it is shown.
  if (quad->visible)
    for (const VertexPtr& v : quad->verts) add(v);
  // The quad must be in the map before quad_uv runs, because quad_uv_space finds it by id.
  quads[id] = quad;
  // The uv option is in texture pixels and converts through the texture's size, so without a
  // texture it is ignored.
  if (auto uv = options::object<Rectangle>(o, "uv")) quad_uv(id, *uv);
  set_dirty(true);
  return id;
}

void QuadPackGeometry::quad_remove(int32_t id) {
  PackedQuad* q = find(id);
  if (!q) return;
  // Removing a hidden quad's vertices is still attempted, even though they are not in the list.
  for (const VertexPtr& v : q->verts) remove(v);
  quads.erase(id);
  set_dirty(true);
}

void QuadPackGeometry::clear() {
  std::vector<int32_t> ids;
  // Ids are copied first because quad_remove erases from the map being walked.
  for (const auto& [id, quad] : quads) ids.push_back(id);
  for (int32_t id : ids) quad_remove(id);
}

void QuadPackGeometry::quad_visible(int32_t id, bool show) {
  PackedQuad* q = find(id);
  if (!q) return;
  // Both guards keep a quad's vertices from being added twice or removed when they are already
  // absent.
  if (show && !q->visible) {
    q->visible = true;
    for (const VertexPtr& v : q->verts) add(v);
  } else if (!show && q->visible) {
    q->visible = false;
    for (const VertexPtr& v : q->verts) remove(v);
  }
  set_dirty(true);
}

void QuadPackGeometry::quad_resize(int32_t id, const Rectangle& r) {
  PackedQuad* q = find(id);
  if (!q) return;
  // Unlike quad_pos, this gives each vertex a new position vector instead of moving the existing
  // one.
  for (size_t i = 0; i < QuadCorners::count; ++i)
    q->verts[i]->pos =
        Vector::create(r.x + QuadCorners::across[i] * r.w, r.y + QuadCorners::down[i] * r.h);
  set_dirty(true);
}

void QuadPackGeometry::quad_pos(int32_t id, const Vector& pos) {
  PackedQuad* q = find(id);
  if (!q) return;
  // The offset is measured from corner 0, the top left; with corner 0 at (10, 20) and pos (15,
  // 20), every vertex moves 5 to the right.
  const double dx = pos.x - q->verts[0]->pos->x, dy = pos.y - q->verts[0]->pos->y;
  for (const VertexPtr& v : q->verts) {
    v->pos->set_x(v->pos->x + dx);
    v->pos->set_y(v->pos->y + dy);
  }
  set_dirty(true);
}

void QuadPackGeometry::quad_color(int32_t id, const ColorPtr& color) {
  // A null colour, which includes a non-Color script argument, changes nothing.
  if (!color) return;
  if (PackedQuad* q = find(id))
    for (const VertexPtr& v : q->verts) v->color = color;
}

void QuadPackGeometry::quad_alpha(int32_t id, double alpha) {
  if (PackedQuad* q = find(id))
    for (const VertexPtr& v : q->verts)
      if (v->color) v->color->a = alpha;
}

void QuadPackGeometry::quad_uv_space(int32_t id, const Rectangle& rect) {
  PackedQuad* q = find(id);
  if (!q) return;
  // The rectangle is stored unflipped, so the flips apply only when mapping.
  q->_uv_cache->set(rect.x, rect.y, rect.w, rect.h);
  QuadCorners::map_space(q->verts, 0, *q->_uv_cache, q->flipx, q->flipy);
  set_dirty(true);
}

void QuadPackGeometry::quad_uv(int32_t id, const Rectangle& rect) {
  const TexturePtr tex = get_texture();
  if (!tex) return;
  quad_uv_space(id, *QuadCorners::to_space(rect, tex->width_actual, tex->height_actual));
}

void QuadPackGeometry::quad_flipx(int32_t id, bool value) {
  if (PackedQuad* q = find(id)) {
    q->flipx = value;
    // The stored rectangle is re-mapped with the new flip.
    quad_uv_space(id, *q->_uv_cache);
  }
}

void QuadPackGeometry::quad_flipy(int32_t id, bool value) {
  if (PackedQuad* q = find(id)) {
    q->flipy = value;
    quad_uv_space(id, *q->_uv_cache);
  }
}

const rt::TypeInfo& PackedQuad::type_info() const {
  return info();
}

const rt::TypeInfo& PackedQuad::info() {
  static const rt::TypeInfo table =
      rt::TypeBuilder<PackedQuad>("calvane.geometry.PackedQuad")
          .field("uid", &PackedQuad::uid, false)
          .field("verts",
                 [](PackedQuad& q) {
                   rt::Array out;
                   for (const VertexPtr& v : q.verts) out.push_back(rt::Value(v));
                   return rt::Value::array(std::move(out));
                 })
          .field("flipx", &PackedQuad::flipx)
          .field("flipy", &PackedQuad::flipy)
          .field("visible", &PackedQuad::visible)
          .field("_uv_cache", [](PackedQuad& q) { return rt::Value(q._uv_cache); })
          .build();
  return table;
}

const rt::TypeInfo& QuadPackGeometry::type_info() const {
  return info();
}

const rt::TypeInfo& QuadPackGeometry::info() {
  using Q = QuadPackGeometry;
  // The id is argument 0 and an int; the rect helper requires a Rectangle at argument 1 and raises
  // an Error naming the operation.
  auto id = [](const rt::Args& a) { return rt::Convert<int>::from(rt::arg(a, 0)); };
  auto rect = [](const rt::Args& a, const char* op) -> const Rectangle& {
    return tables::need<Rectangle>(a, 1, op);
  };
  static const rt::TypeInfo table =
      tables::shape<Q>("calvane.geometry.QuadPackGeometry")
          .field("quads",
                 [](Q& g) {
                   auto map = std::make_shared<rt::Record>();
                   // Scripts see the quads as a record keyed by each id's decimal text.
                   for (const auto& [k, q] : g.quads) map->set(std::to_string(k), rt::Value(q));
                   return rt::Value(map);
                 })
          .method("clear", [](Q& g, const rt::Args&) { g.clear(); })
          .method("quad_add",
                  [](Q& g, const rt::Args& a) {
                    return rt::Value(g.quad_add(rt::Convert<rt::RecordPtr>::from(rt::arg(a, 0))));
                  })
          .method("quad_remove", [id](Q& g, const rt::Args& a) { g.quad_remove(id(a)); })
          .method("quad_visible",
                  [id](Q& g, const rt::Args& a) { g.quad_visible(id(a), rt::arg(a, 1).to_flag()); })
          .method(
              "quad_resize",
              [id, rect](Q& g, const rt::Args& a) { g.quad_resize(id(a), rect(a, "quad_resize")); })
          .method("quad_pos",
                  [id](Q& g, const rt::Args& a) {
                    g.quad_pos(id(a), tables::need<Vector>(a, 1, "quad_pos"));
                  })
          .method("quad_color",
                  [id](Q& g, const rt::Args& a) {
                    g.quad_color(id(a), rt::arg(a, 1).object_as<Color>());
                  })
          .method("quad_alpha",
                  [id](Q& g, const rt::Args& a) { g.quad_alpha(id(a), rt::arg(a, 1).to_number()); })
          .method("quad_uv_space",
                  [id, rect](Q& g, const rt::Args& a) {
                    g.quad_uv_space(id(a), rect(a, "quad_uv_space"));
                  })
          .method("quad_uv",
                  [id, rect](Q& g, const rt::Args& a) { g.quad_uv(id(a), rect(a, "quad_uv")); })
          .method("quad_flipx",
                  [id](Q& g, const rt::Args& a) { g.quad_flipx(id(a), rt::arg(a, 1).to_flag()); })
          .method("quad_flipy",
                  [id](Q& g, const rt::Args& a) { g.quad_flipy(id(a), rt::arg(a, 1).to_flag()); })
          .build();
  return table;
}

}  // namespace calvane::geometry
