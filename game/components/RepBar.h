#pragma once
// A vertical gauge: a percentage from 0 to 100 stretches the owning sprite upwards from its
// origin (a negative y scale), one percent being ONE_PERCENT of the sprite's own height.
#include "engine/scene/Component.h"
#include "engine/visuals/Sprite.h"

namespace components {

class RepBar : public vesk::Component {
 public:
  static constexpr const char* NAME = "RepBar";
  static int32_t FULL_SIZE;
  static int32_t EMPTY_SIZE;
  static double ONE_PERCENT;

  RepBar();

  // The owning entity when it is a sprite.
  // Held weakly: the entity holds its components.
  std::weak_ptr<vesk::Sprite> m_sprite;

  void onadded() override;

  // The y scale becomes minus the clamped percent times ONE_PERCENT; x is kept. Without a
  // sprite there is nothing to stretch.
  virtual void setFillPercentage(int32_t percent);
  virtual int32_t clampValue(int32_t value) const;

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();
};

}  // namespace components
