#include "game/distribution/RegisterDistributionTypes.h"

#include "game/distribution/PapersInStock.h"
#include "game/distribution/TokenStack.h"
#include "runtime/Reflect.h"

void registerDistributionTypes() {
  auto& registry = rt::ClassRegistry::instance();
  for (const rt::TypeInfo* info : {&components::distribution::TokenStack::classInfo(),
                                   &components::distribution::PapersInStock::classInfo()})
    registry.add(*info);
}
