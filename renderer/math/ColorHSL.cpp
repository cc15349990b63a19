#include "renderer/math/ColorHSL.h"

#include "renderer/math/HueColor.h"
#include "runtime/Number.h"

namespace calvane {

ColorHSL::ColorHSL(double nh, double ns, double nl, double na) {
  is_hsl = true;
  set_h(nh);
  set_s(ns);
  set_l(nl);
  a = na;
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
  const double d = M - m, sum = M + m, lightness = sum * 0.5;
  const double hue = hue_of(c, M, m);
  const double saturation = M == m ? 0 : (lightness > 0.5 ? d / (2 - sum) : d / sum);
  const double alpha = c.a;
  set_h(hue);
  set_s(saturation);
  set_l(lightness);
  a = alpha;
  return *this;
}

ColorHSL& ColorHSL::set(std::optional<double> nh, std::optional<double> ns,
                        std::optional<double> nl, std::optional<double> na) {
  const double vh = nh.value_or(h), vs = ns.value_or(s), vl = nl.value_or(l), va = na.value_or(a);
  set_h(vh);
  set_s(vs);
  set_l(vl);
  a = va;
  return _refresh();
}

ColorPtr ColorHSL::clone() const {
  return create(h, s, l, a);
}

rt::Value ColorHSL::tween(std::optional<double> duration, const rt::Value& destination,
                          std::optional<bool> overwrite) {
  return hue_color::tween(*this, duration, destination, overwrite, "l");
}

std::string ColorHSL::toString() const {
  return "{ h:" + rt::number_to_string(h) + " , s:" + rt::number_to_string(s) +
         " , l:" + rt::number_to_string(l) + " , a:" + rt::number_to_string(a) + " }";
}

const rt::TypeInfo& ColorHSL::info() {
  static const rt::TypeInfo table = hue_color::build_table<ColorHSL>(
      "calvane.ColorHSL", "l", &ColorHSL::l, &ColorHSL::set_l, 1, 1);
  return table;
}
const rt::TypeInfo& ColorHSL::type_info() const {
  return info();
}

}  // namespace calvane
