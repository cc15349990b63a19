#pragma once
// One coordinate along a path: its value at progress k.
#include <memory>

#include "runtime/Object.h"

namespace vesk::tween {

class IComponentPath : public rt::Object {
 public:
  double start = 0;
  virtual double calculate(double k) = 0;
  virtual double get_end() = 0;
};

using IComponentPathPtr = std::shared_ptr<IComponentPath>;

}  // namespace vesk::tween
