#pragma once
// Handlers with identity. Lists of handlers must find "the same method bound to the same
// object" again (to remove or test for it), which a bare std::function cannot do. A Handler
// carries an owner and a method key beside the callable:
//   rt::Handler<double>::bind<&Foo::on_change>(foo)   -- owner foo, key unique to the method
//   rt::Handler<double>(lambda)                         -- a fresh key: equal only to its copies
// An owner's address alone does not tell a freed owner from a later one made at the same place,
// so a handler may also carry a number naming its owner's life.
//
// A callable whose class has `bool quiet() const` can say ahead that a call would do nothing
// (a held handler whose owner is gone or has nobody to tell): `Handler::quiet` asks it without
// the call, so a walk over handlers that all say so can be left out, with whatever it would
// have prepared for them.
#include <atomic>
#include <concepts>
#include <cstdint>
#include <functional>
#include <new>
#include <type_traits>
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
  Handler(F&& fn) : _key(detail::next_handler_key()) {
    store(std::forward<F>(fn));
  }

  // A handler with an explicit identity (owner, key, life) around any callable. `life` names
  // the owner's life (0: not told apart), so the handler of an owner made at a freed owner's
  // address never equals one that the freed owner left behind in a list.
  template <typename F>
  static Handler with_identity(const void* owner, uintptr_t key, F&& fn, uint64_t life = 0) {
    Handler h;
    h.store(std::forward<F>(fn));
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

  Handler(const Handler& other)
      : _owner(other._owner),
        _key(other._key),
        _life(other._life),
        _call(other._call),
        _ops(other._ops) {
    if (kept_on_heap())
      _ops->manage(Op::clone, &_store, &other._store);
    else
      _store = other._store;
  }
  // The source keeps its identity and loses its callable, as a moved std::function does.
  Handler(Handler&& other) noexcept
      : _owner(other._owner),
        _key(other._key),
        _life(other._life),
        _store(other._store),
        _call(other._call),
        _ops(other._ops) {
    other._call = nullptr;
    other._ops = nullptr;
  }
  // The new callable is in place before the old one is dropped.
  Handler& operator=(const Handler& other) {
    Handler copy(other);
    swap(copy);
    return *this;
  }
  Handler& operator=(Handler&& other) noexcept {
    Handler taken(std::move(other));
    swap(taken);
    return *this;
  }
  ~Handler() {
    if (kept_on_heap()) _ops->manage(Op::destroy, &_store, nullptr);
  }

  bool same_as(const Handler& other) const {
    return _owner == other._owner && _key == other._key && _life == other._life;
  }
  bool operator==(const Handler& other) const { return same_as(other); }
  explicit operator bool() const { return _call != nullptr; }
  const void* owner() const { return _owner; }
  uintptr_t key() const { return _key; }
  uint64_t life() const { return _life; }

  void operator()(Args... args) const {
    if (!_call) throw std::bad_function_call();
    _call(&_store, std::forward<Args>(args)...);
  }

  // Calls a copy of this handler's callable, as `Handler(*this)(args...)` does: a handler that
  // replaces or removes itself (or lets go of whatever holds it) during the call keeps running.
  // A callable kept in place is copied as its bytes and nothing else: the call never reads the
  // identity, and a change walks through several of these calls.
  void call_copy(Args... args) const {
    if (kept_on_heap()) return call_held_copy(std::forward<Args>(args)...);
    const Call call = _call;
    if (!call) throw std::bad_function_call();
    Store bytes = _store;
    call(&bytes, std::forward<Args>(args)...);
  }

  // Whether a call would certainly do nothing now, as the callable says (see above); false for
  // a callable that cannot say and for an empty handler. Runs no code of anyone's but the
  // callable's own `quiet`, so nothing changes between this answer and a call made at once.
  bool quiet() const { return _ops && _ops->quiet && _ops->quiet(&_store); }

  // The callable, when it is a D kept in place; else null. A caller that knows what a handler
  // usually holds can then call it without going through the handler (copying it first, as
  // call_copy does).
  template <typename D>
  const D* target() const {
    if constexpr (kept_in_place<D>) {
      if (_call == &call_in_place<D>) return &in_place<D>(&_store);
    }
    return nullptr;
  }

 private:
  // The callable, as std::function would keep it (and in as many bytes): a small callable of
  // plain bytes in place, anything else on the heap. Plain bytes copy without a call: every
  // guarded and held binding is such a callable, and a handler is copied before each call.
  struct alignas(void*) Store {
    unsigned char bytes[2 * sizeof(void*)];
  };
  enum class Op { clone, destroy };
  using Call = void (*)(Store*, Args&&...);
  using Manage = void (*)(Op, Store*, const Store*);
  // What a kind of callable needs besides its call, shared by all handlers of that kind: null
  // for a callable kept in place that cannot say it is quiet (guarded bindings, small lambdas),
  // so their copies and calls read nothing more.
  struct Ops {
    Manage manage;  // null: kept in place and copied as its bytes
    bool (*quiet)(const Store*);
  };

 public:
  // `quiet` taken out of the handler: its question with a copy of the callable's bytes, so
  // whoever keeps it can ask without reading the handler. Only a callable kept in place says,
  // and a handler walked through call_copy never changes its own bytes: while the handler is
  // not replaced, the copy answers as the handler would.
  class QuietQuestion {
   public:
    // False when nothing was taken.
    bool taken() const { return _ask != nullptr; }
    // Whether a walk would do nothing for the handler now: it is empty, or says so.
    bool ask() const { return _ask(&_store); }

   private:
    friend class Handler;
    bool (*_ask)(const Store*) = nullptr;
    Store _store{};
  };
  QuietQuestion quiet_question() const {
    QuietQuestion q;
    if (!_call) {
      q._ask = [](const Store*) { return true; };
    } else if (_ops && _ops->quiet) {
      q._ask = _ops->quiet;
      q._store = _store;
    } else {
      q._ask = [](const Store*) { return false; };
    }
    return q;
  }

 private:
  template <typename D>
  static constexpr bool kept_in_place = std::is_trivially_copyable_v<D> &&
                                        sizeof(D) <= sizeof(Store) &&
                                        alignof(Store) % alignof(D) == 0;

  template <typename D>
  static D& in_place(Store* at) {
    return *std::launder(reinterpret_cast<D*>(at));
  }
  template <typename D>
  static bool quiet_in_place(const Store* at) {
    return in_place<D>(const_cast<Store*>(at)).quiet();
  }
  template <typename D>
  static constexpr bool says_quiet = requires(const D& d) {
    { d.quiet() } -> std::convertible_to<bool>;
  };

  template <typename D>
  static void call_in_place(Store* at, Args&&... a) {
    std::invoke(in_place<D>(at), std::forward<Args>(a)...);
  }
  [[gnu::noinline]] void call_held_copy(Args... args) const {
    Handler copy(*this);
    copy(std::forward<Args>(args)...);
  }
  template <typename D>
  static D*& on_heap(Store* at) {
    return *std::launder(reinterpret_cast<D**>(at));
  }
  template <typename D>
  static void manage_on_heap(Op op, Store* at, const Store* from) {
    if (op == Op::clone)
      on_heap<D>(at) = new D(*on_heap<D>(const_cast<Store*>(from)));
    else
      delete on_heap<D>(at);
  }
  template <typename D>
  static constexpr Ops in_place_ops{nullptr, &quiet_in_place<D>};
  template <typename D>
  static constexpr Ops heap_ops{&manage_on_heap<D>, nullptr};
  bool kept_on_heap() const { return _ops && _ops->manage; }

  // Only for a handler that holds no callable yet. Null pointers and empty functions make an
  // empty handler, as they make an empty std::function.
  template <typename F>
  void store(F&& fn) {
    using D = std::decay_t<F>;
    if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> || std::is_same_v<D, Fn>) {
      if (!fn) return;
    }
    if constexpr (kept_in_place<D>) {
      ::new (static_cast<void*>(&_store)) D(std::forward<F>(fn));
      _call = &call_in_place<D>;
      if constexpr (says_quiet<D>) _ops = &in_place_ops<D>;
    } else {
      on_heap<D>(&_store) = new D(std::forward<F>(fn));
      _call = [](Store* at, Args&&... a) {
        std::invoke(*on_heap<D>(at), std::forward<Args>(a)...);
      };
      _ops = &heap_ops<D>;
    }
  }

  void swap(Handler& other) noexcept {
    std::swap(_store, other._store);
    std::swap(_call, other._call);
    std::swap(_ops, other._ops);
    std::swap(_owner, other._owner);
    std::swap(_key, other._key);
    std::swap(_life, other._life);
  }

  // The identity first: an object holding several handlers in a row (a vector's three
  // listeners) is asked for all three identities on each change but calls at most two, so the
  // last handler's callable, which nobody reads then, lies at the end, past the lines read.
  const void* _owner = nullptr;
  uintptr_t _key = 0;
  uint64_t _life = 0;
  mutable Store _store{};
  Call _call = nullptr;
  const Ops* _ops = nullptr;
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
  HandlerList(const HandlerList& other) : _items(other._items) { renew_quiet(); }
  HandlerList& operator=(const HandlerList& other) {
    _items = other._items;
    renew_quiet();
    return *this;
  }
  // Tells this list from a later one made at the same address, so a walk that holds no
  // reference to its list can see that the list it walks was dropped and replaced.
  uint64_t serial() const { return _serial; }

  void add(H h) {
    _items.push_back(std::move(h));
    renew_quiet();
  }
  bool remove(const H& h) {
    for (size_t i = 0; i < _items.size(); ++i) {
      if (_items[i].same_as(h)) {
        _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(i));
        renew_quiet();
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
  // Whether a walk would certainly do nothing now: every handler says so ahead (Handler::quiet;
  // an empty one is passed over by walks). True for an empty list.
  bool quiet() const {
    if (_quiet.taken()) return _quiet.ask();
    for (const H& h : _items)
      if (h && !h.quiet()) return false;
    return true;
  }
  void clear() {
    _items.clear();
    renew_quiet();
  }
  // Read only: every change goes through the members above, which renew `_quiet`, and the
  // handlers are called through copies (emit, and the walks of the lists' owners), so their
  // bytes stay as they were added.
  const std::vector<H>& items() const { return _items; }

  void emit(Args... args) {
    for (size_t i = 0; i < _items.size(); ++i) {
      const H& h = _items[i];
      if (h) h.call_copy(args...);
    }
  }

 private:
  static uint64_t next_serial() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
  }
  // The question of the list's only handler (or the answer of an empty list), taken when the
  // list last changed: a move asks its transform's position list whether it is quiet, and most
  // such lists hold one handler, an entity's. The answer then comes from the list's own block,
  // not from the heap block its handlers live in. First: a move reads it and nothing after it.
  void renew_quiet() {
    _quiet = _items.size() == 1 ? _items.front().quiet_question()
             : _items.empty()   ? H().quiet_question()
                                : typename H::QuietQuestion{};
  }
  typename H::QuietQuestion _quiet = H().quiet_question();
  std::vector<H> _items;
  uint64_t _serial = next_serial();
};

}  // namespace rt
