/*
 * Drawable entity that keeps its appearance (texture, shader, color, depth, group, visibility,
 * lock, clip rectangle, size) and its rotation, and forwards each to a geometry that the batchers
 * draw. construct resets the fields, lets the entity build itself and applies the option values
 * while there is still no geometry. _create_geometry then adopts a given geometry or makes a quad
 * from the current values. set_geometry pushes color, group, depth and visibility onto any
 * geometry that was not just made from them. Rotation is held as radians together with a reused
 * Euler vector and quaternion.
 */
#include "engine/visuals/Visual.h"

#include <stdexcept>

#include "engine/core/HeldHandler.h"
#include "engine/core/Vesk.h"
#include "renderer/core/Batcher.h"
#include "renderer/core/Renderer.h"
#include "renderer/core/Shader.h"
#include "renderer/core/Texture.h"
#include "renderer/geometry/QuadGeometry.h"
#include "renderer/math/Color.h"
#include "renderer/math/Quaternion.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"

namespace vesk {

namespace {
// A rotation_z of 90 becomes 90 × 0.0174533 ≈ 1.5708 radians; get_rotation_z multiplies back by
// the other factor.
constexpr double degrees_per_radian = 57.29577951308238;
constexpr double radians_per_degree = 0.017453292519943278;
}  // namespace

Visual::~Visual() {
  // A visual let go without `destroy` takes its geometry out of the batchers, which would
  // otherwise draw it for the rest of the run.
  if (geometry && !geometry->dropped) geometry->drop();
}

calvane::BatcherPtr Visual::default_batcher(const rt::RecordPtr& options) {
  // The opt-out wins over a batcher given in the same options; null options are allowed and fall
  // through to the renderer.
  if (options && options->get("no_batcher_add").to_flag()) return nullptr;
  if (auto b = options ? options->get("batcher").object_as<calvane::Batcher>() : nullptr) return b;
  // Null when no renderer exists, just as when the visual opts out.
  return Vesk::renderer ? Vesk::renderer->batcher : nullptr;
}

void Visual::construct(const rt::RecordPtr& opts) {
  // These fields are reset before the null check, so they hold defaults even when it throws.
  radians = 0;
  depth = 0;
  _has_custom_origin = false;
  _creating_geometry = false;
  group = 0;
  visible = true;
  locked = false;
  if (!opts) throw std::invalid_argument("Visual needs not-null options at the moment");

  // set_radians and set_rotation_from_transform write into these two, so both are created before
  // Entity::construct.
  _rotation_euler = calvane::Vector::create();
  _rotation_quat = calvane::Quaternion::create();
  Entity::construct(opts);

  // The geometry is still null, so these defaults are only stored; set_geometry or the quad
  // options carry them over later.
  set_color(calvane::Color::create());
  set_size(calvane::Vector::create());

  // Only keys with non-null values override, and each setter just stores the value because no
  // geometry exists yet.
  if (auto t = opts->get("texture"); !t.is_null()) set_texture(t.object_as<calvane::Texture>());
  if (auto s = opts->get("shader"); !s.is_null()) set_shader(s.object_as<calvane::Shader>());
  if (auto c = opts->get("color"); !c.is_null()) set_color(c.object_as<calvane::Color>());
  if (auto d = opts->get("depth"); !d.is_null()) set_depth(d.to_number());
  if (auto g = opts->get("group"); !g.is_null()) set_group(rt::Convert<int>::from(g));
  if (auto v = opts->get("visible"); !v.is_null()) set_visible(v.to_flag());

  // Size is the given vector, else the texture's size, else 64 by 64; a texture 256 wide and 128
  // high gives a visual of 256 by 128.
  if (auto given = opts->get("size").object_as<calvane::Vector>())
    set_size(given);
  else if (texture)
    set_size(calvane::Vector::create(texture->width, texture->height));
  else
    set_size(calvane::Vector::create(64, 64));

  _create_geometry();
}

void Visual::_create_geometry() {
  const rt::RecordPtr& opts = options;
  // A geometry in the options is adopted as it is; set_geometry then pushes color, group, depth
  // and visibility onto it, but not texture or shader.
  if (auto given = opts->get("geometry").object_as<calvane::geometry::Geometry>()) {
    set_geometry(given);
  } else if (!opts->get("no_geometry").to_flag()) {
    // Tells set_geometry not to push values the quad already receives through its options.
    _creating_geometry = true;
    // The quad starts at 0,0 with the visual's size and carries the current texture, color and
    // shader. Depth, group and visible are read again from the options, with visible falling back
    // to the field.
    auto quad_options = rt::Record::make({
        {"id", name + ".visual"},
        {"x", 0},
        {"y", 0},
        {"w", size ? size->x : 0.0},
        {"h", size ? size->y : 0.0},
        {"scale", rt::Value(calvane::Vector::create(1, 1, 1))},
        {"texture", rt::Value(texture)},
        {"color", rt::Value(color)},
        {"shader", rt::Value(shader)},
        {"batcher", rt::Value(default_batcher(opts))},
        {"depth", opts->get("depth").is_null() ? 0.0 : opts->get("depth").to_number()},
        {"group", opts->get("group").is_null() ? 0 : rt::Convert<int>::from(opts->get("group"))},
        {"visible", opts->get("visible").is_null() ? visible : opts->get("visible").to_flag()},
    });
    set_geometry(calvane::geometry::QuadGeometry::create(quad_options));
    _creating_geometry = false;
    // This hook runs only for a quad made here, after the flag is cleared.
    on_geometry_created();
  }
  if (geometry) {
    // The ids are derived from the entity name for an adopted geometry too.
    geometry->id = name + ".visual";
    if (geometry->transform) geometry->transform->id = name + ".visual.transform";
  }
  // A given origin marks the visual as having a custom origin.
  if (auto origin = opts->get("origin").object_as<calvane::Vector>()) {
    _has_custom_origin = true;
    set_origin(origin);
  }
  // Applied last, once any geometry exists and is parented to the entity transform.
  if (auto r = opts->get("rotation_z"); !r.is_null()) set_rotation_z(r.to_number());
}

calvane::geometry::GeometryPtr Visual::set_geometry(const calvane::geometry::GeometryPtr& g) {
  // Setting the current geometry again does nothing and drops nothing.
  if (g == geometry) return geometry;
  // The old geometry leaves the batchers before it is replaced.
  if (geometry) geometry->drop();
  geometry = g;
  if (!g) return geometry;
  // Parenting makes the geometry follow the entity's transform.
  if (g->transform && transform) g->transform->set_parent(transform);
  if (!_creating_geometry) {
    g->set_color(color);
    g->set_group(group);
    g->set_depth(depth);
    g->set_visible(visible);
  }
  return geometry;
}

bool Visual::set_visible(bool value) {
  visible = value;
  if (geometry) geometry->set_visible(value);
  return visible;
}

double Visual::set_depth(double value) {
  if (geometry) geometry->set_depth(value);
  return depth = value;
}

int32_t Visual::set_group(int32_t value) {
  if (geometry) geometry->set_group(value);
  return group = value;
}

calvane::ColorPtr Visual::set_color(const calvane::ColorPtr& value) {
  // Forwards only when a color is already held, so the first color ever set, in construct, is only
  // stored.
  if (geometry && color) geometry->set_color(value);
  return color = value;
}

calvane::TexturePtr Visual::set_texture(const calvane::TexturePtr& value) {
  // Skipped when the geometry already has this texture.
  if (geometry && value != geometry->get_texture()) geometry->set_texture(value);
  return texture = value;
}

calvane::ShaderPtr Visual::set_shader(const calvane::ShaderPtr& value) {
  if (geometry && value != geometry->get_shader()) geometry->set_shader(value);
  return shader = value;
}

bool Visual::set_locked(bool value) {
  if (geometry) geometry->set_locked(value);
  return locked = value;
}

calvane::RectanglePtr Visual::set_clip_rect(const calvane::RectanglePtr& value) {
  if (geometry) geometry->set_clip_rect(value);
  return clip_rect = value;
}

calvane::VectorPtr Visual::set_size(const calvane::VectorPtr& value) {
  size = value;
  // Listening on the vector means that changing one of its components calls _size_change, which
  // runs set_size again on the same vector.
  if (value) calvane::Vector::Listen(*value, held<&Visual::_size_change, double>(this));
  return size;
}

void Visual::_size_change(double) {
  set_size(size);
}

double Visual::get_rotation_z() const {
  return radians * degrees_per_radian;
}

double Visual::set_rotation_z(double degrees) {
  set_radians(degrees * radians_per_degree);
  // Returns the degrees given, not the radians stored: 180 stores about 3.1416.
  return degrees;
}

double Visual::set_radians(double value) {
  // Only z changes; x and y keep what set_rotation_from_transform last wrote.
  _rotation_euler->set_z(value);
  _rotation_quat->setFromEuler(*_rotation_euler);
  // A clone, so later edits of the working quaternion do not reach the entity's rotation.
  set_rotation(_rotation_quat->clone());
  return radians = value;
}

void Visual::init() {
  Entity::init();
}

void Visual::ondestroy() {
  // drop(true) applies only to a geometry currently added; set_geometry(nullptr) then releases the
  // geometry and clears the pointer.
  if (geometry && geometry->added) geometry->drop(true);
  set_geometry(nullptr);
  set_texture(nullptr);
}

void Visual::set_rotation_from_transform(const calvane::QuaternionPtr& q) {
  Entity::set_rotation_from_transform(q);
  if (!q) return;
  // Keeps the Euler and quaternion copies in step with a rotation that came from the transform, so
  // a later set_radians starts from it.
  _rotation_euler->setEulerFromQuaternion(*q);
  _rotation_quat->copy(*q);
}

void Visual::set_parent_from_transform(const calvane::TransformPtr& t) {
  Entity::set_parent_from_transform(t);
  // A reparented entity takes its geometry's transform along with it.
  if (geometry && geometry->transform) geometry->transform->set_parent(transform);
}

// ---- by name ----

const rt::TypeInfo& Visual::type_table() {
  using V = Visual;
  using rt::Value;
  // get and put wrap lambdas into one std::function type per role, as property expects.
  auto get = [](auto f) { return std::function<Value(V&)>(f); };
  auto put = [](auto f) { return std::function<void(V&, const Value&)>(f); };
  // Fields read and write members directly, while the properties of the same names go through the
  // setters and so reach the geometry.
  static const rt::TypeInfo info =
      rt::TypeBuilder<V>("vesk.Visual", &Entity::type_table())
          .factory([](const rt::Args& a) {
            // Goes through Entity::create, so construct runs with the first argument as its
            // options.
            return Entity::create<Visual>(rt::Convert<rt::RecordPtr>::from(rt::arg(a, 0)));
          })
          .field("size", &V::size)
          .field("geometry", &V::geometry)
          .field("locked", &V::locked)
          .field("texture", &V::texture)
          .field("shader", &V::shader)
          .field("color", &V::color)
          .field("visible", &V::visible)
          .field("depth", &V::depth)
          .field("group", &V::group)
          .field("clip_rect", &V::clip_rect)
          .field("radians", &V::radians)
          .field("_rotation_euler", &V::_rotation_euler)
          .field("_rotation_quat", &V::_rotation_quat)
          .field("_has_custom_origin", &V::_has_custom_origin)
          .field("_creating_geometry", &V::_creating_geometry)
          .property("size", get([](V& v) { return Value(v.size); }),
                    put([](V& v, const Value& x) { v.set_size(x.object_as<calvane::Vector>()); }))
          .property("geometry", get([](V& v) { return Value(v.geometry); }),
                    put([](V& v, const Value& x) {
                      v.set_geometry(x.object_as<calvane::geometry::Geometry>());
                    }))
          .property("locked", get([](V& v) { return Value(v.locked); }),
                    put([](V& v, const Value& x) { v.set_locked(x.to_flag()); }))
          .property(
              "texture", get([](V& v) { return Value(v.texture); }),
              put([](V& v, const Value& x) { v.set_texture(x.object_as<calvane::Texture>()); }))
          .property("shader", get([](V& v) { return Value(v.shader); }),
                    put([](V& v, const Value& x) { v.set_shader(x.object_as<calvane::Shader>()); }))
          .property("color", get([](V& v) { return Value(v.color); }),
                    put([](V& v, const Value& x) { v.set_color(x.object_as<calvane::Color>()); }))
          .property("visible", get([](V& v) { return Value(v.visible); }),
                    put([](V& v, const Value& x) { v.set_visible(x.to_flag()); }))
          .property("depth", get([](V& v) { return Value(v.depth); }),
                    put([](V& v, const Value& x) { v.set_depth(x.to_number()); }))
          .property("group", get([](V& v) { return Value(v.group); }),
                    put([](V& v, const Value& x) { v.set_group(rt::Convert<int>::from(x)); }))
          .property(
              "clip_rect", get([](V& v) { return Value(v.clip_rect); }),
              put([](V& v, const Value& x) { v.set_clip_rect(x.object_as<calvane::Rectangle>()); }))
          .property("radians", get([](V& v) { return Value(v.get_radians()); }),
                    put([](V& v, const Value& x) { v.set_radians(x.to_number()); }))
          .property("rotation_z", get([](V& v) { return Value(v.get_rotation_z()); }),
                    put([](V& v, const Value& x) { v.set_rotation_z(x.to_number()); }))
          .method("_create_geometry", [](V& v, const rt::Args&) { v._create_geometry(); })
          .method("on_geometry_created", [](V& v, const rt::Args&) { v.on_geometry_created(); })
          .method("_size_change",
                  [](V& v, const rt::Args& a) { v._size_change(rt::arg(a, 0).to_number()); })
          .build();
  return info;
}

const rt::TypeInfo& Visual::type_info() const {
  return type_table();
}

}  // namespace vesk
