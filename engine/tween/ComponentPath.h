#pragma once
// One coordinate of a motion path: a chain of segments sharing the progress by strength.
#include <vector>

#include "engine/tween/BezierPath.h"
#include "engine/tween/IComponentPath.h"

namespace vesk::tween {

class ComponentPath : public IComponentPath {
 public:
  std::vector<BezierPathPtr> paths;
  double totalStrength = 0;

  virtual void addPath(BezierPathPtr path);
  double calculate(double k) override;
  double get_end() override;
  const rt::TypeInfo& type_info() const override;
};

using ComponentPathPtr = std::shared_ptr<ComponentPath>;

}  // namespace vesk::tween
