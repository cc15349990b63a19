#pragma once
// calvane::ColorHSL: a colour held as hue (degrees), saturation and lightness, with the
// inherited r, g and b kept in step both ways (see Color).
#include "renderer/math/Color.h"

namespace calvane {

class ColorHSL : public Color {
 public:
  double h = 0;
  double s = 1;
  double l = 1;

  explicit ColorHSL(double h = 0, double s = 1, double l = 1, double a = 1);
  static ColorHSLPtr create(double h = 0, double s = 1, double l = 1, double a = 1) {
    return std::make_shared<ColorHSL>(h, s, l, a);
  }

  double set_h(double x);
  double set_s(double x);
  double set_l(double x);
  ColorHSL& _refresh();
  Color& toColor();
  ColorHSL& fromColor(const Color& c);
  ColorHSL& set(std::optional<double> h = {}, std::optional<double> s = {},
                std::optional<double> l = {}, std::optional<double> a = {}) override;
  ColorPtr clone() const override;
  rt::Value tween(std::optional<double> duration, const rt::Value& destination,
                  std::optional<bool> overwrite = {}) override;
  std::string toString() const override;

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& info();
};

}  // namespace calvane
