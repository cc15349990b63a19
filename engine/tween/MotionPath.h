#pragma once
// Builds the x and y component paths of a motion, segment by segment.
#include <memory>

#include "engine/tween/ComponentPath.h"
#include "engine/tween/RotationPath.h"

namespace vesk::tween {

class MotionPath : public rt::Object {
 public:
  MotionPath();
  ComponentPathPtr _x;
  ComponentPathPtr _y;
  std::shared_ptr<RotationPath> _rotation;

  virtual MotionPath& bezier(double x, double y, double controlX, double controlY,
                             double strength = 1);
  virtual MotionPath& line(double x, double y, double strength = 1);
  // Made on first use and kept.
  virtual std::shared_ptr<RotationPath> get_rotation();
  virtual ComponentPathPtr get_x() { return _x; }
  virtual ComponentPathPtr get_y() { return _y; }
  const rt::TypeInfo& type_info() const override;
};

}  // namespace vesk::tween
