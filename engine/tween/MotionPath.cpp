/*
 * Grows the x and y component paths together: bezier and line each add one segment of the same
 * kind and strength to both axes, so the two axes keep the same segment count and total strength.
 */
#include "engine/tween/MotionPath.h"

#include "runtime/Reflect.h"

namespace vesk::tween {

MotionPath::MotionPath()
    : _x(std::make_shared<ComponentPath>()), _y(std::make_shared<ComponentPath>()) {}

MotionPath& MotionPath::bezier(double x, double y, double controlX, double controlY,
                               double strength) {
  _x->addPath(std::make_shared<BezierPath>(x, controlX, strength));
  _y->addPath(std::make_shared<BezierPath>(y, controlY, strength));
  // Returning *this lets bezier and line calls be chained.
  return *this;
}

MotionPath& MotionPath::line(double x, double y, double strength) {
  _x->addPath(std::make_shared<LinearPath>(x, strength));
  _y->addPath(std::make_shared<LinearPath>(y, strength));
  return *this;
}

std::shared_ptr<RotationPath> MotionPath::get_rotation() {
  // The rotation shares _x and _y, so segments added later change what it calculates, but its
  // start value is taken only once, here, when it is made.
  if (!_rotation) _rotation = std::make_shared<RotationPath>(_x, _y);
  return _rotation;
}

const rt::TypeInfo& MotionPath::type_info() const {
  static const rt::TypeInfo info =
      rt::TypeBuilder<MotionPath>("vesk.tween.MotionPath")
          .factory([](const rt::Args&) { return std::make_shared<MotionPath>(); })
          .property("x", [](MotionPath& m) { return rt::Value(m.get_x()); })
          .property("y", [](MotionPath& m) { return rt::Value(m.get_y()); })
          .property("rotation", [](MotionPath& m) { return rt::Value(m.get_rotation()); })
          .listed({"_x", "_y", "_rotation"})
          .build();
  return info;
}

}  // namespace vesk::tween
