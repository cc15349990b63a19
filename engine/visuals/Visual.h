#pragma once
// The drawable entity: an entity that owns one geometry and keeps that geometry's drawing state
// (size, colour, texture, shader, depth, group, visibility, lock, clip rectangle, rotation about
// z) as its own properties. Sprites, texts and nine-slice panels derive from it.
//
// Made like every entity, `Entity::create<Visual>(options)`; the record is required. Unless the
// record says otherwise a textured quad of the visual's size is built at the end of
// `construct` and joins the renderer's default batcher. The geometry's transform is a child of
// the entity's, so it follows every move of the entity.
//
// Ownership: the visual holds its geometry (one handed in is taken over and dropped like a built
// one); texture, shader, colour and clip rectangle are shared references it never destroys.
#include <memory>

#include "engine/scene/Entity.h"
#include "renderer/geometry/Geometry.h"
#include "renderer/geometry/GeometryKey.h"
#include "renderer/math/Forward.h"

namespace vesk {

class Visual;
using VisualPtr = std::shared_ptr<Visual>;

class Visual : public Entity {
 public:
  Visual() = default;
  ~Visual() override;

  calvane::VectorPtr size;
  calvane::geometry::GeometryPtr geometry;
  bool locked = false;
  calvane::TexturePtr texture;
  calvane::ShaderPtr shader;
  calvane::ColorPtr color;
  bool visible = true;
  double depth = 0;
  int32_t group = 0;
  calvane::RectanglePtr clip_rect;
  double radians = 0;
  calvane::VectorPtr _rotation_euler;
  calvane::QuaternionPtr _rotation_quat;
  bool _has_custom_origin = false;
  bool _creating_geometry = false;

  // Raises std::invalid_argument "Visual needs not-null options at the moment" without a
  // record, before anything is built. Subclasses set their own fields, then call this.
  void construct(const rt::RecordPtr& options) override;

  // The batcher a visual's own geometry joins: none when `no_batcher_add` is true, else the
  // option `batcher`, else the renderer's default batcher (none without a renderer).
  static calvane::BatcherPtr default_batcher(const rt::RecordPtr& options);

  // Builds or adopts the geometry; runs once, at the end of `construct`.
  virtual void _create_geometry();
  // Runs right after a built quad is installed; subclasses finish their geometry here.
  virtual void on_geometry_created() {}

  // Each stores the value, mirrors it into the held geometry and returns what is now held.
  virtual bool set_visible(bool value);
  virtual double set_depth(double value);
  virtual int32_t set_group(int32_t value);
  virtual calvane::ColorPtr set_color(const calvane::ColorPtr& value);
  virtual calvane::TexturePtr set_texture(const calvane::TexturePtr& value);
  virtual calvane::ShaderPtr set_shader(const calvane::ShaderPtr& value);
  virtual calvane::geometry::GeometryPtr set_geometry(const calvane::geometry::GeometryPtr& value);
  virtual calvane::VectorPtr set_size(const calvane::VectorPtr& value);
  // Degrees.
  virtual double get_rotation_z() const;
  virtual double set_rotation_z(double degrees);
  virtual double set_radians(double value);
  virtual double get_radians() const {
    return radians;
  }
  virtual bool set_locked(bool value);
  virtual calvane::RectanglePtr set_clip_rect(const calvane::RectanglePtr& value);
  // The listener on the size vector's x, y and z: a change in place resizes through `set_size`.
  virtual void _size_change(double ignored);

  void init() override;
  void ondestroy() override;
  void set_rotation_from_transform(const calvane::QuaternionPtr& q) override;
  void set_parent_from_transform(const calvane::TransformPtr& t) override;

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& type_table();
};

}  // namespace vesk
