/*
 * Implements three small numeric conversions and exposes them by name as static functions.
 */
#include "renderer/core/Rendering.h"

#include <cmath>
#include <numbers>

#include "renderer/math/ByName.h"
#include "runtime/Reflect.h"

namespace calvane::utils {

int32_t Rendering::gl_blend_mode_from_BlendMode(int32_t mode) {
  // Only 1 and 768 to 776 pass through unchanged: 770 gives 770, while 2 or 777 give 0.
  return mode == 1 || (mode >= 768 && mode <= 776) ? mode : 0;
}

int32_t Rendering::get_elements_for_type(int32_t, int32_t float_count) {
  // The type argument is ignored and the division truncates, so 10 floats give 2.
  return float_count / 4;
}

double Rendering::fovx_to_y(double fovx, double aspect) {
  const double pi = std::numbers::pi;
  // fovx 90 with aspect 2: tan 45° is 1, divided by 2 is 0.5, atan gives 26.57°, doubled gives
  // 53.13°.
  return 2 * std::atan(std::tan(fovx * pi / 180 * 0.5) * (1 / aspect)) * 180 / pi;
}

namespace {
using namespace calvane::byname;
rt::TypeInfo build_info() {
  rt::TypeBuilder<Rendering> b("calvane.utils.Rendering");
  b.static_fn("gl_blend_mode_from_BlendMode",
              [](const rt::Args& a) { return rt::Value(Rendering::gl_blend_mode_from_BlendMode(integer(a, 0))); });
  b.static_fn("get_elements_for_type", [](const rt::Args& a) {
    return rt::Value(Rendering::get_elements_for_type(integer(a, 0), integer(a, 1)));
  });
  b.static_fn("fovx_to_y", [](const rt::Args& a) {
    return rt::Value(Rendering::fovx_to_y(num(a, 0), num(a, 1)));
  });
  return b.build();
}
}  // namespace

const rt::TypeInfo& Rendering::info() {
  static const rt::TypeInfo table = build_info();
  return table;
}
const rt::TypeInfo& Rendering::type_info() const { return info(); }

}  // namespace calvane::utils
