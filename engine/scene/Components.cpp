/*
 * Implements the entity's component list and the Components holder. ComponentList wraps the
 * ordered map and, beside its keys, keeps pointers to each key's stored component so entity walks
 * can read by position. `set` and `remove` keep those pointers aligned with the keys and fall back
 * to `replace_all` when they no longer agree. Both also report to the owning entity whether any
 * keys are left. Components attaches and detaches components with their hooks and searches the
 * entity's children for lookups.
 */
#include "engine/scene/Components.h"

#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "engine/scene/Entity.h"
#include "runtime/Reflect.h"

namespace vesk::components {

ComponentList::ComponentList(std::weak_ptr<Entity> owner)
    : ComponentMap(std::make_shared<Map>()), _owner(std::move(owner)), _placed_in(map.get()) {}

void ComponentList::set(const std::string& key, ComponentPtr value) {
  // Both are read before the change: whether the places matched before, and whether the key is
  // new.
  const bool held = places_hold(), fresh = !exists(key);
  ComponentMap::set(key, std::move(value));
  // A name set again keeps its node: only a new name adds a place.
  if (held && fresh) _places.push_back(&map->find(key)->second);
  // Any mismatch left afterwards, such as a map replaced since, rebuilds every place from the
  // keys.
  if (!places_hold()) replace_all();
  tell_owner();
}

bool ComponentList::remove(const std::string& key) {
  const bool held = places_hold();
  size_t index = 0;
  while (index < _keys.size() && _keys[index] != key) ++index;
  const bool removed = ComponentMap::remove(key);
  if (held && removed && index < _places.size())
    _places.erase(_places.begin() + static_cast<std::ptrdiff_t>(index));
  if (!places_hold()) replace_all();
  tell_owner();
  return removed;
}

void ComponentList::replace_all() {
  _places.clear();
  // Cleared first, so a missing key leaves the list not holding and every walk falls back to
  // lookup by name.
  _placed_in = nullptr;
  for (const auto& key : _keys) {
    auto it = map->find(key);
    if (it == map->end()) {
      _places.clear();
      return;
    }
    _places.push_back(&it->second);
  }
  _placed_in = map.get();
}

const ComponentPtr* ComponentList::place(const ComponentMap& map, size_t i) {
  // Only this very class keeps places: a list of another kind may look up as it likes.
  if (typeid(map) != typeid(ComponentList)) return nullptr;
  const auto& list = static_cast<const ComponentList&>(map);
  if (!list.places_hold()) return nullptr;
#ifndef NDEBUG
  auto it = list.map->find(list._keys[i]);
  if (it == list.map->end() || &it->second != list._places[i]) {
    std::fprintf(stderr,
                 "component list: the place kept for \"%s\" is not its entry (the map "
                 "was changed other than through set and remove)\n",
                 list._keys[i].c_str());
    std::abort();
  }
#endif
  return list._places[i];
}

ComponentPtr ComponentList::at(const ComponentMap& map, size_t i) {
  if (const ComponentPtr* p = place(map, i)) return *p;
  return map.get(map._keys[i]);
}

void ComponentList::tell_owner() const {
  // Only the list the entity walks speaks for it: a list taken away keeps its own keys.
  auto owner = _owner.lock();
  // Acts only while this list is still the one the entity walks; a replaced list changes nothing
  // on the entity.
  if (owner && owner->_components && owner->_components->components.get() == this) {
    owner->_no_components = _keys.empty();
    owner->hint_moves_unheard();
  }
}

Components::Components(Entity* owner)
    : entity(std::static_pointer_cast<Entity>(owner->shared_from_this())) {
  components = std::make_shared<ComponentList>(entity);
}

ComponentPtr Components::add(const ComponentPtr& c) {
  if (!c) return nullptr;
  auto owner = entity.lock();
  // The entity is set before the component is stored and before `onadded`, so every hook already
  // sees it. `init` and `onreset` then run only when the entity has passed those stages, letting a
  // late component catch up.
  c->set_entity(owner);
  components->set(c->name, c);
  c->onadded();
  if (owner && owner->inited) c->init();
  if (owner && owner->started) c->onreset();
  return c;
}

bool Components::remove(const std::string& name) {
  ComponentPtr c = components->get(name);
  if (!c) return false;
  // `onremoved` runs while the component is still attached; a missing name returns false without
  // any hook.
  c->onremoved();
  c->set_entity(nullptr);
  components->remove(name);
  return true;
}

bool Components::has(const std::string& name) {
  return components->exists(name);
}

ComponentPtr Components::get(const std::string& name, bool in_children) {
  ComponentPtr own = components->get(name);
  // The entity's own component comes first. After that each child is searched in order, depth
  // first, and the first match wins.
  if (own || !in_children) return own;
  auto owner = entity.lock();
  if (!owner) return nullptr;
  for (size_t i = 0; i < owner->children.size(); ++i) {
    EntityPtr child = owner->children[i];
    if (!child) continue;
    if (ComponentPtr found = child->_components->get(name, true)) return found;
  }
  return nullptr;
}

std::vector<ComponentPtr> Components::get_any(const std::string& name, bool in_children,
                                              bool first_only) {
  ComponentPtr own = components->get(name);
  // Without a children search the answer is always a one-element list, which holds null when the
  // name is absent.
  if (!in_children) return {own};
  std::vector<ComponentPtr> found;
  if (own) {
    // With first_only, the first match ends the search at any depth; otherwise every match is
    // gathered, own first.
    if (first_only) return {own};
    found.push_back(own);
  }
  auto owner = entity.lock();
  if (!owner) return found;
  for (size_t i = 0; i < owner->children.size(); ++i) {
    EntityPtr child = owner->children[i];
    if (!child) continue;
    auto more = child->_components->get_any(name, true, first_only);
    if (first_only && !more.empty()) return {more.front()};
    found.insert(found.end(), more.begin(), more.end());
  }
  return found;
}

const rt::TypeInfo& Components::type_table() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<Components>("vesk.components.Components")
          .field("entity", [](Components& c) { return rt::Value(c.entity.lock()); })
          .field("components", [](Components& c) { return rt::Value(c.components); })
          .listed({"components", "entity"})
          .build();
  return info;
}

const rt::TypeInfo& Components::type_info() const {
  return type_table();
}

}  // namespace vesk::components
