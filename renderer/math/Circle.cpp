/*
 * Implements Circle's point test, copy, partial setter and text form, plus the by-name table. The
 * table exposes x, y and r as plain fields and forwards each method to the matching member.
 */
#include "renderer/math/Circle.h"

#include <cmath>

#include "renderer/math/ByName.h"
#include "renderer/math/Vector.h"
#include "runtime/Number.h"

namespace calvane {

bool Circle::point_inside(const Vector& p) const {
  const double dx = p.x - x, dy = p.y - y;
  // For example, centre (0, 0), r = 5 and point (3, 4) give distance 5, so the point is inside.
  // Any NaN makes the comparison false, so the point is outside.
  return r >= std::sqrt(dx * dx + dy * dy);
}

CirclePtr Circle::clone() const {
  return create(x, y, r);
}

Circle& Circle::set(std::optional<double> nx, std::optional<double> ny, std::optional<double> nr) {
  x = nx.value_or(x);
  y = ny.value_or(y);
  r = nr.value_or(r);
  return *this;
}

std::string Circle::toString() const {
  return "{ x:" + rt::number_to_string(x) + ", y:" + rt::number_to_string(y) +
         ", r:" + rt::number_to_string(r) + " }";
}

const rt::TypeInfo& Circle::info() {
  using namespace byname;
  // A function-local static, so the table is built once, on first use, and shared by every Circle.
  static const rt::TypeInfo table =
      rt::TypeBuilder<Circle>("calvane.Circle")
          .factory(
              [](const rt::Args& a) { return Circle::create(num(a, 0), num(a, 1), num(a, 2)); })
          .field("x", &Circle::x)
          .field("y", &Circle::y)
          .field("r", &Circle::r)
          .method("point_inside",
                  [](Circle& c, const rt::Args& a) {
                    // A missing or non-Vector argument answers false rather than raising an error.
                    auto p = rt::arg(a, 0).object_as<Vector>();
                    return rt::Value(p ? c.point_inside(*p) : false);
                  })
          .method("clone", [](Circle& c, const rt::Args&) { return rt::Value(c.clone()); })
          .method("set",
                  [](Circle& c, const rt::Args& a) {
                    // Each missing component is passed as no value and keeps its current number.
                    // Returning self lets by-name calls chain.
                    return self(c.set(maybe(a, 0), maybe(a, 1), maybe(a, 2)));
                  })
          .method("toString", [](Circle& c, const rt::Args&) { return rt::Value(c.toString()); })
          .listed({"x", "y", "r"})
          .build();
  return table;
}
const rt::TypeInfo& Circle::type_info() const {
  return info();
}

}  // namespace calvane
