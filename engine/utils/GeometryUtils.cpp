#include "engine/utils/GeometryUtils.h"

#include <cmath>

#include "runtime/Number.h"
#include "runtime/Reflect.h"

namespace vesk::utils {

int GeometryUtils::segments_for_smooth_circle(double radius, std::optional<double> smooth) const {
  return rt::to_int32_nan_min(std::sqrt(radius) * smooth.value_or(5));
}

bool GeometryUtils::crossing_test(double px, double py, size_t n,
                                  const std::function<std::pair<double, double>(size_t)>& at) {
  bool inside = false;
  if (n == 0) return false;
  auto [xj, yj] = at(n - 1);
  for (size_t i = 0; i < n; ++i) {
    const auto [xi, yi] = at(i);
    // The division only runs for an edge that straddles py, so its divisor is never 0.
    if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
    xj = xi;
    yj = yi;
  }
  return inside;
}

const rt::TypeInfo& GeometryUtils::type_info() const {
  static const rt::TypeInfo info =
      rt::TypeBuilder<GeometryUtils>("vesk.utils.GeometryUtils")
          .factory([](const rt::Args&) { return std::make_shared<GeometryUtils>(); })
          .method("segments_for_smooth_circle",
                  [](GeometryUtils& g, const rt::Args& a) {
                    return rt::Value(g.segments_for_smooth_circle(
                        rt::arg(a, 0).to_number(),
                        rt::Convert<std::optional<double>>::from(rt::arg(a, 1))));
                  })
          .build();
  return info;
}

}  // namespace vesk::utils
