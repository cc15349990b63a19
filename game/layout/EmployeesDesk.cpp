/*
 * Slides the closed staff book along x on SHOW and HIDE. Show brings it to the screen's right
 * edge; hide moves it a further scaled width of its own past that edge. Adding it to an entity
 * that is not a sprite fails at once.
 */
#include "game/layout/EmployeesDesk.h"

#include "engine/visuals/Sprite.h"
#include "game/components/Listen.h"
#include "game/layout/LayoutSlide.h"
#include "game/utility/GameEvents.h"
#include "game/utility/Resolution.h"
#include "renderer/math/Vector.h"
#include "runtime/Reflect.h"

namespace components::desk {

EmployeesDesk::EmployeesDesk() : vesk::Component(rt::Record::make({{"name", NAME}})) {}

// The check runs when the component is attached, not at `init`, so a wrong entity fails
// immediately.
void EmployeesDesk::onadded() {
  layout::requireSprite(NAME, get_entity());
  listen(*this, GameEvents::SHOW, &EmployeesDesk::show);
  listen(*this, GameEvents::HIDE, &EmployeesDesk::hide);
}

void EmployeesDesk::show(const rt::Value&) {
  auto sprite = std::dynamic_pointer_cast<vesk::Sprite>(get_entity());
  layout::slide(sprite, true, utility::Resolution::PercentageToPos(100, 0)->x, true);
}

// The sprite's width is scaled by the resolution's x ratio; a sprite without a size stops at the
// right edge itself.
void EmployeesDesk::hide(const rt::Value&) {
  auto sprite = std::dynamic_pointer_cast<vesk::Sprite>(get_entity());
  if (!sprite) return;
  const double width = sprite->size ? sprite->size->x : 0;
  layout::slide(sprite, true,
                utility::Resolution::PercentageToPos(100, 0)->x +
                    utility::Resolution::get_ratio()->x * width,
                false);
}

// Registers the type with a factory that ignores its arguments and exposes show and hide by name.
const rt::TypeInfo& EmployeesDesk::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<EmployeesDesk>("components.desk.EmployeesDesk", &vesk::Component::type_table())
          .factory([](const rt::Args&) { return std::make_shared<EmployeesDesk>(); })
          .method("show", [](EmployeesDesk& c, const rt::Args& a) { c.show(rt::arg(a, 0)); })
          .method("hide", [](EmployeesDesk& c, const rt::Args& a) { c.hide(rt::arg(a, 0)); })
          .build();
  return info;
}

const rt::TypeInfo& EmployeesDesk::type_info() const {
  return classInfo();
}

}  // namespace components::desk
