#pragma once
// Change listeners and the handlers that objects of the maths and spatial layers install on one
// another. Value objects (vectors, quaternions, rectangles) are shared freely, so a listener
// that one object hooks into another may outlive its installer: every handler an object binds
// to itself is guarded by the installer's LifeToken and does nothing once the installer is gone
// (no dangling call, and no owning cycle that would leak).
#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>

#include "runtime/Handler.h"
#include "runtime/Reflect.h"
#include "runtime/Value.h"

namespace calvane {

// A per-component change listener: told the component's new value; its result is ignored.
using Listener = rt::Handler<double>;

// Calls a listener through a copy, so a listener that replaces itself keeps running safely.
inline void tell(const Listener& listener, double value) {
  listener.call_copy(value);
}

namespace detail {
// Where the generations of every token's slot live: chunks of kLifeChunkSize that never move
// once made. Constant-initialised, so tokens made and asked during static initialisation find
// it, and never destroyed (it has nothing to destroy), so tokens ended during exit do too.
inline constexpr uint32_t kLifeChunkBits = 12;
inline constexpr uint32_t kLifeChunkSize = 1u << kLifeChunkBits;
inline constexpr uint32_t kLifeMaxChunks = 1u << 14;
extern std::atomic<std::atomic<uint32_t>*> life_chunks[kLifeMaxChunks];
}  // namespace detail

// Lives exactly as long as its owner; handlers bound with `guarded` ask it whether the owner
// is still there. A token is a numbered slot with a generation that its end advances, so what a
// handler keeps of it is two integers: the handler copies as plain bytes (without allocating)
// each time a listener is called through a copy, which happens on every change of a watched
// vector.
class LifeToken {
 public:
  // A slot's word is its generation (always even) plus the owner's hint in the lowest bit.
  static constexpr uint32_t kHintBit = 1;

  struct Watch {
    uint32_t slot = 0;
    uint32_t generation = 0;
    // Asked on every step of a change's notification: read in place, with no call.
    bool alive() const { return (word() & ~kHintBit) == generation; }
    // Whether the owner is gone or, still there, has its hint raised: one read of the word
    // `alive` reads, so a question the owner keeps as its hint costs no read of the owner.
    bool gone_or_hinted() const {
      const uint32_t w = word();
      return (w & ~kHintBit) != generation || (w & kHintBit) != 0;
    }

   private:
    [[gnu::always_inline]] uint32_t word() const {
      return detail::life_chunks[slot >> detail::kLifeChunkBits]
          .load(std::memory_order_acquire)[slot & (detail::kLifeChunkSize - 1)]
          .load(std::memory_order_acquire);
    }
  };

  LifeToken();
  ~LifeToken();
  // A copied owner is another owner: its token is a new one.
  LifeToken(const LifeToken&) : LifeToken() {}
  LifeToken& operator=(const LifeToken&) { return *this; }

  Watch watch() const { return {_slot, _generation}; }
  // One bit the owner keeps beside its life for its handlers to read (Watch::gone_or_hinted),
  // cleared when the token ends. Set only by the owner, on the owner's thread.
  void set_hint(bool on);
  bool hint() const;

 private:
  uint32_t _slot;
  uint32_t _generation;
};

// The number a handler's identity carries for the life `w` names: never 0, which stands for
// "not told apart".
inline uint64_t life_number(const LifeToken::Watch& w) {
  return (uint64_t{w.slot} << 32 | w.generation) + 1;
}

// A handler calling `Method` on `obj` while `life` lasts. A later binding of the same method to
// the same object compares equal, so it can be found and removed again. Its identity names the
// owner's life besides its address: a handler that a freed owner left on a shared object never
// equals the one a new owner at the same address binds, so the new one is never taken as
// already there.
// The callable a guarded handler holds. Named, so that a caller that knows which method a
// handler usually calls can find it there (rt::Handler::target) and call it directly.
template <auto Method, typename C, typename... Args>
struct Guarded {
  C* obj;
  LifeToken::Watch life;
  void operator()(Args... a) const {
    if (life.alive()) (obj->*Method)(std::forward<Args>(a)...);
  }
};

template <auto Method, typename... Args, typename C>
rt::Handler<Args...> guarded(C* obj, const LifeToken& life) {
  const LifeToken::Watch w = life.watch();
  return rt::Handler<Args...>::with_identity(
      obj, reinterpret_cast<uintptr_t>(&rt::detail::MethodTag<Method>::tag),
      Guarded<Method, C, Args...>{obj, w}, life_number(w));
}

// Whether `h` is `Method` bound to `obj` by guarded with `life`.
template <auto Method, typename... Args, typename C>
bool is_bound(const rt::Handler<Args...>& h, const C* obj, const LifeToken& life) {
  return h.owner() == obj &&
         h.key() == reinterpret_cast<uintptr_t>(&rt::detail::MethodTag<Method>::tag) &&
         h.life() == life_number(life.watch());
}

// ---- handlers seen by name: a handler reads as a function value, a function value written by
// name becomes a handler (anything else clears it) ----
namespace detail {
template <typename A>
struct HandlerArg;
template <>
struct HandlerArg<double> {
  static rt::Value to(double d) { return rt::Value(d); }
  static double from(const rt::Value& v) { return v.to_number(); }
};
template <typename T>
struct HandlerArg<const std::shared_ptr<T>&> {
  static rt::Value to(const std::shared_ptr<T>& p) { return rt::Value(p); }
  static std::shared_ptr<T> from(const rt::Value& v) { return v.object_as<T>(); }
};
template <typename T>
struct HandlerArg<T&> {
  static rt::Value to(T& obj) {
    return rt::Value(std::static_pointer_cast<T>(obj.weak_from_this().lock()));
  }
};
}  // namespace detail

template <typename A>
rt::Value handler_to_value(const rt::Handler<A>& h) {
  if (!h) return rt::Value();
  return rt::Value(rt::Function([h](const rt::Args& args) {
    if constexpr (std::is_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>) {
      auto target = rt::arg(args, 0).object_as<std::remove_reference_t<A>>();
      if (target) h(*target);
    } else {
      h(detail::HandlerArg<A>::from(rt::arg(args, 0)));
    }
    return rt::Value();
  }));
}

// The same function value always gives an equal handler, so what was registered by name can be
// removed by name.
template <typename A>
rt::Handler<A> handler_from_value(const rt::Value& v) {
  if (!v.is_function()) return nullptr;
  rt::FunctionPtr fn = v.as_function();
  static const char function_tag = 0;
  return rt::Handler<A>::with_identity(fn.get(), reinterpret_cast<uintptr_t>(&function_tag),
                                       [fn](A a) { (*fn)({detail::HandlerArg<A>::to(a)}); });
}

}  // namespace calvane
