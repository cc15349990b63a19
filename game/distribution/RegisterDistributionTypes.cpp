#include "game/distribution/RegisterDistributionTypes.h"

#include "runtime/Reflect.h"

void registerDistributionTypes() {
  [[maybe_unused]] auto& registry = rt::ClassRegistry::instance();
}
