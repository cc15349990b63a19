/*
 * Drives a single textured quad for a picture entity. construct stores the flip and centering
 * flags, set_geometry keeps the quad when the geometry is one, and on_geometry_created then
 * applies the uv rectangle, the origin and the flips to it. Each setter stores its value and
 * forwards it to the quad when one exists, so flags can be set before the quad is made. uv is
 * watched through a listener that reapplies the whole rectangle on any in-place change. Hit tests
 * use either the geometry's world shape or a box from position, scale and size.
 */
#include "engine/visuals/Sprite.h"

#include <stdexcept>

#include "engine/core/HeldHandler.h"
#include "engine/core/Vesk.h"
#include "engine/utils/GeometryUtils.h"
#include "engine/utils/Utils.h"
#include "renderer/core/Texture.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/resource/ResourceTypes.h"
#include "runtime/Reflect.h"

namespace vesk {

namespace {
// The engine's geometry helpers, or a stand-alone set when no engine runs.
const utils::GeometryUtils& geometry_utils() {
  // Otherwise a single local instance is built on the first call and reused.
  if (Vesk::utils && Vesk::utils->geometry) return *Vesk::utils->geometry;
  static const utils::GeometryUtils standalone;
  return standalone;
}
}  // namespace

void Sprite::construct(const rt::RecordPtr& opts) {
  flipx = false;
  flipy = false;
  centered = true;
  // An empty rectangle is set before the options check, so uv is never null, even when
  // construction then throws.
  set_uv(calvane::Rectangle::create());
  if (!opts) throw std::invalid_argument("Sprite needs not-null options at the moment");
  // These setters run before the base construct; on_geometry_created applies the stored flags to
  // the quad once it exists.
  if (auto c = opts->get("centered"); !c.is_null()) set_centered(c.to_flag());
  if (auto f = opts->get("flipx"); !f.is_null()) set_flipx(f.to_flag());
  if (auto f = opts->get("flipy"); !f.is_null()) set_flipy(f.to_flag());
  Visual::construct(opts);
}

calvane::geometry::GeometryPtr Sprite::set_geometry(const calvane::geometry::GeometryPtr& g) {
  // A geometry that is not a quad leaves geometry_quad null, which turns the quad steps of the
  // setters into no-ops.
  geometry_quad = std::dynamic_pointer_cast<calvane::geometry::QuadGeometry>(g);
  return Visual::set_geometry(g);
}

void Sprite::on_geometry_created() {
  if (texture) {
    auto given = options->get("uv").object_as<calvane::Rectangle>();
    // The uv option wins; otherwise the whole texture is shown, e.g. a 128 by 64 texture gives (0,
    // 0, 128, 64).
    set_uv(given ? given : calvane::Rectangle::create(0, 0, texture->width, texture->height));
    // Render textures are shown flipped vertically, whatever flipy was before.
    if (texture->resource_type == ResourceType::render_texture) set_flipy(true);
  }
  // Reapplied now that the geometry exists, so the origin follows the current size.
  set_centered(centered);
  if (geometry_quad) {
    // Pushed directly because set_flipx and set_flipy return early when the value is unchanged,
    // which would skip a quad made after the flags were stored.
    geometry_quad->set_flipx(flipx);
    geometry_quad->set_flipy(flipy);
  }
}

bool Sprite::set_centered(bool value) {
  if (size && transform) {
    // Centered puts the origin at half the size, e.g. 64 by 32 gives (32, 16); otherwise at (0,
    // 0). Without a size or a transform only the flag is stored.
    set_origin(value ? calvane::Vector::create(size->x * 0.5, size->y * 0.5)
                     : calvane::Vector::create(0, 0));
  }
  return centered = value;
}

calvane::VectorPtr Sprite::set_size(const calvane::VectorPtr& value) {
  if (geometry_quad && value) {
    geometry_quad->resize(*value);
    // A custom origin is kept on resize; otherwise a centered sprite re-centres on the new size, z
    // included.
    if (!_has_custom_origin && centered)
      set_origin(calvane::Vector::create(value->x * 0.5, value->y * 0.5, value->z * 0.5));
  }
  return Visual::set_size(value);
}

bool Sprite::set_flipx(bool value) {
  // An unchanged value makes no call on the quad.
  if (value == flipx) return flipx;
  if (geometry_quad) geometry_quad->set_flipx(value);
  return flipx = value;
}

bool Sprite::set_flipy(bool value) {
  if (value == flipy) return flipy;
  if (geometry_quad) geometry_quad->set_flipy(value);
  return flipy = value;
}

calvane::RectanglePtr Sprite::set_uv(const calvane::RectanglePtr& value) {
  if (!value) throw std::invalid_argument("Sprite " + name + ": uv must be a rectangle, not null");
  if (geometry_quad) geometry_quad->uv(*value);
  uv = value;
  // Changing one component of this rectangle in place calls _uv_change, which pushes the whole
  // rectangle to the quad again.
  calvane::Rectangle::listen(*value, held<&Sprite::_uv_change, double>(this));
  return uv;
}

void Sprite::_uv_change(double) {
  // The changed value is ignored: the current uv rectangle is reapplied as a whole.
  set_uv(uv);
}

bool Sprite::point_inside(const calvane::Vector& point) {
  if (!geometry) return false;
  return geometry_utils().point_in_geometry(point, *geometry);
}

bool Sprite::point_inside_AABB(const calvane::Vector& p) {
  // Without a transform, position and scale count as missing and the test fails.
  calvane::VectorPtr pos = transform ? get_pos() : nullptr;
  calvane::VectorPtr scale = transform ? get_scale() : nullptr;
  if (!pos || !size || !scale) return false;
  // The box is the size scaled on each axis.
  const double w = scale->x * size->x;
  const double h = size->y * scale->y;
  // Centered, the box spans pos - w/2 to pos + w - w/2 on each axis, e.g. pos.x = 100 and w = 50
  // give 75 to 125; only the flag counts here, not the origin itself.
  if (centered) {
    return pos->x - w / 2 <= p.x && pos->y - h / 2 <= p.y && p.x <= pos->x + w - w / 2 &&
           p.y <= pos->y + h - h / 2;
  }
  // Otherwise pos is the top-left corner: 100 to 150 for the same numbers.
  return pos->x <= p.x && pos->y <= p.y && p.x <= pos->x + w && p.y <= pos->y + h;
}

void Sprite::init() {
  Visual::init();
}

void Sprite::ondestroy() {
  Visual::ondestroy();
}

// ---- by name ----

const rt::TypeInfo& Sprite::type_table() {
  using S = Sprite;
  using rt::Value;
  // get and put wrap lambdas as the std::function types that property takes.
  auto get = [](auto f) { return std::function<Value(S&)>(f); };
  auto put = [](auto f) { return std::function<void(S&, const Value&)>(f); };
  // Both hit tests reject a non-vector argument with std::invalid_argument.
  auto point = [](const rt::Args& a) {
    auto p = rt::arg(a, 0).object_as<calvane::Vector>();
    if (!p) throw std::invalid_argument("Sprite hit test needs a point");
    return p;
  };
  static const rt::TypeInfo info =
      rt::TypeBuilder<S>("vesk.Sprite", &Visual::type_table())
          .factory([](const rt::Args& a) {
            return Entity::create<Sprite>(rt::Convert<rt::RecordPtr>::from(rt::arg(a, 0)));
          })
          .field("centered", &S::centered)
          .field("flipx", &S::flipx)
          .field("flipy", &S::flipy)
          .field("uv", &S::uv)
          .field("geometry_quad", &S::geometry_quad)
          .property("uv", get([](S& s) { return Value(s.uv); }),
                    put([](S& s, const Value& v) { s.set_uv(v.object_as<calvane::Rectangle>()); }))
          .property("flipx", get([](S& s) { return Value(s.flipx); }),
                    put([](S& s, const Value& v) { s.set_flipx(v.to_flag()); }))
          .property("flipy", get([](S& s) { return Value(s.flipy); }),
                    put([](S& s, const Value& v) { s.set_flipy(v.to_flag()); }))
          .property("centered", get([](S& s) { return Value(s.centered); }),
                    put([](S& s, const Value& v) { s.set_centered(v.to_flag()); }))
          .method("point_inside",
                  [point](S& s, const rt::Args& a) { return Value(s.point_inside(*point(a))); })
          .method(
              "point_inside_AABB",
              [point](S& s, const rt::Args& a) { return Value(s.point_inside_AABB(*point(a))); })
          .build();
  return info;
}

const rt::TypeInfo& Sprite::type_info() const {
  return type_table();
}

}  // namespace vesk
