/*
 * Implements an axis-aligned rectangle, corner x, y and size w, h, whose numbers are stored
 * through setters that tell a per-component listener unless ignore_listeners is set, plus point
 * and overlap tests and registration for access by name. All four setters share set_one, which
 * takes member pointers to the number and its listener, and the constructor, set and
 * copy_through_setters all store through them. The name table is built on the first call to
 * info().
 */
#include "renderer/math/Rectangle.h"

#include "renderer/math/ByName.h"
#include "renderer/math/Vector.h"
#include "runtime/Number.h"

namespace calvane {

// Even the initial numbers go through the setters, so construction follows the same rule as later
// stores.
Rectangle::Rectangle(double nx, double ny, double nw, double nh) {
  set_x(nx);
  set_y(ny);
  set_w(nw);
  set_h(nh);
}

double Rectangle::set_one(double Rectangle::*c, Listener Rectangle::*l, double v) {
  this->*c = v;
  // The listener gets v, and the field is read again after it ran, so a listener writing back to
  // this number changes what is returned.
  if (this->*l && !ignore_listeners) tell(this->*l, v);
  return this->*c;
}

double Rectangle::set_x(double v) {
  return set_one(&Rectangle::x, &Rectangle::listen_x, v);
}
double Rectangle::set_y(double v) {
  return set_one(&Rectangle::y, &Rectangle::listen_y, v);
}
double Rectangle::set_w(double v) {
  return set_one(&Rectangle::w, &Rectangle::listen_w, v);
}
double Rectangle::set_h(double v) {
  return set_one(&Rectangle::h, &Rectangle::listen_h, v);
}

bool Rectangle::point_inside(const Vector& p) const {
  // only "greater than" rejects, so NaN lets a point pass
  if (x > p.x) return false;
  if (y > p.y) return false;
  // Edges are inclusive: for (0, 0, 10, 5) the point (10, 5) is inside.
  if (p.x > x + w) return false;
  if (p.y > y + h) return false;
  return true;
}

bool Rectangle::overlaps(const Rectangle* o) const {
  if (!o) return false;
  // Strict comparisons, so rectangles that only touch do not overlap: (0, 0, 10, 10) and (10, 0,
  // 5, 5) fail on 10 > 10.
  return o->x + o->w > x && o->y + o->h > y && x + w > o->x && y + h > o->y;
}

RectanglePtr Rectangle::clone() const {
  return create(x, y, w, h);
}

void Rectangle::copy_through_setters(const Rectangle& o) {
  // Each number is read from o right before its store, so a listener that changes o during set_x
  // affects the later stores.
  set_x(o.x);
  set_y(o.y);
  set_w(o.w);
  set_h(o.h);
}

Rectangle& Rectangle::set(std::optional<double> nx, std::optional<double> ny,
                          std::optional<double> nw, std::optional<double> nh) {
  // Missing numbers keep their current value, and all four are taken before any store so listeners
  // cannot change what is stored; (1, 2, 4, 5) set with (none, 3) becomes (1, 3, 4, 5) and still
  // tells all four listeners.
  const double vx = nx.value_or(x), vy = ny.value_or(y), vw = nw.value_or(w), vh = nh.value_or(h);
  set_x(vx);
  set_y(vy);
  set_w(vw);
  set_h(vh);
  return *this;
}

std::string Rectangle::toString() const {
  return "{ x:" + rt::number_to_string(x) + ", y:" + rt::number_to_string(y) +
         ", w:" + rt::number_to_string(w) + ", h:" + rt::number_to_string(h) + " }";
}

void Rectangle::listen(Rectangle& r, const Listener& listener) {
  // One listener replaces each component's own.
  r.listen_x = listener;
  r.listen_y = listener;
  r.listen_w = listener;
  r.listen_h = listener;
}

namespace {
using namespace byname;
using rt::Args;
using rt::Value;

rt::TypeInfo build_info() {
  using Setter = double (Rectangle::*)(double);
  rt::TypeBuilder<Rectangle> b("calvane.Rectangle");
  b.factory(
      [](const Args& a) { return Rectangle::create(num(a, 0), num(a, 1), num(a, 2), num(a, 3)); });
  struct Row {
    const char* name;
    double Rectangle::*field;
    Setter setter;
    Listener Rectangle::*listener;
  };
  for (const Row& r : {Row{"x", &Rectangle::x, &Rectangle::set_x, &Rectangle::listen_x},
                       Row{"y", &Rectangle::y, &Rectangle::set_y, &Rectangle::listen_y},
                       Row{"w", &Rectangle::w, &Rectangle::set_w, &Rectangle::listen_w},
                       Row{"h", &Rectangle::h, &Rectangle::set_h, &Rectangle::listen_h}}) {
    // A field write stores plainly without telling listeners; the property of the same name goes
    // through the setter.
    b.field(r.name, r.field);
    b.property(r.name, Get<Rectangle>([r](Rectangle& o) { return Value(o.*r.field); }),
               Put<Rectangle>([r](Rectangle& o, const Value& v) { (o.*r.setter)(v.to_number()); }));
    b.method(std::string("set_") + r.name,
             [r](Rectangle& o, const Args& a) { return Value((o.*r.setter)(num(a, 0))); });
    b.field(
        std::string("listen_") + r.name,
        [r](Rectangle& o) { return handler_to_value(o.*r.listener); },
        [r](Rectangle& o, const Value& f) { o.*r.listener = handler_from_value<double>(f); });
  }
  b.field("ignore_listeners", &Rectangle::ignore_listeners)
      .method("point_inside",
              [](Rectangle& o, const Args& a) {
                auto p = rt::arg(a, 0).object_as<Vector>();
                // An argument that is not a vector gives false instead of an error.
                return Value(p ? o.point_inside(*p) : false);
              })
      .method("overlaps",
              [](Rectangle& o, const Args& a) {
                return Value(o.overlaps(rt::arg(a, 0).object_as<Rectangle>().get()));
              })
      .method("clone", [](Rectangle& o, const Args&) { return Value(o.clone()); })
      .method("equal",
              [](Rectangle& o, const Args& a) {
                return Value(o.equal(rt::arg(a, 0).object_as<Rectangle>().get()));
              })
      .method("copy_from",
              [](Rectangle& o, const Args& a) {
                // Does nothing unless the argument is a rectangle.
                if (auto other = rt::arg(a, 0).object_as<Rectangle>()) o.copy_from(*other);
                return Value();
              })
      .method("set",
              [](Rectangle& o, const Args& a) {
                return self(o.set(maybe(a, 0), maybe(a, 1), maybe(a, 2), maybe(a, 3)));
              })
      .method("toString", [](Rectangle& o, const Args&) { return Value(o.toString()); })
      .static_fn("listen",
                 [](const Args& a) {
                   if (auto r = rt::arg(a, 0).object_as<Rectangle>())
                     Rectangle::listen(*r, handler_from_value<double>(rt::arg(a, 1)));
                   return Value();
                 })
      .listed({"x", "y", "w", "h", "ignore_listeners"});
  return b.build();
}
}  // namespace

const rt::TypeInfo& Rectangle::info() {
  // Built once, on first use, and shared by every rectangle.
  static const rt::TypeInfo table = build_info();
  return table;
}
const rt::TypeInfo& Rectangle::type_info() const {
  return info();
}

}  // namespace calvane
