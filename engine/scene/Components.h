#pragma once
// The components of one entity, keyed by name in the order names were first added. It attaches
// and detaches components and runs the hooks of joining and leaving; lookups may descend into
// the entity's children, depth first. A name added again replaces the component under it.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "runtime/Object.h"

namespace vesk::components {

// The component map an entity's list makes: every change of its keys through `set` and
// `remove` tells the entity whether any are left, so a move or an update of an entity without
// components reads one flag on the entity instead of two objects further away.
//
// Every update, move and init of an entity walks its components by position, and a lookup by
// name hashes and compares each name again. The list therefore keeps, beside its keys, where
// each key's component sits in the wrapped map (a node's value does not move until that key is
// erased), kept in step by `set` and `remove`. A walk reads a component through it only while
// the map is the one the places were taken in and both sizes still agree with the keys;
// otherwise it looks the name up as before. Debug builds check every place they read against
// the lookup and abort naming the key.
class ComponentList : public ComponentMap {
 public:
  explicit ComponentList(std::weak_ptr<Entity> owner);
  void set(const std::string& key, ComponentPtr value) override;
  bool remove(const std::string& key) override;

  // What `map.get(map._keys[i])` gives, for any component map and `i` below its key count.
  static ComponentPtr at(const ComponentMap& map, size_t i);
  // Where that component lies in the list, when the list keeps places (null otherwise: ask
  // `at`). Valid until the list changes.
  static const ComponentPtr* place(const ComponentMap& map, size_t i);

 private:
  void tell_owner() const;
  bool places_hold() const {
    return _placed_in == map.get() && _places.size() == _keys.size() &&
           map->size() == _keys.size();
  }
  // Takes the places again from the keys; none when a key is missing from the map.
  void replace_all();
  std::weak_ptr<Entity> _owner;
  // _places[i] is the value of _keys[i] inside *_placed_in.
  std::vector<const ComponentPtr*> _places;
  const Map* _placed_in = nullptr;
};

class Components : public rt::Object {
 public:
  // `owner` must already be held by a shared_ptr.
  explicit Components(Entity* owner);

  std::shared_ptr<ComponentMap> components;
  // Not owning: the entity owns this list.
  std::weak_ptr<Entity> entity;

  virtual ComponentPtr add(const ComponentPtr& c);
  virtual bool remove(const std::string& name);
  virtual ComponentPtr get(const std::string& name, bool in_children = false);
  virtual std::vector<ComponentPtr> get_any(const std::string& name, bool in_children = false,
                                            bool first_only = true);
  virtual bool has(const std::string& name);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& type_table();
};

}  // namespace vesk::components
