/*
 * Derives a heading from two coordinate paths by sampling each one at k and a small step ahead,
 * then turning the angle of the backward difference into degrees.
 */
#include "engine/tween/RotationPath.h"

#include <cmath>

#include "runtime/Reflect.h"

namespace vesk::tween {

RotationPath::RotationPath(IComponentPathPtr x, IComponentPathPtr y)
    : _x(std::move(x)), _y(std::move(y)) {
  // start is computed once here, from the paths as they are at this moment.
  start = calculate(0);
}

double RotationPath::calculate(double k) {
  const double pi = 3.141592653589793;
  const double dy = _y->calculate(k) - _y->calculate(k + step);
  const double dx = _x->calculate(k) - _x->calculate(k + step);
  // fmod keeps the sign, so results lie between -360 and 360; moving toward +x gives dx -1 and dy
  // 0, so the heading is 180 plus offset.
  return std::fmod(std::atan2(dy, dx) * 180 / pi + offset, 360.0);
}

const rt::TypeInfo& RotationPath::type_info() const {
  static const rt::TypeInfo info =
      rt::TypeBuilder<RotationPath>("vesk.tween.RotationPath")
          .field("offset", &RotationPath::offset)
          .field("start", &RotationPath::start)
          .field("step", &RotationPath::step)
          .property("end", [](RotationPath& r) { return rt::Value(r.get_end()); })
          .listed({"offset", "start", "step", "_x", "_y"})
          .method("calculate",
                  [](RotationPath& r, const rt::Args& a) {
                    return rt::Value(r.calculate(rt::arg(a, 0).to_number()));
                  })
          .build();
  return info;
}

}  // namespace vesk::tween
