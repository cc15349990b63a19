#pragma once
// Integer-id events. Delivery is synchronous, in connection order; removals are deferred to
// the emitter's next bookkeeping step (_check) so a handler may disconnect itself or others
// while an emission runs.
#include <cstdint>
#include <forward_list>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "runtime/Handler.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace vesk {

using EmitHandler = rt::Handler<const rt::Value&>;

// The handlers of one id, in connection order: a growable array read by position, which also
// lets go of a handler near its front without moving the ones after it. A scene emptied in join
// order removes its members' handlers from the front, one at a time; shifting the whole array
// each time made emptying a large scene take time growing with the square of its members.
class HandlerRow {
 public:
  using const_iterator = std::vector<EmitHandler>::const_iterator;
  explicit HandlerRow(const EmitHandler& first) : _items{first} {}

  size_t size() const { return _items.size() - _head; }
  bool empty() const { return size() == 0; }
  const EmitHandler& operator[](size_t i) const { return _items[_head + i]; }
  const_iterator begin() const { return _items.begin() + static_cast<std::ptrdiff_t>(_head); }
  const_iterator end() const { return _items.end(); }
  void push_back(const EmitHandler& h);
  // Moves whichever side of `at` is shorter.
  void erase(const_iterator at);

 private:
  void drop_head();
  // The slots before `_head` are empty handlers, given back once they are half the array.
  std::vector<EmitHandler> _items;
  size_t _head = 0;
};

struct EmitterConnection {
  EmitHandler handler;
  int event = 0;
  rt::Value pos;  // caller's source location, diagnostics only
};

class Emitter : public rt::Object {
 public:
  Emitter();
  ~Emitter() override;

  virtual void emit(int event, const rt::Value& data = rt::Value(), const rt::Value& pos = {});
  virtual void on(int event, const EmitHandler& handler, const rt::Value& pos = {});
  virtual bool off(int event, const EmitHandler& handler, const rt::Value& pos = {});
  // Connection records of the handler, newest first.
  virtual std::vector<EmitterConnection> connections(const EmitHandler& handler) const;
  virtual void _check();

  // The handlers of an id, in connection order (empty when the id has none).
  const HandlerRow* handlers_of(int event) const;
  bool has_bindings(int event) const { return bindings.count(event) != 0; }

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& type_table();

  std::map<int, HandlerRow> bindings;
  // Changed only through on, off and _check, which keep `_index` beside them.
  std::list<EmitterConnection> connected;  // newest first

 protected:
  struct Removal {
    int event;
    EmitHandler handler;
  };
  std::forward_list<Removal> _to_remove;  // newest first
  bool _checking = false;

 private:
  // Where each handler stands, for emitters with many: a scene's holds two for each of its
  // entities, and without it every connection and removal reads all of them. Made when the
  // emitter first holds kIndexFrom connections and kept from then on; the few-handler emitters
  // of everything else walk their short lists.
  struct Index;
  static constexpr size_t kIndexFrom = 32;
  std::unique_ptr<Index> _index;
  void record_connection(int event, const EmitHandler& handler, const rt::Value& pos);
  bool bound(int event, const HandlerRow& list, const EmitHandler& handler) const;
};

}  // namespace vesk
