/*
 * Resolves entities by name in the engine's default scene. Each missing name is logged once
 * through reportOnce and gives null; fireOn builds on that lookup, so firing at a missing entity
 * is only logged.
 */
#include "game/components/Lookup.h"

#include "engine/core/Vesk.h"
#include "engine/scene/Scene.h"
#include "game/utility/EntityEvents.h"

namespace components {

std::shared_ptr<vesk::Entity> sceneEntity(const std::string& name) {
  auto scene = vesk::Vesk::scene;
  auto found = scene ? scene->get(name) : nullptr;
  if (!found) utility::reportOnce("scene has no entity \"" + name + "\"");
  return found;
}

void fireOn(const std::string& entityName, const std::string& event) {
  utility::fire(sceneEntity(entityName), event);
}

}  // namespace components
