/*
 * Implements ColorHSV, whose h, s and v are the leading state. Each setter stores its value and
 * calls _refresh, which rewrites r, g and b through Color::fromColorHSV with `refreshing` raised.
 * fromColor goes the other way, from any colour's r, g and b. The overrides of toColorHSL and
 * fromColorHSL refresh first, so channels read from either side match that side's hue-based
 * values.
 */
#include "renderer/math/ColorHSV.h"

#include "renderer/math/ColorHSL.h"
#include "renderer/math/HueColor.h"
#include "runtime/Number.h"

namespace calvane {

// is_hsv is raised before the first refresh, so later channel writes mirror into h, s and v.
ColorHSV::ColorHSV(double nh, double ns, double nv, double na) {
  is_hsv = true;
  h = nh;
  s = ns;
  v = nv;
  a = na;
  // The defaults h 0, s 0, v 1 give white.
  _refresh();
}

double ColorHSV::set_h(double x) {
  h = x;
  _refresh();
  return x;
}
double ColorHSV::set_s(double x) {
  s = x;
  _refresh();
  return x;
}
double ColorHSV::set_v(double x) {
  v = x;
  _refresh();
  return x;
}

ColorHSV& ColorHSV::_refresh() {
  // Same guard as in ColorHSL: it stops store_rgb's setters from calling fromColor again.
  refreshing = true;
  fromColorHSV(*this);
  refreshing = false;
  return *this;
}

Color& ColorHSV::toColor() {
  return _refresh();
}

ColorHSV& ColorHSV::fromColor(const Color& c) {
  const double M = c.maxRGB(), m = c.minRGB();
  h = hue_of(c, M, m);
  // Black (M == 0) has saturation 0, which avoids division by zero. For example, r = 0.5, g =
  // 0.25, b = 0 gives s = 1, v = 0.5 and hue (0.25 - 0) * 60 / 0.5 = 30.
  s = M == 0 ? 0 : 1 - m / M;
  v = M;
  a = c.a;
  // Rewrites r, g and b from the derived values; when c is this object, its channels take the
  // round-trip values.
  return _refresh();
}

ColorHSV& ColorHSV::set(std::optional<double> nh, std::optional<double> ns,
                        std::optional<double> nv, std::optional<double> na) {
  h = nh.value_or(h);
  s = ns.value_or(s);
  v = nv.value_or(v);
  a = na.value_or(a);
  return _refresh();
}

ColorPtr ColorHSV::clone() const {
  return create(h, s, v, a);
}

rt::Value ColorHSV::tween(std::optional<double> duration, const rt::Value& destination,
                          std::optional<bool> overwrite) {
  // Two tweens start, as in ColorHSL; alpha can be animated by both, and the second handle is
  // returned.
  Color::tween(duration, destination, overwrite);  // its handle is dropped
  return tween_components(duration, destination, overwrite, {"h", "s", "v", "a"});
}

ColorHSLPtr ColorHSV::toColorHSL() {
  // Makes r, g and b reflect h, s and v before the base copies them into a new ColorHSL.
  _refresh();
  return Color::toColorHSL();
}

Color& ColorHSV::fromColorHSL(ColorHSL& c) {
  // Refreshes the source first, which rewrites its r, g and b from its h, s and l. This object
  // then derives h, s and v from those channels.
  c._refresh();
  return fromColor(c);
}

std::string ColorHSV::toString() const {
  return "{ h:" + rt::number_to_string(h) + " , s:" + rt::number_to_string(s) +
         " , v:" + rt::number_to_string(v) + " , a:" + rt::number_to_string(a) + " }";
}

const rt::TypeInfo& ColorHSV::info() {
  // Built once, on first use.
  static const rt::TypeInfo table = hue_color::build_table<ColorHSV>(
      "calvane.ColorHSV", "v", &ColorHSV::v, &ColorHSV::set_v, 0, 1);
  return table;
}
const rt::TypeInfo& ColorHSV::type_info() const {
  return info();
}

}  // namespace calvane
