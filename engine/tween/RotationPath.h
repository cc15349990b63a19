#pragma once
// The heading in degrees along an x path and a y path, measured from the point slightly ahead
// back to the current point.
#include "engine/tween/IComponentPath.h"

namespace vesk::tween {

class RotationPath : public IComponentPath {
 public:
  RotationPath(IComponentPathPtr x, IComponentPathPtr y);
  double offset = 0;
  double step = 0.01;
  IComponentPathPtr _x;
  IComponentPathPtr _y;

  double calculate(double k) override;
  double get_end() override { return calculate(1); }
  const rt::TypeInfo& type_info() const override;
};

}  // namespace vesk::tween
