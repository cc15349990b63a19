#pragma once
// The base of every unit of behaviour attached to an entity. While attached, a component offers
// its entity's component operations and transform as its own (each call goes to the entity), so
// code inside a component can write `get_pos()` or `get("name")` directly. Every hook does
// nothing; the entity calls them through its lifecycle, the component list through attaching
// and removing.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/ID.h"
#include "engine/scene/InputHooks.h"
#include "renderer/math/Forward.h"
#include "renderer/structural/OrderedMap.h"
#include "runtime/Value.h"

namespace vesk {

class Entity;
class Component;
using ComponentPtr = std::shared_ptr<Component>;
using EntityPtr = std::shared_ptr<Entity>;
namespace components {
// An entity's components by name, in the order the names were added.
using ComponentMap = structural::OrderedMap<std::string, ComponentPtr>;
}  // namespace components

class Component : public ID, public InputHooks {
 public:
  // Reads only `name`; without one (or with "") the name is a fresh unique id.
  explicit Component(const rt::RecordPtr& options = nullptr);
  ~Component() override = default;

  // Not owning: the entity owns its components. Set by the component list on add, cleared on
  // remove, kept when the entity is destroyed.
  std::weak_ptr<Entity> entity;

  virtual void init() {}
  virtual void update(double dt) {}
  virtual void onadded() {}
  virtual void onremoved() {}
  virtual void onfixedupdate(double rate) {}
  virtual void onreset() {}
  virtual void ondestroy() {}

  // The entity's component operations. Without an entity: null, false or an empty list.
  virtual ComponentPtr add(const ComponentPtr& component);
  virtual bool remove(const std::string& name);
  virtual ComponentPtr get(const std::string& name, bool in_children = false);
  virtual std::vector<ComponentPtr> get_any(const std::string& name, bool in_children = false,
                                            bool first_only = true);
  virtual bool has(const std::string& name);

  virtual void _detach_entity() {}
  virtual void _attach_entity() {}
  // Runs both hooks on every call, also when `e` is the entity already held.
  virtual EntityPtr set_entity(const EntityPtr& e);
  virtual EntityPtr get_entity() const;

  // The entity's transform and its parts, the objects themselves. Without an entity the
  // getters give null and the setters do nothing and give null.
  virtual calvane::VectorPtr set_pos(const calvane::VectorPtr& v);
  virtual calvane::VectorPtr get_pos() const;
  virtual calvane::QuaternionPtr set_rotation(const calvane::QuaternionPtr& q);
  virtual calvane::QuaternionPtr get_rotation() const;
  virtual calvane::VectorPtr set_scale(const calvane::VectorPtr& v);
  virtual calvane::VectorPtr get_scale() const;
  virtual calvane::VectorPtr set_origin(const calvane::VectorPtr& v);
  virtual calvane::VectorPtr get_origin() const;
  virtual calvane::TransformPtr set_transform(const calvane::TransformPtr& t);
  virtual calvane::TransformPtr get_transform() const;

  // Told of every change of the entity's transform, with the new value.
  virtual void entity_pos_change(const calvane::VectorPtr& v) {}
  virtual void entity_scale_change(const calvane::VectorPtr& v) {}
  virtual void entity_rotation_change(const calvane::QuaternionPtr& q) {}
  virtual void entity_origin_change(const calvane::VectorPtr& v) {}
  virtual void entity_parent_change(const calvane::TransformPtr& t) {}

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& type_table();

 private:
  // True when the component's class is known to keep this class's empty `update` (set by
  // `Entity::add`, which sees the class): the update pass neither calls it nor holds the
  // component for it.
  friend class Entity;
  bool _plain_update = false;
};

// Whether a component of class T runs this class's own `update`: no class between T and
// Component declares one (a name found elsewhere, or found twice, counts as its own).
template <class T>
constexpr bool keeps_component_update =
    requires { requires std::is_same_v<decltype(&T::update), void (Component::*)(double)>; };

}  // namespace vesk
