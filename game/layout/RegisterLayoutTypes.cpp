#include "game/layout/RegisterLayoutTypes.h"

#include "runtime/Reflect.h"

void registerLayoutTypes() {
  [[maybe_unused]] auto& registry = rt::ClassRegistry::instance();
}
