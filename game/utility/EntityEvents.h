#pragma once
// Firing a named event on one entity's own bus.
#include <memory>
#include <string>

#include "runtime/Value.h"

namespace vesk {
class Entity;
}

namespace utility {

// Nothing happens for a null or destroyed entity: a destroyed entity has no bus, and its
// components' listeners went with it.
void fire(const std::shared_ptr<vesk::Entity>& entity, const std::string& event,
          const rt::Value& data = {});

}  // namespace utility
