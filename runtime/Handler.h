#pragma once
// Handlers with identity. Lists of handlers must find "the same method bound to the same
// object" again (to remove or test for it), which a bare std::function cannot do. A Handler
// carries an owner and a method key beside the callable:
//   rt::Handler<double>::bind<&Foo::on_change>(foo)   -- owner foo, key unique to the method
//   rt::Handler<double>(lambda)                         -- a fresh key: equal only to its copies
// An owner's address alone does not tell a freed owner from a later one made at the same place,
// so a handler may also carry a number naming its owner's life.
#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace rt {

namespace detail {
// Keys of lambdas come from a counter with the top bit set, so they can never equal a method
// tag (an address of a static, far below 2^63).
inline uintptr_t next_handler_key() {
  static std::atomic<uintptr_t> counter{0};
  return (uintptr_t{1} << (sizeof(uintptr_t) * 8 - 1)) | ++counter;
}
template <auto Method>
struct MethodTag {
  static inline const char tag = 0;
};
}  // namespace detail

template <typename... Args>
class Handler {
 public:
  using Fn = std::function<void(Args...)>;

  Handler() = default;
  Handler(std::nullptr_t) {}
  template <typename F, typename = std::enable_if_t<std::is_invocable_v<F&, Args...> &&
                                                    !std::is_same_v<std::decay_t<F>, Handler>>>
  Handler(F&& fn) : _fn(std::forward<F>(fn)), _key(detail::next_handler_key()) {}

  // A handler with an explicit identity (owner, key, life) around any callable. `life` names
  // the owner's life (0: not told apart), so the handler of an owner made at a freed owner's
  // address never equals one that the freed owner left behind in a list.
  static Handler with_identity(const void* owner, uintptr_t key, Fn fn, uint64_t life = 0) {
    Handler h;
    h._fn = std::move(fn);
    h._owner = owner;
    h._key = key;
    h._life = life;
    return h;
  }

  // Method of an object: two binds of the same method to the same object are the same handler.
  template <auto Method, typename C>
  static Handler bind(C* obj) {
    return with_identity(obj, reinterpret_cast<uintptr_t>(&detail::MethodTag<Method>::tag),
                         [obj](Args... a) { (obj->*Method)(std::forward<Args>(a)...); });
  }

  bool same_as(const Handler& other) const {
    return _owner == other._owner && _key == other._key && _life == other._life;
  }
  bool operator==(const Handler& other) const { return same_as(other); }
  explicit operator bool() const { return static_cast<bool>(_fn); }
  const void* owner() const { return _owner; }
  uintptr_t key() const { return _key; }
  uint64_t life() const { return _life; }

  void operator()(Args... args) const { _fn(std::forward<Args>(args)...); }

 private:
  Fn _fn;
  const void* _owner = nullptr;
  uintptr_t _key = 0;
  uint64_t _life = 0;
};

// An ordered list of handlers. `emit` walks by index and re-reads the length at every step, so
// handlers added during a walk are reached and removals shift later ones down (as the callers
// of such lists expect); each handler is copied before it is called, so one that replaces or
// removes itself keeps running safely.
template <typename... Args>
class HandlerList {
 public:
  using H = Handler<Args...>;

  HandlerList() = default;
  // A copy is another list: it takes a serial of its own.
  HandlerList(const HandlerList& other) : _items(other._items) {}
  HandlerList& operator=(const HandlerList& other) {
    _items = other._items;
    return *this;
  }
  // Tells this list from a later one made at the same address, so a walk that holds no
  // reference to its list can see that the list it walks was dropped and replaced.
  uint64_t serial() const { return _serial; }

  void add(H h) { _items.push_back(std::move(h)); }
  bool remove(const H& h) {
    for (size_t i = 0; i < _items.size(); ++i) {
      if (_items[i].same_as(h)) {
        _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
      }
    }
    return false;
  }
  bool contains(const H& h) const {
    for (const auto& item : _items)
      if (item.same_as(h)) return true;
    return false;
  }
  size_t size() const { return _items.size(); }
  bool empty() const { return _items.empty(); }
  void clear() { _items.clear(); }
  const std::vector<H>& items() const { return _items; }
  std::vector<H>& items() { return _items; }

  void emit(Args... args) {
    for (size_t i = 0; i < _items.size(); ++i) {
      H h = _items[i];
      if (h) h(args...);
    }
  }

 private:
  static uint64_t next_serial() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
  }
  std::vector<H> _items;
  uint64_t _serial = next_serial();
};

}  // namespace rt
