#include "game/components/RegisterComponentTypes.h"

#include "game/components/CityMap.h"
#include "game/components/DistributionAmount.h"
#include "game/components/MouseEvents.h"
#include "game/components/ObjectIdentifier.h"
#include "game/components/ObjectTween.h"
#include "game/components/ReturnToOriginDrop.h"
#include "game/components/SpriteCursor.h"
#include "game/components/TokenStackHandler.h"
#include "runtime/Reflect.h"

void registerComponentTypes() {
  auto& registry = rt::ClassRegistry::instance();
  for (const rt::TypeInfo* info :
       {&components::MouseEvents::classInfo(), &components::ObjectIdentifier::classInfo(),
        &components::SpriteCursor::classInfo(), &components::ReturnToOriginDrop::classInfo(),
        &components::ObjectTween::classInfo(), &components::map::DistributionAmount::classInfo(),
        &components::TokenStackHandler::classInfo(), &components::map::Map::classInfo()})
    registry.add(*info);
}
