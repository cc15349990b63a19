/*
 * Builds the prompt from its fixed design and registers it as a sprite type,
 * "components.desk.NotEveryEmployeePrompt", whose factory creates the entity and whose reflected
 * show and hide forward to the prompt's own methods.
 */
#include "game/layout/NotEveryEmployeePrompt.h"

#include "runtime/Reflect.h"

namespace components::desk {

const YesNoPrompt::Design NotEveryEmployeePrompt::DESIGN = {"NotEveryEmployeePrompt", "not_every_employee_prompt", "not_every_employee_prompt/not_every_employee_prompt", 134, 90, 70, 91};

void NotEveryEmployeePrompt::construct(const rt::RecordPtr&) {
  build(DESIGN);
}

const rt::TypeInfo& NotEveryEmployeePrompt::classInfo() {
  // The type info is built once, on the first call, and type_info returns that same object.
  static const rt::TypeInfo info =
      rt::TypeBuilder<NotEveryEmployeePrompt>("components.desk.NotEveryEmployeePrompt", &vesk::Sprite::type_table())
          .factory([](const rt::Args&) { return vesk::Entity::create<NotEveryEmployeePrompt>(); })
          .method("show", [](NotEveryEmployeePrompt& p, const rt::Args&) { p.show(); })
          .method("hide", [](NotEveryEmployeePrompt& p, const rt::Args&) { p.hide(); })
          .build();
  return info;
}

const rt::TypeInfo& NotEveryEmployeePrompt::type_info() const {
  return classInfo();
}

}  // namespace components::desk
