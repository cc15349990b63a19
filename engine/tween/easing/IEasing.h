#pragma once
// Shapes the progress of a tween.
#include <memory>

#include "runtime/Object.h"

namespace vesk::tween::easing {

class IEasing : public rt::Object {
 public:
  // k: linear progress of the cycle, 0 to 1 (not clamped).
  virtual double calculate(double k) const = 0;
  // t elapsed time, b begin value, c change, d duration: the value at time t.
  virtual double ease(double t, double b, double c, double d) const = 0;
};

using IEasingPtr = std::shared_ptr<IEasing>;

}  // namespace vesk::tween::easing
