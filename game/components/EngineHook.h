#pragma once
// A component's own input hook as a handler of its entity's engine events. Two hooks of the same
// method on the same component are the same handler, so the one made in `onremoved` takes off
// the one made in `init`; the handler holds the component weakly and does nothing once it is
// gone.
#include <memory>

#include "runtime/Handler.h"
#include "runtime/Value.h"

namespace components {

template <auto Method, typename Event, typename C>
rt::Handler<const rt::Value&> engineHook(C& component) {
  std::weak_ptr<C> self = std::dynamic_pointer_cast<C>(component.shared_from_this());
  return rt::Handler<const rt::Value&>::with_identity(
      &component, reinterpret_cast<uintptr_t>(&rt::detail::MethodTag<Method>::tag),
      [self](const rt::Value& event) {
        if (auto c = self.lock()) ((*c).*Method)(event.object_as<Event>());
      });
}

}  // namespace components
