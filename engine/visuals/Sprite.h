#pragma once
// The engine's picture: a visual whose geometry is a textured quad showing the whole texture or
// a rectangle of it (`uv`, in texture pixels), centred on the entity's position unless told
// otherwise, optionally mirrored, with a precise and an axis-aligned hit test.
//
// Made like every entity, `Entity::create<Sprite>(options)`; the record is required. Options
// besides the visual's: `centered` (true), `flipx`, `flipy` (false), `uv` (the whole texture).
// `size` and `uv` are live: changing a component in place resizes or remaps the quad at once.
#include <memory>

#include "engine/visuals/Visual.h"
#include "renderer/geometry/QuadGeometry.h"

namespace vesk {

class Sprite;
using SpritePtr = std::shared_ptr<Sprite>;

class Sprite : public Visual {
 public:
  Sprite() = default;

  bool centered = true;
  bool flipx = false;
  bool flipy = false;
  calvane::RectanglePtr uv;
  // The geometry when it is a quad, else null.
  calvane::geometry::QuadGeometryPtr geometry_quad;

  // Raises std::invalid_argument "Sprite needs not-null options at the moment" without a
  // record, before anything is built.
  void construct(const rt::RecordPtr& options) override;

  // World space: the quad as the geometry's world transform places it (position, origin,
  // rotation, scale and parents all count). False without geometry.
  virtual bool point_inside(const calvane::Vector& point);
  // The entity's local position and scale and the size only; edges are inside.
  virtual bool point_inside_AABB(const calvane::Vector& point);
  // Raises std::invalid_argument for a null rectangle.
  virtual calvane::RectanglePtr set_uv(const calvane::RectanglePtr& value);
  virtual bool set_flipy(bool value);
  virtual bool set_flipx(bool value);
  virtual bool set_centered(bool value);
  // The listener on the four components of `uv`.
  virtual void _uv_change(double ignored);

  void init() override;
  void ondestroy() override;
  void on_geometry_created() override;
  calvane::geometry::GeometryPtr set_geometry(const calvane::geometry::GeometryPtr& g) override;
  calvane::VectorPtr set_size(const calvane::VectorPtr& value) override;

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& type_table();
};

}  // namespace vesk
