#include "game/desk/RegisterDeskTypes.h"

#include "game/desk/DeskMat.h"
#include "game/desk/Letter.h"
#include "game/desk/LetterDeskBundle.h"
#include "game/desk/LetterTray.h"
#include "runtime/Reflect.h"

void registerDeskTypes() {
  auto& registry = rt::ClassRegistry::instance();
  for (const rt::TypeInfo* info :
       {&components::desk::DeskMat::classInfo(), &components::desk::LetterTray::classInfo(),
        &components::desk::Letter::classInfo(), &components::desk::LetterDeskBundle::classInfo()})
    registry.add(*info);
}
