#pragma once
// Open desk views take the whole scene's input: they tell every other entity to stop taking
// it, and hand it back to every entity when they are put away.
#include <memory>
#include <string>

namespace vesk {
class Entity;
}

namespace components::desk {

// Fires `event` (no payload) on the bus of every entity of the default scene but `except`
// (compared as the same object; null spares none). Entities that join or leave the scene
// while the event runs are not visited twice nor visited after they left.
void fireOnEveryEntity(const std::string& event,
                       const std::shared_ptr<vesk::Entity>& except = nullptr);

}  // namespace components::desk
