#pragma once
// The 0.2-second slides of the desk's books along one axis of their position.
#include <memory>

#include "engine/tween/Actuate.h"

namespace vesk {
class Entity;
class Sprite;
}  // namespace vesk

namespace layout {

inline constexpr double SLIDE_SECONDS = 0.2;

// Tweens the entity's position to `target` along x (`alongX`) or y. With `overwrite`, a slide
// still running on that position is stopped first. Null when there is nothing to move.
vesk::tween::IGenericActuatorPtr slide(const std::shared_ptr<vesk::Entity>& entity, bool alongX,
                                       double target, bool overwrite);

// The entity as the sprite such a book must be; raises "<owner>:: its entity is not a sprite".
std::shared_ptr<vesk::Sprite> requireSprite(const std::string& owner,
                                            const std::shared_ptr<vesk::Entity>& entity);

}  // namespace layout
