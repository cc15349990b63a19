#pragma once
// calvane::Color: red, green, blue and alpha as doubles (nominally 0 to 1, never clamped).
// ColorHSV and ColorHSL derive from it and keep a hue-based view in step: set_r, set_g and set_b
// mirror a change into that view (HSL tested first) unless `refreshing`, which the subclasses
// raise while they write r, g and b from their own view.
#include <cstddef>
#include <memory>
#include <type_traits>
#include <optional>
#include <string>

#include "renderer/math/Forward.h"
#include "renderer/math/PackMark.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace calvane {

class ColorHSV;
class ColorHSL;
using ColorHSVPtr = std::shared_ptr<ColorHSV>;
using ColorHSLPtr = std::shared_ptr<ColorHSL>;

// A colour's numbers and the marks of the geometries that packed it as a vertex colour.
struct ColorParts {
  Channel<ColorParts, 0> r;
  Channel<ColorParts, 1> g;
  Channel<ColorParts, 2> b;
  Channel<ColorParts, 3> a;
  PackSlot pack_slot;

  ColorParts(double r, double g, double b, double a) : r(r), g(g), b(b), a(a) {}
};
static_assert(std::is_standard_layout_v<ColorParts> && offsetof(ColorParts, g) == 8 &&
              offsetof(ColorParts, b) == 16 && offsetof(ColorParts, a) == 24 &&
              offsetof(ColorParts, pack_slot) == 32);

class Color : public rt::Object, public ColorParts {
 public:
  bool is_hsl = false;
  bool is_hsv = false;
  bool refreshing = false;

  explicit Color(double r = 1, double g = 1, double b = 1, double a = 1);
  static ColorPtr create(double r = 1, double g = 1, double b = 1, double a = 1) {
    return std::make_shared<Color>(r, g, b, a);
  }
  Color(const Color&) = delete;
  Color& operator=(const Color&) = delete;

  double set_r(double v);
  double set_g(double v);
  double set_b(double v);
  // Absent components keep their value.
  virtual Color& set(std::optional<double> r = {}, std::optional<double> g = {},
                     std::optional<double> b = {}, std::optional<double> a = {});
  double maxRGB() const;  // NaN when any of r, g, b is NaN
  double minRGB() const;
  // Animates the components named by `destination` (a record of end values, or a Color for all
  // four) through the tween engine; returns its handle. A null destination raises
  // calvane::Error " Warning: Color.tween passed a null destination ".
  virtual rt::Value tween(std::optional<double> duration, const rt::Value& destination,
                          std::optional<bool> overwrite = {});
  virtual ColorPtr clone() const;
  Color& rgb(int32_t i = 0xffffff);
  virtual ColorHSLPtr toColorHSL();
  virtual ColorHSVPtr toColorHSV();
  Color& fromColorHSV(const ColorHSV& c);
  virtual Color& fromColorHSL(ColorHSL& c);
  // 0xRRGGBB; the red byte is not masked. Alpha is left alone.
  Color& from_int(int32_t i);
  static ColorPtr random(bool with_alpha = false);
  virtual std::string toString() const;

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& info();

 protected:
  // The hue in degrees of c's r, g and b, given their largest M and smallest m (red wins a tie
  // with green or blue, green wins one with blue).
  static double hue_of(const Color& c, double M, double m);
  // Writes r, g, b through their setters and copies alpha: the tail of both conversions.
  Color& store_rgb(double nr, double ng, double nb, double na);
  // Starts one tween of this colour towards the components in `names` that `destination`
  // holds; every colour's tween ends here.
  rt::Value tween_components(std::optional<double> duration, const rt::Value& destination,
                             std::optional<bool> overwrite,
                             std::initializer_list<const char*> names);

 private:
  template <class C>
  double set_channel(C& c, double v);
};

}  // namespace calvane
