#pragma once
// Connecting a component's methods to entity events. The listener holds the component weakly:
// once the component is gone the listener does nothing, so an event fired on a bus that
// outlived a component never reaches a freed object.
#include <memory>
#include <string>

#include "engine/core/Events.h"
#include "engine/scene/Entity.h"

namespace components {

// Calls `method` of `component` with the payload of every `event` fired on `entity`'s bus.
template <typename C>
void listenOn(const std::shared_ptr<vesk::Entity>& entity, C& component, const std::string& event,
              void (C::*method)(const rt::Value&)) {
  if (!entity || !entity->events) return;
  std::weak_ptr<C> self = std::dynamic_pointer_cast<C>(component.shared_from_this());
  entity->events->listen(event, [self, method](const rt::Value& data) {
    if (auto c = self.lock()) ((*c).*method)(data);
  });
}

// The same on the component's own entity.
template <typename C>
void listen(C& component, const std::string& event, void (C::*method)(const rt::Value&)) {
  listenOn(component.get_entity(), component, event, method);
}

}  // namespace components
