#include "engine/RegisterTypes.h"

#include "engine/core/Emitter.h"
#include "engine/core/Events.h"
#include "engine/core/ID.h"
#include "engine/core/Objects.h"
#include "runtime/Reflect.h"

namespace vesk {

void register_types() {
  auto& registry = rt::ClassRegistry::instance();
  registry.add(Emitter::type_table());
  registry.add(ID::type_table());
  registry.add(Objects::type_table());
  registry.add(Events().type_info());
}

}  // namespace vesk
