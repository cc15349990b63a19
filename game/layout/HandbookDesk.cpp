/*
 * Moves the closed handbook sprite in and out of view. A "show" on its entity slides it to y 0,
 * and a "hide" slides it up by its own height scaled by the resolution's y ratio, both through
 * layout::slide. onadded checks that the entity is a sprite before it registers both listeners.
 * classInfo exposes show and hide by name to the runtime.
 */
#include "game/layout/HandbookDesk.h"

#include "engine/visuals/Sprite.h"
#include "game/components/Listen.h"
#include "game/layout/LayoutSlide.h"
#include "game/utility/GameEvents.h"
#include "game/utility/Resolution.h"
#include "renderer/math/Vector.h"
#include "runtime/Reflect.h"

namespace components::desk {

HandbookDesk::HandbookDesk() : vesk::Component(rt::Record::make({{"name", NAME}})) {}

void HandbookDesk::onadded() {
  layout::requireSprite(NAME, get_entity());
  listen(*this, GameEvents::SHOW, &HandbookDesk::show);
  listen(*this, GameEvents::HIDE, &HandbookDesk::hide);
}

void HandbookDesk::show(const rt::Value&) {
  layout::slide(get_entity(), false, 0, false);
}

void HandbookDesk::hide(const rt::Value&) {
  auto sprite = std::dynamic_pointer_cast<vesk::Sprite>(get_entity());
  if (!sprite) return;
  // A sprite without a size counts as zero high, so hide then targets y 0, the same place as show;
  // for a height of 40 and a y ratio of 2 the target is -80.
  const double height = sprite->size ? sprite->size->y : 0;
  layout::slide(sprite, false, 0 - utility::Resolution::get_ratio()->y * height, false);
}

const rt::TypeInfo& HandbookDesk::classInfo() {
  // The payload of a runtime call is handed through as argument 0; neither handler reads it.
  static const rt::TypeInfo info =
      rt::TypeBuilder<HandbookDesk>("components.desk.HandbookDesk", &vesk::Component::type_table())
          .factory([](const rt::Args&) { return std::make_shared<HandbookDesk>(); })
          .method("show", [](HandbookDesk& c, const rt::Args& a) { c.show(rt::arg(a, 0)); })
          .method("hide", [](HandbookDesk& c, const rt::Args& a) { c.hide(rt::arg(a, 0)); })
          .build();
  return info;
}

const rt::TypeInfo& HandbookDesk::type_info() const {
  return classInfo();
}

}  // namespace components::desk
