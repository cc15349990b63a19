/*
 * Linear and quadratic easings, each in two forms. calculate maps normalized progress k to eased
 * progress. ease maps elapsed time t, begin b, change c and duration d to a value by normalizing
 * t/d and scaling the result by c plus b. One template builds each type's reflection info,
 * registering a factory and both methods.
 */
#include "engine/tween/easing/Easing.h"

#include "runtime/Reflect.h"

namespace vesk::tween::easing {

double LinearEaseNone::calculate(double k) const {
  return k;
}
double LinearEaseNone::ease(double t, double b, double c, double d) const {
  return t * c / d + b;
}

double QuadEaseIn::calculate(double k) const {
  return k * k;
}
double QuadEaseIn::ease(double t, double b, double c, double d) const {
  const double e = t / d;
  return (c * e) * e + b;
}

double QuadEaseOut::calculate(double k) const {
  // Example: k = 0.5 gives -(0.5 * -1.5) = 0.75, ahead of linear.
  return -(k * (k - 2));
}
double QuadEaseOut::ease(double t, double b, double c, double d) const {
  const double e = t / d;
  return -(c * e) * (e - 2) + b;
}

double QuadEaseInOut::calculate(double k) const {
  // Each half of the cycle is scaled to the range 0 to 2. For example, k = 0.25 gives 0.125 and k
  // = 0.75 gives 0.875, which mirror each other.
  const double a = 2 * k;
  if (a < 1) return (0.5 * a) * a;
  return -0.5 * ((a - 1) * (a - 3) - 1);
}
double QuadEaseInOut::ease(double t, double b, double c, double d) const {
  // Same curve as calculate, with time normalized over half the duration.
  const double e = t / (0.5 * d);
  if (e < 1) return ((c * 0.5) * e) * e + b;
  return (-0.5 * c) * ((e - 1) * (e - 3) - 1) + b;
}

namespace {
// Script arguments are converted to numbers by position: one for calculate, four for ease in the
// order t, b, c, d.
template <typename E>
rt::TypeInfo easing_info(const char* name) {
  return rt::TypeBuilder<E>(name)
      .factory([](const rt::Args&) { return std::make_shared<E>(); })
      .method(
          "calculate",
          [](E& e, const rt::Args& a) { return rt::Value(e.calculate(rt::arg(a, 0).to_number())); })
      .method("ease",
              [](E& e, const rt::Args& a) {
                return rt::Value(e.ease(rt::arg(a, 0).to_number(), rt::arg(a, 1).to_number(),
                                        rt::arg(a, 2).to_number(), rt::arg(a, 3).to_number()));
              })
      .build();
}
}  // namespace

const rt::TypeInfo& LinearEaseNone::type_info() const {
  // Built on the first call and shared by every instance of the type.
  static const rt::TypeInfo info = easing_info<LinearEaseNone>("vesk.tween.easing.LinearEaseNone");
  return info;
}
const rt::TypeInfo& QuadEaseIn::type_info() const {
  static const rt::TypeInfo info = easing_info<QuadEaseIn>("vesk.tween.easing.QuadEaseIn");
  return info;
}
const rt::TypeInfo& QuadEaseOut::type_info() const {
  static const rt::TypeInfo info = easing_info<QuadEaseOut>("vesk.tween.easing.QuadEaseOut");
  return info;
}
const rt::TypeInfo& QuadEaseInOut::type_info() const {
  static const rt::TypeInfo info = easing_info<QuadEaseInOut>("vesk.tween.easing.QuadEaseInOut");
  return info;
}

}  // namespace vesk::tween::easing
