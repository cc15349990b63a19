#include "game/desk/SceneBroadcast.h"

#include <vector>

#include "engine/core/Vesk.h"
#include "engine/scene/Scene.h"
#include "game/utility/EntityEvents.h"

namespace components::desk {

void fireOnEveryEntity(const std::string& event, const std::shared_ptr<vesk::Entity>& except) {
  auto scene = vesk::Vesk::scene;
  if (!scene) return;
  // A listener may add or remove entities; walk the members as they were when the event began.
  const std::vector<std::shared_ptr<vesk::Entity>> members = scene->_members;
  for (const auto& entity : members) {
    if (!entity || entity == except || entity->scene.lock() != scene) continue;
    utility::fire(entity, event);
  }
}

}  // namespace components::desk
