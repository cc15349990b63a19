#pragma once
// The game is laid out for a fixed resolution and drawn scaled to the window by a whole-number
// factor, so pixel art keeps square pixels. This singleton holds both resolutions, that factor
// and one percent of the window, from which screens place their sprites.
#include <memory>

#include "renderer/math/Forward.h"
#include "runtime/Object.h"

namespace utility {

class Resolution : public rt::Object {
 public:
  // Until the first `initialize` every vector is (0, 0): nothing is scaled or placed yet, and
  // nothing reads a missing value.
  Resolution();

  calvane::VectorPtr m_fixedResolution;
  calvane::VectorPtr m_currentResolution;
  calvane::VectorPtr m_ratio;
  calvane::VectorPtr m_percentage;

  // Made on first use.
  static Resolution& instance();
  // Recomputes every value from the layout resolution and the window's size. A window smaller
  // than the layout in either direction gives the ratio 0.
  static void initialize(const calvane::VectorPtr& fixed, const calvane::VectorPtr& current);
  // Replaced by every `initialize`: a vector read earlier keeps the earlier factor.
  static calvane::VectorPtr get_ratio();
  // A new vector at those percentages of the window, each coordinate cut to whole pixels.
  static calvane::VectorPtr PercentageToPos(double xPercent, double yPercent);
  // Forgets the instance (tests).
  static void Drop();

  const rt::TypeInfo& type_info() const override;

 private:
  static std::unique_ptr<Resolution> m_instance;
};

}  // namespace utility
