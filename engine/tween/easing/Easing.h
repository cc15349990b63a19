#pragma once
// The stateless easings and their two holders. Every read of a holder property makes a new
// object; they are interchangeable because they hold no state.
#include "engine/tween/easing/IEasing.h"

namespace vesk::tween::easing {

class LinearEaseNone : public IEasing {
 public:
  double calculate(double k) const override;
  double ease(double t, double b, double c, double d) const override;
  const rt::TypeInfo& type_info() const override;
};

class QuadEaseIn : public IEasing {
 public:
  double calculate(double k) const override;
  double ease(double t, double b, double c, double d) const override;
  const rt::TypeInfo& type_info() const override;
};

class QuadEaseOut : public IEasing {
 public:
  double calculate(double k) const override;
  double ease(double t, double b, double c, double d) const override;
  const rt::TypeInfo& type_info() const override;
};

class QuadEaseInOut : public IEasing {
 public:
  double calculate(double k) const override;
  double ease(double t, double b, double c, double d) const override;
  const rt::TypeInfo& type_info() const override;
};

class Linear {
 public:
  static IEasingPtr get_easeNone() { return std::make_shared<LinearEaseNone>(); }
};

class Quad {
 public:
  static IEasingPtr get_easeIn() { return std::make_shared<QuadEaseIn>(); }
  static IEasingPtr get_easeOut() { return std::make_shared<QuadEaseOut>(); }
  static IEasingPtr get_easeInOut() { return std::make_shared<QuadEaseInOut>(); }
};

}  // namespace vesk::tween::easing
