/*
 * Keeps, per event id, a row of handlers that are each bound at most once, plus a list of
 * connection records with the position each was made at. Removals from `off` are queued and
 * applied by _check at the start of the next on, emit or off and at the end of emit, so a list
 * being walked is not changed under it. Once the connection list reaches kIndexFrom entries, an
 * index keyed by handler identity is built and kept in step from then on, so membership checks and
 * connection lookups no longer scan.
 */
#include "renderer/events/Emitter.h"

#include <algorithm>
#include <unordered_map>

#include "renderer/events/MethodHandler.h"
#include "runtime/Reflect.h"

namespace vesk {

namespace {

// A handler's identity on one id: what `same_as` compares, and the id.
struct BoundKey {
  // Equal keys, through the defaulted ==, mean the same handler on the same event id.
  int event;
  const void* owner;
  uintptr_t key;
  uint64_t life;
  bool operator==(const BoundKey&) const = default;
};

BoundKey bound_key(int event, const EmitHandler& h) {
  return {event, h.owner(), h.key(), h.life()};
}

struct BoundKeyHash {
  // Mixes owner, key, life and event into one value by multiplying, shifting and xor-ing; the
  // constants only spread the bits.
  size_t operator()(const BoundKey& k) const {
    uint64_t x = reinterpret_cast<uintptr_t>(k.owner) * 0x9E3779B97F4A7C15ull;
    x ^= (k.key + 0x632BE59BD9B4E019ull + (x << 6) + (x >> 2));
    x ^= (k.life + static_cast<uint64_t>(static_cast<uint32_t>(k.event)) * 0xD6E8FEB86659FD93ull +
          (x << 6) + (x >> 2));
    return static_cast<size_t>(x ^ (x >> 29));
  }
};

}  // namespace

struct Emitter::Index {
  // The connection records of each handler (one, unless the lists were changed by hand).
  std::unordered_multimap<BoundKey, std::list<EmitterConnection>::iterator, BoundKeyHash> records;
  // How many times each handler stands in its id's list.
  std::unordered_map<BoundKey, uint32_t, BoundKeyHash> bound;

  // Erases the entry when its count reaches zero, so `bound.count` stays a correct membership
  // test.
  void unbind(const BoundKey& k) {
    auto it = bound.find(k);
    if (it != bound.end() && --it->second == 0) bound.erase(it);
  }
};

Emitter::Emitter() = default;
Emitter::~Emitter() = default;

void HandlerRow::drop_head() {
  // Slots before `_head` are already dead; this moves the live handlers back to index 0.
  _items.erase(_items.begin(), _items.begin() + static_cast<std::ptrdiff_t>(_head));
  _head = 0;
}

void HandlerRow::push_back(const EmitHandler& h) {
  // Compacts only when the next push would reallocate, so dead front slots are reused instead of
  // growing the storage.
  if (_head != 0 && _items.size() == _items.capacity()) drop_head();
  _items.push_back(h);
}

void HandlerRow::erase(const_iterator at) {
  const auto i = static_cast<size_t>(at - _items.begin());
  // A handler in the back half is erased by shifting its successors; one nearer the front shifts
  // its predecessors forward instead, so the work is at most half the row.
  if (i - _head >= size() / 2) {
    _items.erase(at);
    return;
  }
  // The handlers before it move one slot on, and the first slot is let go.
  const auto first = _items.begin() + static_cast<std::ptrdiff_t>(_head);
  // Moved out so its slot can be overwritten by the shift that follows.
  EmitHandler gone = std::move(_items[i]);
  std::move_backward(first, _items.begin() + static_cast<std::ptrdiff_t>(i),
                     _items.begin() + static_cast<std::ptrdiff_t>(i) + 1);
  ++_head;
  // Compacts once dead slots fill half the storage. Example: erasing the second of six live
  // handlers at head 0 moves the first into slot 1 and sets head to 1; since 2 < 6, no compaction
  // happens yet.
  if (_head * 2 >= _items.size()) drop_head();
}

bool Emitter::bound(int event, const HandlerRow& list,
                    const EmitHandler& handler) const {
  // With the index this is a hash lookup; otherwise a linear scan of the row.
  if (_index) return _index->bound.count(bound_key(event, handler)) != 0;
  return std::any_of(list.begin(), list.end(), [&](const auto& h) { return h.same_as(handler); });
}

void Emitter::record_connection(int event, const EmitHandler& handler, const rt::Value& pos) {
  // New connections go to the front, so connections() lists the newest first.
  connected.push_front({handler, event, pos});
  if (_index) {
    _index->records.emplace(bound_key(event, handler), connected.begin());
    ++_index->bound[bound_key(event, handler)];
    return;
  }
  // Below the threshold no index is kept and lookups scan.
  if (connected.size() < kIndexFrom) return;
  _index = std::make_unique<Index>();
  for (auto it = connected.begin(); it != connected.end(); ++it)
    _index->records.emplace(bound_key(it->event, it->handler), it);
  // Counts every handler already in the rows, so later checks and decrements start from the true
  // totals.
  for (const auto& [id, list] : bindings)
    for (const auto& h : list) ++_index->bound[bound_key(id, h)];
}

void Emitter::on(int event, const EmitHandler& handler, const rt::Value& pos) {
  _check();
  auto it = bindings.find(event);
  if (it == bindings.end()) {
    // A new id starts a row holding this handler; an id already present refuses a second binding
    // of the same handler.
    bindings.emplace(event, HandlerRow(handler));
  } else {
    auto& list = it->second;
    if (bound(event, list, handler)) return;
    list.push_back(handler);
  }
  record_connection(event, handler, pos);
}

void Emitter::emit(int event, const rt::Value& data, const rt::Value& pos) {
  _check();
  // Walk the live list so handlers connected during the emission are reached. When a nested
  // call applies removals and shifts the list, resume at the first handler not yet called
  // instead of trusting the position, so no handler's turn is skipped.
  std::vector<EmitHandler> called;
  size_t i = 0;
  while (true) {
    auto it = bindings.find(event);
    if (it == bindings.end() || i >= it->second.size()) break;
    // Copied, so the handler stays alive even if the call removes it.
    EmitHandler h = it->second[i];
    called.push_back(h);
    h(data);
    it = bindings.find(event);
    if (it == bindings.end()) break;
    const auto& list = it->second;
    // The same handler still at this position means nothing shifted, so the walk simply steps on.
    if (i < list.size() && list[i].same_as(h)) {
      ++i;
      continue;
    }
    // Otherwise the walk restarts and skips every handler already called, so none runs twice in
    // one emission.
    i = 0;
    while (i < list.size() && std::any_of(called.begin(), called.end(), [&](const auto& c) {
             return c.same_as(list[i]);
           }))
      ++i;
  }
  // Applies removals queued by handlers during the emission.
  _check();
}

bool Emitter::off(int event, const EmitHandler& handler, const rt::Value& pos) {
  _check();
  // Returns false only when the id has no row; a handler that was never bound still counts as
  // removed and returns true.
  if (!bindings.count(event)) return false;
  _to_remove.push_front({event, handler});
  if (_index) {
    auto [first, last] = _index->records.equal_range(bound_key(event, handler));
    // Connection records go at once, while the handler stays in its row until _check runs.
    for (auto r = first; r != last; ++r) connected.erase(r->second);
    _index->records.erase(first, last);
  } else {
    std::erase_if(connected, [&](const EmitterConnection& c) {
      return c.event == event && c.handler.same_as(handler);
    });
  }
  return true;
}

std::vector<EmitterConnection> Emitter::connections(const EmitHandler& handler) const {
  std::vector<EmitterConnection> out;
  for (const auto& c : connected)
    if (c.handler.same_as(handler)) out.push_back(c);
  return out;
}

void Emitter::_check() {
  // The flag stops a handler released during the removals from re-entering and applying the queue
  // twice.
  if (_checking) return;
  _checking = true;
  if (!_to_remove.empty()) {
    // Taken out first: a handler let go here may reach this emitter again.
    auto removals = std::move(_to_remove);
    _to_remove.clear();
    for (const auto& removal : removals) {
      auto it = bindings.find(removal.event);
      if (it == bindings.end()) continue;
      // With the index, a removal queued twice for one binding is dropped once the handler is no
      // longer counted.
      if (_index && !_index->bound.count(bound_key(removal.event, removal.handler))) continue;
      auto& list = it->second;
      auto pos = std::find_if(list.begin(), list.end(),
                              [&](const auto& h) { return h.same_as(removal.handler); });
      if (pos == list.end()) continue;
      if (_index) _index->unbind(bound_key(removal.event, removal.handler));
      list.erase(pos);
      // An empty row is removed, so `bindings.find` failing means the id has no handlers.
      if (list.empty()) bindings.erase(it);
    }
  }
  _checking = false;
}

const HandlerRow* Emitter::handlers_of(int event) const {
  auto it = bindings.find(event);
  // Null when the id has no handlers; the pointer stays valid only until the row is changed or
  // removed.
  return it == bindings.end() ? nullptr : &it->second;
}

const rt::TypeInfo& Emitter::type_info() const { return type_table(); }

const rt::TypeInfo& Emitter::type_table() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<Emitter>("vesk.Emitter")
          .factory([](const rt::Args&) { return std::make_shared<Emitter>(); })
          .method("emit", [](Emitter& e,
                             const rt::Args& a) { e.emit(rt::arg(a, 0).as_int(), rt::arg(a, 1)); })
          .method("on",
                  [](Emitter& e, const rt::Args& a) {
                    // Binds only when the second argument can be turned into a handler; otherwise
                    // the call does nothing.
                    if (auto h = function_handler(rt::arg(a, 1))) e.on(rt::arg(a, 0).as_int(), h);
                  })
          .method("off",
                  [](Emitter& e, const rt::Args& a) {
                    auto h = function_handler(rt::arg(a, 1));
                    // Reports false when no handler could be made from the argument.
                    return rt::Value(h && e.off(rt::arg(a, 0).as_int(), h));
                  })
          .build();
  return info;
}

}  // namespace vesk
