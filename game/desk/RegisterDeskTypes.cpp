#include "game/desk/RegisterDeskTypes.h"

#include "runtime/Reflect.h"

void registerDeskTypes() {
  [[maybe_unused]] auto& registry = rt::ClassRegistry::instance();
}
