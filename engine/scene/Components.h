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
class ComponentList : public ComponentMap {
 public:
  explicit ComponentList(std::weak_ptr<Entity> owner);
  void set(const std::string& key, ComponentPtr value) override;
  bool remove(const std::string& key) override;

 private:
  void tell_owner() const;
  std::weak_ptr<Entity> _owner;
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
