#include "game/utility/EntityEvents.h"

#include "engine/core/Events.h"
#include "engine/scene/Entity.h"

namespace utility {

void fire(const std::shared_ptr<vesk::Entity>& entity, const std::string& event,
          const rt::Value& data) {
  if (!entity || entity->destroyed || !entity->events) return;
  auto bus = entity->events;  // a listener may destroy the entity, which drops its bus
  bus->fire(event, data);
}

}  // namespace utility
