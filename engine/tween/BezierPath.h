#pragma once
// Path segments: a quadratic curve pulled toward `control`, or a straight line.
#include <memory>

#include "runtime/Object.h"

namespace vesk::tween {

class BezierPath : public rt::Object {
 public:
  BezierPath(double end, double control, double strength)
      : control(control), end(end), strength(strength) {}
  double control;
  double end;
  // The segment's share of the whole path's progress.
  double strength;
  virtual double calculate(double start, double k) const;
  const rt::TypeInfo& type_info() const override;
};

class LinearPath : public BezierPath {
 public:
  LinearPath(double end, double strength) : BezierPath(end, 0, strength) {}
  double calculate(double start, double k) const override;
  const rt::TypeInfo& type_info() const override;
};

using BezierPathPtr = std::shared_ptr<BezierPath>;

}  // namespace vesk::tween
