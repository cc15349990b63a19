/*
 * Implements the vertical gauge. onadded finds the owning sprite, and setFillPercentage clamps the
 * given percent and writes it into that sprite's y scale. The reflection entry exposes the sprite
 * field and both methods, so script data can drive the bar by name.
 */
#include "game/components/RepBar.h"

#include <algorithm>

#include "renderer/math/Vector.h"
#include "runtime/Reflect.h"

namespace components {

int32_t RepBar::FULL_SIZE = 47;
int32_t RepBar::EMPTY_SIZE = 0;
// With ONE_PERCENT at 0.47, 100 percent gives a y scale of -47, the same number as FULL_SIZE, and
// 50 percent gives -23.5.
double RepBar::ONE_PERCENT = 0.47;

RepBar::RepBar() : vesk::Component(rt::Record::make({{"name", NAME}})) {}

void RepBar::onadded() {
  // Null when the entity is not a sprite, and setFillPercentage then does nothing.
  m_sprite = std::dynamic_pointer_cast<vesk::Sprite>(get_entity());
}

int32_t RepBar::clampValue(int32_t value) const {
  return std::clamp(value, 0, 100);
}

void RepBar::setFillPercentage(int32_t percent) {
  auto sprite = m_sprite.lock();
  if (!sprite) return;
  auto scale = sprite->get_scale();
  // Example: 150 clamps to 100 and sets y to -47, while -5 clamps to 0 and sets y to 0. A sprite
  // without a scale vector is left alone.
  if (scale) scale->set_y(-clampValue(percent) * ONE_PERCENT);
}

const rt::TypeInfo& RepBar::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<RepBar>("components.RepBar", &vesk::Component::type_table())
          .factory([](const rt::Args&) { return std::make_shared<RepBar>(); })
          .field("m_sprite", [](const RepBar& c) { return rt::Value(c.m_sprite.lock()); },
                 [](RepBar& c, const rt::Value& v) { c.m_sprite = v.object_as<vesk::Sprite>(); })
          .method("setFillPercentage",
                  [](RepBar& c, const rt::Args& a) {
                    // A call with no arguments sets the bar to 0, and the cast truncates a
                    // fractional number toward zero, so 42.9 becomes 42.
                    c.setFillPercentage(a.empty() ? 0 : static_cast<int32_t>(a[0].to_number()));
                  })
          .method("clampValue",
                  [](RepBar& c, const rt::Args& a) {
                    return rt::Value(c.clampValue(a.empty() ? 0 : static_cast<int32_t>(a[0].to_number())));
                  })
          .build();
  return info;
}

const rt::TypeInfo& RepBar::type_info() const {
  return classInfo();
}

}  // namespace components
