#include "game/ui/RegisterUITypes.h"

#include "game/ui/GeomButton.h"
#include "game/ui/Separator.h"
#include "game/ui/UIControl.h"
#include "game/ui/Window.h"
#include "runtime/Reflect.h"

void registerUITypes() {
  auto& registry = rt::ClassRegistry::instance();
  for (const rt::TypeInfo* info : {&ui::UIControl::classInfo(), &ui::GeomButton::classInfo(),
                                   &ui::Separator::classInfo(), &ui::Window::classInfo()})
    registry.add(*info);
}
