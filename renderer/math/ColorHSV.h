#pragma once
// calvane::ColorHSV: a colour held as hue (degrees), saturation and value, with the inherited
// r, g and b kept in step both ways (see Color).
#include "renderer/math/Color.h"

namespace calvane {

class ColorHSV : public Color {
 public:
  double h = 0;
  double s = 0;
  double v = 1;

  explicit ColorHSV(double h = 0, double s = 0, double v = 1, double a = 1);
  static ColorHSVPtr create(double h = 0, double s = 0, double v = 1, double a = 1) {
    return std::make_shared<ColorHSV>(h, s, v, a);
  }

  double set_h(double x);
  double set_s(double x);
  double set_v(double x);
  ColorHSV& _refresh();
  // This very object, refreshed.
  Color& toColor();
  ColorHSV& fromColor(const Color& c);
  ColorHSV& set(std::optional<double> h = {}, std::optional<double> s = {},
                std::optional<double> v = {}, std::optional<double> a = {}) override;
  ColorPtr clone() const override;
  rt::Value tween(std::optional<double> duration, const rt::Value& destination,
                  std::optional<bool> overwrite = {}) override;
  ColorHSLPtr toColorHSL() override;
  Color& fromColorHSL(ColorHSL& c) override;
  std::string toString() const override;

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& info();
};

}  // namespace calvane
