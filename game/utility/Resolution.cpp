/*
 * Holds the layout and window resolutions in one instance, made on first use. From them,
 * initialize derives a whole-number scale and one percent of the window, and the static getters
 * read those derived vectors. Every initialize replaces the vectors rather than changing them in
 * place. The reflection table exposes the fields and the three statics by name.
 */
#include "game/utility/Resolution.h"

#include <algorithm>
#include <cmath>

#include "renderer/math/Vector.h"
#include "runtime/Reflect.h"

namespace utility {

std::unique_ptr<Resolution> Resolution::m_instance;

Resolution::Resolution()
    : m_fixedResolution(calvane::Vector::create()),
      m_currentResolution(calvane::Vector::create()),
      m_ratio(calvane::Vector::create()),
      m_percentage(calvane::Vector::create()) {}

Resolution& Resolution::instance() {
  if (!m_instance) m_instance = std::make_unique<Resolution>();
  return *m_instance;
}

void Resolution::initialize(const calvane::VectorPtr& fixed, const calvane::VectorPtr& current) {
  Resolution& r = instance();
  // A null argument becomes (0, 0), so the divisions below always read a vector rather than a null
  // pointer.
  r.m_fixedResolution = fixed ? fixed : calvane::Vector::create();
  r.m_currentResolution = current ? current : calvane::Vector::create();
  const calvane::Vector& f = *r.m_fixedResolution;
  const calvane::Vector& c = *r.m_currentResolution;
  // One percent per axis: a 1920 by 1080 window gives (19.2, 10.8).
  r.m_percentage = calvane::Vector::create(c.x / 100, c.y / 100);
  // Per-axis factors: a 1920 by 1080 window over a 640 by 360 layout gives 3 and 3, and over a 640
  // by 480 layout gives 3 and 2.25.
  double x = c.x / f.x, y = c.y / f.y;
  // NaN is tested first because std::min would otherwise return one side or the other depending on
  // argument order.
  double smaller = (std::isnan(x) || std::isnan(y)) ? NAN : std::min(x, y);
  // Cut toward zero, so 2.25 becomes 2 and any factor below 1 becomes 0.
  double whole = std::trunc(smaller);
  // A layout of zero size (or a window of none) would scale by NaN or infinity; scale by
  // nothing instead, like any window too small for the layout.
  if (!std::isfinite(whole)) whole = 0;
  r.m_ratio = calvane::Vector::create(whole, whole);
}

calvane::VectorPtr Resolution::get_ratio() {
  return instance().m_ratio;
}

calvane::VectorPtr Resolution::PercentageToPos(double xPercent, double yPercent) {
  const calvane::Vector& p = *instance().m_percentage;
  // With the 1920 by 1080 window, percentages (50, 25) give (960, 270), and any fraction of a
  // pixel is cut toward zero.
  return calvane::Vector::create(std::trunc(p.x * xPercent), std::trunc(p.y * yPercent));
}

// The next instance() call makes a fresh instance whose vectors are all (0, 0).
void Resolution::Drop() {
  m_instance.reset();
}

// The table is built once, on the first call, and shared by every instance.
const rt::TypeInfo& Resolution::type_info() const {
  static const rt::TypeInfo info =
      rt::TypeBuilder<Resolution>("utility.Resolution")
          .field("m_fixedResolution", &Resolution::m_fixedResolution)
          .field("m_currentResolution", &Resolution::m_currentResolution)
          .field("m_ratio", &Resolution::m_ratio)
          .field("m_percentage", &Resolution::m_percentage)
          .static_fn("get_ratio", [](const rt::Args&) { return rt::Value(get_ratio()); })
          .static_fn("PercentageToPos",
                     [](const rt::Args& a) {
                       return rt::Value(
                           PercentageToPos(rt::arg(a, 0).to_number(), rt::arg(a, 1).to_number()));
                     })
          .static_fn("initialize",
                     [](const rt::Args& a) {
                       initialize(rt::arg(a, 0).object_as<calvane::Vector>(),
                                  rt::arg(a, 1).object_as<calvane::Vector>());
                     })
          .build();
  return info;
}

}  // namespace utility
