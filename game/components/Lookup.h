#pragma once
// Finding the scene entities and components that the game's objects name instead of holding
// ("cursor", "deskmat", "paper_" + n ...). A lookup that finds nothing is logged once and
// gives null; the caller then does nothing.
#include <memory>
#include <string>

#include "engine/scene/Entity.h"
#include "game/utility/ReportOnce.h"

namespace components {

// The entity of that exact name in the default scene (`Vesk::scene`).
std::shared_ptr<vesk::Entity> sceneEntity(const std::string& name);

// The component of that name on the entity, as T.
template <typename T>
std::shared_ptr<T> componentOf(const std::shared_ptr<vesk::Entity>& entity,
                               const std::string& name) {
  if (!entity) return nullptr;
  auto found = std::dynamic_pointer_cast<T>(entity->get(name));
  if (!found)
    utility::reportOnce("entity \"" + entity->name + "\" has no component \"" + name + "\"");
  return found;
}

// The component of that name on the scene entity of that name.
template <typename T>
std::shared_ptr<T> sceneComponent(const std::string& entityName, const std::string& name) {
  return componentOf<T>(sceneEntity(entityName), name);
}

// Fires the event with no payload on the bus of the scene entity of that name.
void fireOn(const std::string& entityName, const std::string& event);

}  // namespace components
