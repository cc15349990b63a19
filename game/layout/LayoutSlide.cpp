/*
 * Moves a book entity by tweening one coordinate of its position over SLIDE_SECONDS, and checks
 * that a book's entity is a sprite, raising a control error that names the owner when it is not.
 */
#include "game/layout/LayoutSlide.h"

#include "engine/visuals/Sprite.h"
#include "game/ui/ControlSupport.h"
#include "renderer/math/Vector.h"

namespace layout {

vesk::tween::IGenericActuatorPtr slide(const std::shared_ptr<vesk::Entity>& entity, bool alongX,
                                       double target, bool overwrite) {
  // A null entity, or one whose position is null, gives a null actuator, so callers must check the
  // result before using it.
  auto pos = entity ? entity->get_pos() : nullptr;
  if (!pos) return nullptr;
  return vesk::tween::Actuate::tween(rt::Value(pos), SLIDE_SECONDS,
                                     rt::Value(rt::Record::make({{alongX ? "x" : "y", target}})),
                                     overwrite);
}

std::shared_ptr<vesk::Sprite> requireSprite(const std::string& owner,
                                            const std::shared_ptr<vesk::Entity>& entity) {
  auto sprite = std::dynamic_pointer_cast<vesk::Sprite>(entity);
  if (!sprite) ui::controlError(owner, "its entity is not a sprite");
  return sprite;
}

}  // namespace layout
