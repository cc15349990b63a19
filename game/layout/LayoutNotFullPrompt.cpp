/*
 * Builds the yes/no prompt for a layout that is not full from the fixed DESIGN and keeps it hidden
 * until show() is called. classInfo registers it with the runtime as a Sprite subtype. Its factory
 * goes through vesk::Entity::create, and its show and hide take no arguments.
 */
#include "game/layout/LayoutNotFullPrompt.h"

#include "runtime/Reflect.h"

namespace components::desk {

const YesNoPrompt::Design LayoutNotFullPrompt::DESIGN = {"LayoutNotFullPrompt", "layout_not_full_prompt", "layout_paper_not_full/layout_paper_not_full", 115, 62, 50, 63};

void LayoutNotFullPrompt::construct(const rt::RecordPtr&) {
  build(DESIGN);
  startHidden();
}

const rt::TypeInfo& LayoutNotFullPrompt::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<LayoutNotFullPrompt>("components.desk.LayoutNotFullPrompt", &vesk::Sprite::type_table())
          .factory([](const rt::Args&) { return vesk::Entity::create<LayoutNotFullPrompt>(); })
          .method("show", [](LayoutNotFullPrompt& p, const rt::Args&) { p.show(); })
          .method("hide", [](LayoutNotFullPrompt& p, const rt::Args&) { p.hide(); })
          .build();
  return info;
}

const rt::TypeInfo& LayoutNotFullPrompt::type_info() const {
  return classInfo();
}

}  // namespace components::desk
