/*
 * Implements ColorHSL, whose h, s and l are the leading state. Each setter stores its value and
 * calls _refresh, which rewrites r, g and b through Color::fromColorHSL. While it does so,
 * `refreshing` is raised, so the channel setters do not mirror back. The other direction runs
 * through fromColor, which derives h, s and l from any colour's r, g and b and then refreshes. A
 * direct write of r, g or b through the Color setters reaches fromColor, because the constructor
 * raises is_hsl.
 */
#include "renderer/math/ColorHSL.h"

#include "renderer/math/HueColor.h"
#include "runtime/Number.h"

namespace calvane {

// Color's default constructor has already set r, g, b and a to 1. is_hsl is raised before the
// first refresh.
ColorHSL::ColorHSL(double nh, double ns, double nl, double na) {
  is_hsl = true;
  h = nh;
  s = ns;
  l = nl;
  a = na;
  // Derives r, g and b from the arguments. The defaults h 0, s 1, l 1 give white.
  _refresh();
}

double ColorHSL::set_h(double x) {
  h = x;
  _refresh();
  return x;
}
double ColorHSL::set_s(double x) {
  s = x;
  _refresh();
  return x;
}
double ColorHSL::set_l(double x) {
  l = x;
  _refresh();
  return x;
}

ColorHSL& ColorHSL::_refresh() {
  // Without this flag, the channel setters inside store_rgb would call fromColor, which would
  // refresh again, endlessly.
  refreshing = true;
  fromColorHSL(*this);
  refreshing = false;
  return *this;
}

Color& ColorHSL::toColor() {
  return _refresh();
}

ColorHSL& ColorHSL::fromColor(const Color& c) {
  const double M = c.maxRGB(), m = c.minRGB();
  const double d = M - m, sum = M + m;
  h = hue_of(c, M, m);
  l = sum * 0.5;
  // A grey has saturation 0. For example, r = 1, g = 0, b = 0 gives M = 1, m = 0 and l = 0.5;
  // since l is not above 0.5, s = 1 / 1 = 1.
  s = M == m ? 0 : (l > 0.5 ? d / (2 - sum) : d / sum);
  a = c.a;
  // Rewrites r, g and b from the derived h, s and l, so both views agree. When c is this object,
  // its channels are replaced by the round-trip values.
  return _refresh();
}

ColorHSL& ColorHSL::set(std::optional<double> nh, std::optional<double> ns,
                        std::optional<double> nl, std::optional<double> na) {
  h = nh.value_or(h);
  s = ns.value_or(s);
  l = nl.value_or(l);
  a = na.value_or(a);
  return _refresh();
}

ColorPtr ColorHSL::clone() const {
  return create(h, s, l, a);
}

rt::Value ColorHSL::tween(std::optional<double> duration, const rt::Value& destination,
                          std::optional<bool> overwrite) {
  // One tween covers whichever of r, g, b and a destination holds, and a second covers h, s, l and
  // a. Both can animate alpha, and only the second handle is returned.
  Color::tween(duration, destination, overwrite);  // its handle is dropped
  return tween_components(duration, destination, overwrite, {"h", "s", "l", "a"});
}

std::string ColorHSL::toString() const {
  return "{ h:" + rt::number_to_string(h) + " , s:" + rt::number_to_string(s) +
         " , l:" + rt::number_to_string(l) + " , a:" + rt::number_to_string(a) + " }";
}

const rt::TypeInfo& ColorHSL::info() {
  // Built once, on first use.
  static const rt::TypeInfo table = hue_color::build_table<ColorHSL>(
      "calvane.ColorHSL", "l", &ColorHSL::l, &ColorHSL::set_l, 1, 1);
  return table;
}
const rt::TypeInfo& ColorHSL::type_info() const {
  return info();
}

}  // namespace calvane
