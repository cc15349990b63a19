#include "engine/debug/RegisterTypes.h"

#include "engine/debug/BatcherDebugView.h"
#include "engine/debug/DebugView.h"
#include "runtime/Reflect.h"

namespace vesk::debug {

void register_types() {
  auto& registry = rt::ClassRegistry::instance();
  registry.add(DebugView::type_table());
  registry.add(BatcherDebugView::type_table());
}

}  // namespace vesk::debug
