/*
 * Builds renderer geometries from options records. Each operation passes its record through
 * prepared, which fills in a default id and the renderer's batcher, and then hands it to the
 * matching geometry's create. line checks its two points first, ngon builds its vertices itself on
 * a plain geometry, and texture works out x, y, w, h and the uv rectangle from the texture, pos
 * and size before building a quad. type_table exposes every operation by name, each taking one
 * record argument.
 */
#include "engine/visuals/Draw.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/core/Core.h"
#include "engine/core/Vesk.h"
#include "renderer/core/Batcher.h"
#include "renderer/core/RenderConstants.h"
#include "renderer/core/Renderer.h"
#include "renderer/core/Texture.h"
#include "renderer/geometry/ArcGeometry.h"
#include "renderer/geometry/CircleGeometry.h"
#include "renderer/geometry/LineGeometry.h"
#include "renderer/geometry/PlaneGeometry.h"
#include "renderer/geometry/QuadGeometry.h"
#include "renderer/geometry/RectangleGeometry.h"
#include "renderer/geometry/RingGeometry.h"
#include "renderer/geometry/TextGeometry.h"
#include "renderer/math/Color.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "runtime/Reflect.h"

namespace vesk {

namespace geo = calvane::geometry;

namespace {

constexpr double degrees_to_radians = 0.017453292519943278;

// Component `name` of a vector, rectangle or record held in `v`; 0 when absent.
double component(const rt::Value& v, const char* name) {
  // A null value reads 0 for every component.
  return v.is_null() ? 0 : rt::get(v, name).to_number();
}

}  // namespace

rt::RecordPtr Draw::prepared(const rt::RecordPtr& options, const char* id) {
  // A null record is replaced by a fresh one; otherwise the caller's own record is written to.
  rt::RecordPtr o = options ? options : rt::Record::make();
  if (id && !o->has("id")) o->set("id", id);
  // No batcher is written while the renderer or its batcher is missing.
  if (!o->has("batcher") && Vesk::renderer && Vesk::renderer->batcher)
    o->set("batcher", rt::Value(Vesk::renderer->batcher));
  return o;
}

std::shared_ptr<geo::LineGeometry> Draw::line(const rt::RecordPtr& options) {
  auto point = [&](const char* key) {
    return options && options->get(key).object_as<calvane::Vector>() != nullptr;
  };
  // The check runs before prepared, so a rejected record gains no id or batcher.
  if (!point("p0") || !point("p1"))
    throw std::invalid_argument("draw.line requires p0:Vector, and p1:Vector");
  return geo::LineGeometry::create(prepared(options, "line.geometry"));
}

std::shared_ptr<geo::RectangleGeometry> Draw::rectangle(const rt::RecordPtr& options) {
  return geo::RectangleGeometry::create(prepared(options, "rectangle.geometry"));
}

std::shared_ptr<geo::QuadGeometry> Draw::box(const rt::RecordPtr& options) {
  return geo::QuadGeometry::create(prepared(options, "quad.geometry"));
}

std::shared_ptr<geo::RingGeometry> Draw::ring(const rt::RecordPtr& options) {
  return geo::RingGeometry::create(prepared(options, "ring.geometry"));
}

std::shared_ptr<geo::CircleGeometry> Draw::circle(const rt::RecordPtr& options) {
  return geo::CircleGeometry::create(prepared(options, "circle.geometry"));
}

std::shared_ptr<geo::ArcGeometry> Draw::arc(const rt::RecordPtr& options) {
  return geo::ArcGeometry::create(prepared(options, "arc.geometry"));
}

std::shared_ptr<geo::TextGeometry> Draw::text(const rt::RecordPtr& options) {
  return geo::TextGeometry::create(prepared(options, nullptr));
}

std::shared_ptr<geo::PlaneGeometry> Draw::plane(const rt::RecordPtr& options) {
  return geo::PlaneGeometry::create(prepared(options, "plane.geometry"));
}

geo::GeometryPtr Draw::ngon(const rt::RecordPtr& options) {
  rt::RecordPtr o = prepared(options, "ngon.geometry");
  // Missing keys take the fallback, and present ones go through to_number.
  auto number = [&](const char* key, double fallback) {
    rt::Value v = o->get(key);
    return v.is_null() ? fallback : v.to_number();
  };
  const double x = number("x", 0);
  const double y = number("y", 0);
  const double r = number("r", 64);
  const rt::Value given_sides = o->get("sides");
  const int sides = given_sides.is_null() ? 3 : rt::Convert<int>::from(given_sides);
  const double angle = number("angle", 0);
  const bool solid = o->get("solid").to_flag();
  const calvane::ColorPtr color = o->get("color").object_as<calvane::Color>();

  // The geometry is created from the record before any vertex is added, and a polygon with too few
  // sides is still returned.
  auto g = geo::Geometry::create(o);
  g->set_primitive_type(solid ? calvane::PrimitiveType::triangle_fan
                              : calvane::PrimitiveType::lines);
  // Two sides would trace one segment back and forth, and fewer leave nothing to close:
  // such a polygon has no outline and no area to draw.
  if (sides < 3) return g;

  auto add = [&](double px, double py) {
    g->add(geo::Vertex::create(calvane::Vector::create(px, py, 0), color));
  };
  // The start is shifted by half a step. With 4 sides and angle 0 the first corner is at pi/4, (x
  // + 0.707r, y + 0.707r), so the square's edges lie along the axes. Sine gives x and cosine gives
  // y, so angles run from the +y axis toward +x.
  const double step = 2 * std::numbers::pi / sides;
  const double start = angle * degrees_to_radians + std::numbers::pi / sides;
  auto rim = [&](int i, double& px, double& py) {
    const double t = start + i * step;
    px = x + r * std::sin(t);
    py = y + r * std::cos(t);
  };
  // The fan's centre vertex comes first.
  if (solid) add(x, y);
  // The fan repeats its first rim point to close; the outline closes after the loop.
  const int points = solid ? sides + 1 : sides;
  // Example with 4 sides as an outline: p0, p1, p1, p2, p2, p3, p3, then p0 after the loop, 8
  // vertices forming the pairs (p0,p1), (p1,p2), (p2,p3) and (p3,p0). Solid gives the centre, then
  // p0 to p3 and p0 again, 6 vertices.
  for (int i = 0; i < points; ++i) {
    double px, py;
    rim(i, px, py);
    add(px, py);
    // Every point after the first ends one segment and starts the next.
    if (!solid && i > 0) add(px, py);
  }
  if (!solid) {
    double px, py;
    rim(0, px, py);
    add(px, py);
  }
  return g;
}

std::shared_ptr<geo::QuadGeometry> Draw::texture(const rt::RecordPtr& options) {
  rt::RecordPtr o = prepared(options, "texture.geometry");
  // Without a texture the uv defaults to 64 by 64, and w and h stay 0 unless size gives them.
  double tw = 64, th = 64;
  double x = 0, y = 0, w = 0, h = 0;
  const rt::Value size = o->get("size");
  // Example: a 128 by 32 texture with no size and no uv gives w 128, h 32 and uv (0, 0, 128, 32);
  // a size overrides w and h but not the uv default.
  if (auto t = o->get("texture").object_as<calvane::Texture>()) {
    tw = t->width;
    th = t->height;
    if (size.is_null()) {
      w = tw;
      h = th;
    }
  }
  if (rt::Value pos = o->get("pos"); !pos.is_null()) {
    x = component(pos, "x");
    y = component(pos, "y");
  }
  if (!size.is_null()) {
    w = component(size, "x");
    h = component(size, "y");
  }
  // Values are written only where the key is absent, so explicit x, y, w, h in the record win over
  // pos, size and the texture; the values land in the caller's record.
  for (auto [key, value] : {std::pair{"x", x}, {"y", y}, {"w", w}, {"h", h}})
    if (!o->has(key)) o->set(key, value);
  auto quad = geo::QuadGeometry::create(o);
  const rt::Value uv = o->get("uv");
  if (uv.is_null())
    quad->uv(*calvane::Rectangle::create(0, 0, tw, th));
  else
    quad->uv(*calvane::Rectangle::create(component(uv, "x"), component(uv, "y"),
                                         component(uv, "w"), component(uv, "h")));
  return quad;
}

// ---- by name ----

const rt::TypeInfo& Draw::type_table() {
  // Adapts an operation to a by-name method: argument 0 is converted to a record, and the result
  // is returned as a value.
  auto op = [](auto method) {
    return [method](Draw& d, const rt::Args& a) {
      return rt::Value((d.*method)(rt::Convert<rt::RecordPtr>::from(rt::arg(a, 0))));
    };
  };
  static const rt::TypeInfo info =
      rt::TypeBuilder<Draw>("vesk.Draw")
          .factory([](const rt::Args&) { return std::make_shared<Draw>(Vesk::core.get()); })
          .field("core",
                 [](Draw& d) {
                   // The field is read-only, and a null core reads as null.
                   return d.core ? rt::Value(d.core->shared_from_this()) : rt::Value();
                 })
          .method("line", op(&Draw::line))
          .method("rectangle", op(&Draw::rectangle))
          .method("box", op(&Draw::box))
          .method("ring", op(&Draw::ring))
          .method("circle", op(&Draw::circle))
          .method("arc", op(&Draw::arc))
          .method("ngon", op(&Draw::ngon))
          .method("texture", op(&Draw::texture))
          .method("text", op(&Draw::text))
          .method("plane", op(&Draw::plane))
          .build();
  return info;
}

const rt::TypeInfo& Draw::type_info() const {
  return type_table();
}

}  // namespace vesk
