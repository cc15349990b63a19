#pragma once
// Handlers that an engine object connects on another object's emitter, transform or timer.
// The other object may outlive the connecting one, and a handler may destroy or drop its own
// object (a button whose press empties the scene), so such a handler:
//   - does nothing once its owner is freed;
//   - holds a strong reference to the owner for the length of each call, so the owner is never
//     freed while one of its own methods runs;
//   - has the identity of the method bound to the owner, so `off`/`unlisten` finds it again.
// The owner must already be held by a shared_ptr when the handler is called.
//
// A freed owner's handler may stay in a list, and a new owner may be made at its address. An
// emitter refuses a handler equal to one it holds, so the new owner's handler must never equal
// the old one's: an owner with a life token puts its life in the identity. Such a handler keeps
// the owner's address and its token's two numbers, and copies as plain bytes (a walk calls it
// through a copy on every move). Other owners' handlers keep a weak link, which pins the
// owner's allocation, so their address cannot be reused while the handler exists.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <type_traits>
#include <utility>

#include "renderer/math/Listener.h"
#include "runtime/Handler.h"
#include "runtime/Object.h"

namespace vesk {

namespace detail {
// The callable of an owner with a life token: plain bytes. `Quiet{}(*owner)` true ends a call
// before any reference to the owner is taken, and says so ahead to whoever asks
// (rt::Handler::quiet): a transform whose position handlers all answer so leaves the walk out.
template <typename C, typename Call, typename Quiet, typename... Args>
struct HeldByLife {
  C* owner;
  calvane::LifeToken::Watch life;
  bool quiet() const {
    if constexpr (requires { Quiet::kept_as_hint; }) {
#ifndef NDEBUG
      Quiet::check(life, *owner);
#endif
      return life.gone_or_hinted();
    } else {
      return !life.alive() || Quiet{}(*owner);
    }
  }
  void operator()(Args... args) const {
    if (quiet()) return;
    // null while the owner's last reference is being dropped
    if (auto keep = owner->weak_from_this().lock()) Call{}(owner, std::forward<Args>(args)...);
  }
};

// A question `Quiet(owner)` that the owner keeps as its life's hint (held_unless).
template <auto Quiet, typename C>
struct Hinted {
  static constexpr bool kept_as_hint = true;
  // Aborts when the hint of a living owner differs from the question's own answer.
  static void check(const calvane::LifeToken::Watch& life, const C& owner) {
    if (life.alive() && life.gone_or_hinted() != Quiet(owner)) {
      std::fprintf(stderr, "held_unless: the owner's hint says %d, its own answer %d\n",
                   int(life.gone_or_hinted()), int(Quiet(owner)));
      std::abort();
    }
  }
};

// The handler of an owner with a life token, the owner's life in its identity.
template <auto Method, typename Call, typename Quiet, typename... Args, typename C>
rt::Handler<Args...> held_by_life(C* owner) {
  const auto key = reinterpret_cast<uintptr_t>(&rt::detail::MethodTag<Method>::tag);
  const calvane::LifeToken::Watch life = owner->_handler_life.watch();
  return rt::Handler<Args...>::with_identity(
      owner, key, HeldByLife<C, Call, Quiet, Args...>{owner, life}, calvane::life_number(life));
}
}  // namespace detail

template <auto Method, typename... Args, typename C, typename Call>
rt::Handler<Args...> held_with(C* owner, Call call) {
  if constexpr (std::is_empty_v<Call> && std::is_default_constructible_v<Call> &&
                requires { owner->_handler_life.watch(); }) {
    auto never = [](const C&) { return false; };
    return detail::held_by_life<Method, Call, decltype(never), Args...>(owner);
  } else {
    const auto key = reinterpret_cast<uintptr_t>(&rt::detail::MethodTag<Method>::tag);
    std::weak_ptr<rt::Object> weak = owner->weak_from_this();
    return rt::Handler<Args...>::with_identity(owner, key, [owner, weak, call](Args... args) {
      if (auto keep = weak.lock()) call(owner, std::forward<Args>(args)...);
    });
  }
}

// `Method` itself, called with the handler's arguments.
template <auto Method, typename... Args, typename C>
rt::Handler<Args...> held(C* owner) {
  return held_with<Method, Args...>(
      owner, [](C* o, Args... args) { (o->*Method)(std::forward<Args>(args)...); });
}

// `held<Method>` (the same identity) for a method that does nothing while `Quiet(*owner)` is
// true: such a call returns without taking a reference. The owner keeps that answer as the hint
// of its `_handler_life` (set_hint after every change of what `Quiet` reads), so the call, and
// whoever asks the handler ahead, read the owner's life word alone, not the owner: a move of an
// entity nobody hears then reads nothing of the entity. Checked against `Quiet` itself in builds
// with assertions.
template <auto Method, auto Quiet, typename... Args, typename C>
rt::Handler<Args...> held_unless(C* owner) {
  auto call = [](C* o, Args... args) { (o->*Method)(std::forward<Args>(args)...); };
  return detail::held_by_life<Method, decltype(call), detail::Hinted<Quiet, C>, Args...>(owner);
}

}  // namespace vesk
