#pragma once
// Handlers that an engine object connects on another object's emitter, transform or timer.
// The other object may outlive the connecting one, and a handler may destroy or drop its own
// object (a button whose press empties the scene), so such a handler:
//   - keeps only a weak link to its owner and does nothing once the owner is freed;
//   - holds a strong reference to the owner for the length of each call, so the owner is never
//     freed while one of its own methods runs;
//   - has the identity of the method bound to the owner, so `off`/`unlisten` finds it again.
// The owner must already be held by a shared_ptr when the handler is made.
#include <cstdint>
#include <memory>
#include <utility>

#include "runtime/Handler.h"
#include "runtime/Object.h"

namespace vesk {

template <auto Method, typename... Args, typename C, typename Call>
rt::Handler<Args...> held_with(C* owner, Call call) {
  std::weak_ptr<rt::Object> weak = owner->weak_from_this();
  return rt::Handler<Args...>::with_identity(
      owner, reinterpret_cast<uintptr_t>(&rt::detail::MethodTag<Method>::tag),
      [owner, weak, call](Args... args) {
        if (auto keep = weak.lock()) call(owner, std::forward<Args>(args)...);
      });
}

// `Method` itself, called with the handler's arguments.
template <auto Method, typename... Args, typename C>
rt::Handler<Args...> held(C* owner) {
  return held_with<Method, Args...>(
      owner, [](C* o, Args... args) { (o->*Method)(std::forward<Args>(args)...); });
}

}  // namespace vesk
