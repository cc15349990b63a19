/*
 * Adds the by-name type table of each debug type to the shared class registry, so the runtime can
 * find and create them by name.
 */
#include "engine/debug/RegisterTypes.h"

#include "engine/debug/BatcherDebugView.h"
#include "engine/debug/DebugView.h"
#include "engine/debug/ConsoleWindow.h"
#include "engine/debug/ProfilerBar.h"
#include "engine/debug/ProfilerDebugView.h"
#include "engine/debug/ProfilerValue.h"
#include "engine/debug/SceneDebugView.h"
#include "engine/debug/StatsDebugView.h"
#include "engine/debug/TraceDebugView.h"
#include "runtime/Reflect.h"

namespace vesk::debug {

void register_types() {
  auto& registry = rt::ClassRegistry::instance();
  // DebugView's table comes first; the view tables below name it as their parent.
  registry.add(DebugView::type_table());
  registry.add(Inspector::type_table());
  registry.add(TraceDebugView::type_table());
  registry.add(StatsDebugView::type_table());
  registry.add(SceneDebugView::type_table());
  registry.add(ProfilerValue::type_table());
  registry.add(ProfilerBar::type_table());
  registry.add(ProfilerDebugView::type_table());
  registry.add(BatcherDebugView::type_table());
}

}  // namespace vesk::debug
