/*
 * Keeps a shared list of child geometry. While a child is listed, its transform is parented to the
 * composite's transform, and it is unparented when removed or cleared. Setters, translate and drop
 * are passed to each child, and the setters then store the value only in the composite's own
 * fields. The composite draws nothing itself: add_to_batcher hands the children to a batcher one
 * at a time. The type table exposes the list and these operations to scripts.
 */
#include "renderer/geometry/CompositeGeometry.h"

#include <algorithm>

#include "renderer/core/Batcher.h"
#include "renderer/core/Shader.h"
#include "renderer/core/Texture.h"
#include "renderer/math/ByName.h"
#include "renderer/math/Color.h"
#include "renderer/math/Rectangle.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"

namespace calvane::geometry {

namespace {
// The children's transforms follow this transform, or none.
void adopt(const GeometryPtr& child, const TransformPtr& parent) {
  // A null child, or one whose transform is gone after a drop, is skipped.
  if (child && child->transform) child->transform->set_parent(parent);
}

// Writes each child as Geometry(id) and each null entry as null, comma separated.
std::string list_text(const std::vector<GeometryPtr>& list) {
  std::string out = "[";
  for (size_t i = 0; i < list.size(); ++i) {
    if (i) out += ",";
    out += list[i] ? "Geometry(" + list[i]->id + ")" : "null";
  }
  return out + "]";
}
}  // namespace

void CompositeGeometry::clear() {
  // The vector is emptied in place, so any other holder of the same list also sees it empty.
  for (const GeometryPtr& child : *geometry) adopt(child, nullptr);
  geometry->clear();
}

void CompositeGeometry::replace(std::shared_ptr<std::vector<GeometryPtr>> list) {
  clear();
  // The list is kept, not copied, so later adds and removes change the caller's vector. A null
  // list becomes a new empty one, so geometry is never null.
  geometry = list ? std::move(list) : std::make_shared<std::vector<GeometryPtr>>();
  for (const GeometryPtr& child : *geometry) adopt(child, transform);
}

bool CompositeGeometry::has_geometry(const GeometryPtr& g) const {
  // Compares pointers, so a null argument matches a null entry.
  return std::find(geometry->begin(), geometry->end(), g) != geometry->end();
}

void CompositeGeometry::add_geometry(const GeometryPtr& g) {
  // There is no duplicate check, so adding the same child twice lists it twice.
  if (!g) return;
  adopt(g, transform);
  geometry->push_back(g);
}

void CompositeGeometry::remove_geometry(const GeometryPtr& g) {
  // Only the first matching entry is removed. An absent child leaves the list and transforms as
  // they are.
  auto it = std::find(geometry->begin(), geometry->end(), g);
  if (it == geometry->end()) return;
  geometry->erase(it);
  adopt(g, nullptr);
}

void CompositeGeometry::add_to_batcher(Batcher& batcher) {
  // Walks a copy, so a change to the list during the adds does not disturb the loop. The composite
  // itself is never added.
  auto children = *geometry;
  for (const GeometryPtr& child : children)
    if (child) batcher.add(child);
}

void CompositeGeometry::drop(bool remove) {
  // The base drop runs first, taking the composite out of its batchers and destroying its
  // transform. Then each child in a copy of the list is dropped with the same flag.
  Geometry::drop(remove);
  auto children = *geometry;
  for (const GeometryPtr& child : children)
    if (child) child->drop(remove);
  // A new empty list replaces the old one without clearing it, so another holder of the old vector
  // keeps its entries.
  geometry = std::make_shared<std::vector<GeometryPtr>>();
}

void CompositeGeometry::translate(const Vector& offset) {
  // Moves each child's position, not the composite's own transform.
  for (const GeometryPtr& child : *geometry)
    if (child) child->translate(offset);
}

namespace {
// Forwards a setter to every child in order, then stores the value in the composite's own
// field without the base setter's re-keying.
template <typename T, typename F>
T forward(const std::vector<GeometryPtr>& children, F setter, T& own, T value) {
  for (const GeometryPtr& child : children)
    if (child) ((*child).*setter)(value);
  // Stored directly, because the base setter would compare with the state and mark a pending
  // change for refresh. Example: set_depth(3) sets every child's depth, and depth becomes 3 while
  // state->depth stays unchanged.
  own = value;
  return value;
}
}  // namespace

bool CompositeGeometry::set_locked(bool v) {
  return forward(*geometry, &Geometry::set_locked, locked, v);
}
bool CompositeGeometry::set_dirty(bool v) {
  return forward(*geometry, &Geometry::set_dirty, dirty, v);
}
bool CompositeGeometry::set_visible(bool v) {
  return forward(*geometry, &Geometry::set_visible, visible, v);
}
int32_t CompositeGeometry::set_primitive_type(int32_t v) {
  return forward(*geometry, &Geometry::set_primitive_type, primitive_type, v);
}
int32_t CompositeGeometry::set_group(int32_t v) {
  return forward(*geometry, &Geometry::set_group, group, v);
}
double CompositeGeometry::set_depth(double v) {
  return forward(*geometry, &Geometry::set_depth, depth, v);
}
TexturePtr CompositeGeometry::set_texture(TexturePtr v) {
  return forward(*geometry, &Geometry::set_texture, texture, v);
}
ShaderPtr CompositeGeometry::set_shader(ShaderPtr v) {
  return forward(*geometry, &Geometry::set_shader, shader, v);
}
ColorPtr CompositeGeometry::set_color(ColorPtr c) {
  return forward(*geometry, &Geometry::set_color, color, c);
}
RectanglePtr CompositeGeometry::set_clip_rect(RectanglePtr r) {
  // The composite keeps no clip rectangle field of its own; its state holds the rectangle.
  for (const GeometryPtr& child : *geometry)
    if (child) child->set_clip_rect(r);
  // set_clip is not called, so state->clip keeps its value.
  state->clip_rect = r;
  return r;
}

std::string CompositeGeometry::toString() const {
  std::string list = list_text(*geometry);
  // The same list text appears on both sides, for example "CompositeGeometry [Geometry(a),null] :
  // [Geometry(a),null]".
  return "CompositeGeometry " + list + " : " + list;
}

namespace {
using namespace byname;
using rt::Args;
using rt::Value;
using CG = CompositeGeometry;

std::shared_ptr<std::vector<GeometryPtr>> geometry_list(const Value& v) {
  auto list = std::make_shared<std::vector<GeometryPtr>>();
  // A value that is not an array gives an empty list. Items that are not geometry become null
  // entries, which the walks over children skip.
  if (v.is_array())
    for (const Value& item : *v.as_array()) list->push_back(item.object_as<Geometry>());
  return list;
}

rt::TypeInfo build_info() {
  rt::TypeBuilder<CG> b("calvane.geometry.CompositeGeometry", &Geometry::info());
  b.factory([](const Args& a) {
    Value o = rt::arg(a, 0);
    // A first argument that is not a record makes a composite with no options.
    return CG::create(o.is_record() ? o.as_record() : nullptr);
  });
  b.field("geometry", [](CG& c) {
    rt::Array list;
    // Each read builds a new array, so changing it does not change the children; add_geometry,
    // remove_geometry and replace do.
    for (auto& g : *c.geometry) list.push_back(Value(g));
    return Value::array(std::move(list));
  });
  b.method("clear", [](CG& c, const Args&) { c.clear(); })
      .method("replace", [](CG& c, const Args& a) { c.replace(geometry_list(rt::arg(a, 0))); })
      .method("has_geometry",
              [](CG& c, const Args& a) {
                return Value(c.has_geometry(rt::arg(a, 0).object_as<Geometry>()));
              })
      .method("add_geometry",
              [](CG& c, const Args& a) { c.add_geometry(rt::arg(a, 0).object_as<Geometry>()); })
      .method("remove_geometry",
              [](CG& c, const Args& a) { c.remove_geometry(rt::arg(a, 0).object_as<Geometry>()); })
      .method("add_to_batcher",
              [](CG& c, const Args& a) {
                c.add_to_batcher(need<Batcher>(a, 0, "add_to_batcher: no batcher"));
              })
      .method("toString", [](CG& c, const Args&) { return Value(c.toString()); });
  return b.build();
}
}  // namespace

const rt::TypeInfo& CompositeGeometry::info() {
  // Built on the first call and kept from then on.
  static const rt::TypeInfo table = build_info();
  return table;
}
const rt::TypeInfo& CompositeGeometry::type_info() const { return info(); }

}  // namespace calvane::geometry
