#pragma once
// The object every screen element, desk object, panel and control is or derives from: a name
// and id, its own integer-id emitter and named-event bus, a transform, ordered children, named
// components, an optional parent and an optional scene that drives it, an active flag and an
// optional fixed update rate.
//
// Made in two phases, `Entity::create<T>(options, args...)`: the object is built and shared
// first, then `construct(options)` runs the set-up, so overrides (`set_name`, the transform
// bindings) are reached and the entity can hand itself to its scene. A subclass reads its own
// options in its `construct` override after calling the base's.
//
// Ownership: the scene holds its entities and an entity its children and components; parent,
// scene and component-to-entity links are weak. Whatever an entity connects elsewhere (on its
// scene, its transform, the platform timer) is a held handler (engine/core/HeldHandler.h): it
// never calls into a freed entity and keeps the entity alive while it runs, so a handler may
// destroy its own entity or empty the scene.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Emitter.h"
#include "engine/core/Events.h"
#include "engine/core/Objects.h"
#include "engine/scene/Component.h"
#include "engine/scene/InputHooks.h"
#include "renderer/math/Forward.h"
#include "renderer/math/HotPool.h"
#include "runtime/Value.h"

namespace zerv::api {
class Timer;
}

namespace vesk {

class Events;
class Scene;
namespace components {
class Components;
class ComponentList;
}
using ScenePtr = std::shared_ptr<Scene>;

// The forwarded events, in slot order: event `name` has the id `Ev::name`, the forwarder
// `_name` and the hook `onname`.
#define VESK_ENTITY_FORWARDERS(X) \
  X(keyup)                        \
  X(keydown)                      \
  X(textinput)                    \
  X(mousedown)                    \
  X(mouseup)                      \
  X(mousewheel)                   \
  X(mousemove)                    \
  X(touchdown)                    \
  X(touchup)                      \
  X(touchmove)                    \
  X(gamepadaxis)                  \
  X(gamepaddown)                  \
  X(gamepadup)                    \
  X(gamepaddevice)                \
  X(windowmoved)                  \
  X(windowresized)                \
  X(windowsized)                  \
  X(windowminimized)              \
  X(windowrestored)               \
  X(inputdown)                    \
  X(inputup)

class Entity : public Objects, public InputHooks {
 public:
  Entity() = default;
  ~Entity() override;

  template <typename T = Entity, typename... A>
  static std::shared_ptr<T> create(const rt::RecordPtr& options = nullptr, A&&... args) {
    auto e = calvane::make_hot<T>(std::forward<A>(args)...);
    e->_own_pos_hook = !std::is_same_v<decltype(&T::set_pos_from_transform),
                                       void (Entity::*)(const calvane::VectorPtr&)>;
    e->hint_moves_unheard();
    // A class that reads its activity its own way is updated through its own `_update` too.
    e->_own_update = !std::is_same_v<decltype(&T::_update), void (Entity::*)(double)> ||
                     !std::is_same_v<decltype(&T::get_active), bool (Entity::*)() const>;
    e->_own_update_hook = !std::is_same_v<decltype(&T::update), void (Entity::*)(double)>;
    e->construct(options);
    return e;
  }

  // What the scene's walk reads of every entity every frame, and a move of it, first and
  // together (two lines, beside the life token a move's handler checks): the flags, the scene,
  // the transform, the bus and what is known of it, and the children. The walk asks for this
  // span ahead.
  bool destroyed = false;
  bool inited = false;
  bool started = false;
  bool active = true;

 private:
  // False when the class is known to keep Entity's own `_update` and `get_active` (set by
  // `create`): its update reads the flags directly, without its own reference.
  bool _own_update = true;
  // False when the class is known to keep Entity's empty `update` hook (set by `create`): the
  // update pass then does not call it, and reads nothing of the entity's first line.
  bool _own_update_hook = true;
  // Whether the component list is empty, kept by the list itself (components::ComponentList)
  // on every change of its keys: every move and update of an entity asks.
  friend class components::ComponentList;
  bool _no_components = true;
  // False when the class is known to keep Entity's own set_pos_from_transform (set by
  // `create`, which knows the class): a move then tells nobody while there are no components.
  bool _own_pos_hook = true;

 public:
  std::weak_ptr<Scene> scene;
  calvane::TransformPtr transform;
  std::shared_ptr<Events> events;

 private:
  // The bus an update last found idle (a plain Events, nothing queued) and Events::changes()
  // then: while both stand, it is still idle and the update reads nothing of it.
  const Events* _idle_bus = nullptr;
  uint64_t _idle_at = 0;

 public:
  std::vector<EntityPtr> children;
  double fixed_rate = 0;
  std::weak_ptr<Entity> parent;
  std::shared_ptr<components::Components> _components;
  std::shared_ptr<zerv::api::Timer> fixed_rate_timer;
  rt::RecordPtr options;
  // The number of components attached.
  int32_t component_count = 0;

  // The set-up of a new entity from its options (null allowed). Absent `name_unique` is
  // written back into the record as false.
  virtual void construct(const rt::RecordPtr& options);

  std::string set_name(const std::string& value) override;

  // Hooks.
  virtual void init() {}
  virtual void update(double dt) {}
  virtual void onfixedupdate(double rate) {}
  virtual void onreset() {}
  virtual void ondestroy() {}

  // Components.
  virtual ComponentPtr add(const ComponentPtr& component);
  // The same, with the component's class seen here: a component of exactly class T that keeps
  // Component's empty `update` is marked so, and the update pass passes it over (no call, no
  // reference taken). Any other (a T that is a base of the object's class, a component added
  // by name or through a component) is updated as before.
  template <class T>
    requires(std::is_base_of_v<Component, T> && !std::is_same_v<T, Component>)
  ComponentPtr add(const std::shared_ptr<T>& component) {
    if (component && keeps_component_update<T> && typeid(*component) == typeid(T))
      component->_plain_update = true;
    return add(ComponentPtr(component));
  }
  virtual bool remove(const std::string& name);
  virtual ComponentPtr get(const std::string& name, bool in_children = false);
  virtual std::vector<ComponentPtr> get_any(const std::string& name, bool in_children = false,
                                            bool first_only = true);
  virtual bool has(const std::string& name);

  // Lifecycle passes.
  virtual void _init();
  virtual void _reset(const rt::Value& value = {});
  // `from_parent` is true when the parent is destroying this entity.
  virtual void destroy(bool from_parent = false);
  virtual void _update(double dt);
  // `_update`, for a caller that holds this entity until the call returns (a scene's walk over
  // its members, a parent's over its children): a class that keeps Entity's own `_update`
  // runs it without taking a reference to itself.
  void update_held(double dt);
  virtual void _fixed_update();

  // Input: the scene this entity follows, and asking for an event id.
  virtual ScenePtr _find_emit_source();
  virtual void _listen(int event, const EmitHandler& handler, bool forwarder_only = false);
  virtual void _unlisten(int event, const EmitHandler& handler, bool forwarder_only = false);
  virtual void _detach_scene();
  virtual void _attach_scene();

#define VESK_DECLARE_FORWARDER(name) virtual void _##name(const rt::Value& e);
  VESK_ENTITY_FORWARDERS(VESK_DECLARE_FORWARDER)
#undef VESK_DECLARE_FORWARDER

  virtual double get_fixed_rate() const {
    return fixed_rate;
  }
  virtual double set_fixed_rate(double rate);
  virtual void _stop_fixed_rate_timer();
  virtual void _set_fixed_rate_timer(double rate);
  virtual std::shared_ptr<components::ComponentMap> get_components() const;
  virtual void _add_child(const EntityPtr& child);
  virtual void _remove_child(const Entity* child);

  // Tell every component of a change of the transform.
  virtual void set_pos_from_transform(const calvane::VectorPtr& v);
  virtual void set_rotation_from_transform(const calvane::QuaternionPtr& q);
  virtual void set_scale_from_transform(const calvane::VectorPtr& v);
  virtual void set_origin_from_transform(const calvane::VectorPtr& v);
  virtual void set_parent_from_transform(const calvane::TransformPtr& t);

  virtual calvane::VectorPtr set_pos(const calvane::VectorPtr& v);
  virtual calvane::VectorPtr get_pos() const;
  virtual calvane::QuaternionPtr set_rotation(const calvane::QuaternionPtr& q);
  virtual calvane::QuaternionPtr get_rotation() const;
  virtual calvane::VectorPtr set_scale(const calvane::VectorPtr& v);
  virtual calvane::VectorPtr get_scale() const;
  virtual calvane::VectorPtr set_origin(const calvane::VectorPtr& v);
  virtual calvane::VectorPtr get_origin() const;
  // Only stores `t`: the transform bindings stay on the transform the entity was made with.
  virtual calvane::TransformPtr set_transform(const calvane::TransformPtr& t);
  virtual calvane::TransformPtr get_transform() const {
    return transform;
  }
  // Raises std::invalid_argument when `p` is this entity or one of its descendants.
  virtual EntityPtr set_parent(const EntityPtr& p);
  virtual EntityPtr get_parent() const {
    return parent.lock();
  }
  virtual ScenePtr set_scene(const ScenePtr& s);
  virtual ScenePtr get_scene() const {
    return scene.lock();
  }
  // Whether an update reads only what lies from `destroyed` to `children` (no hook or pass of
  // the class's own, which would read the object's first line): the walk asks ahead by it.
  bool plain_update() const {
    return !_own_update && !_own_update_hook;
  }
  // Whether an earlier update found the bus the entity holds idle and nothing since can have
  // changed that (see `process_bus`): the walk then does not ask for the bus ahead.
  bool knows_bus_idle() const {
    return events.get() == _idle_bus && _idle_at == Events::changes();
  }
  // Whether `s` (held by the caller) is the scene this entity follows, asked without taking a
  // reference to it: a scene's walk asks it of every member every frame.
  bool follows(const ScenePtr& s) const {
    return s && !scene.owner_before(s) && !s.owner_before(scene);
  }
  virtual bool set_active(bool value) {
    return active = value;
  }
  virtual bool get_active() const {
    return active;
  }

  // The forwarder of an event id (null for ids that are never forwarded).
  EmitHandler forwarder(int event);
  static bool is_forwarded(int event);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& type_table();

 private:
  // Calls `step` on each component in list order, re-reading the list's length at each step;
  // stops once the entity is destroyed unless `even_destroyed`.
  // With `skip_plain`, passes over the components marked as keeping Component's empty
  // `update` (the update pass), taking no reference to them.
  template <bool skip_plain = false, typename Step>
  void each_component(const Step& step, bool even_destroyed = false);
  template <typename Step>
  void each_child(const Step& step);
  void bind_transform();
  // The handler on the transform's position: a move of an entity nobody hears costs a check.
  static rt::Handler<const calvane::VectorPtr&> pos_handler(Entity* e);
  void unbind_transform();
  bool forwarding() const {
    return get_active() && inited && started;
  }
  // Disconnects the forwarders this entity connected on `source`.
  void drop_forwarders(Scene& source);
  static bool moves_unheard(const Entity& e) {
    return e._no_components && !e._own_pos_hook;
  }
  // Keeps moves_unheard as the hint of the handler life, for the position handler to read
  // (held_unless): called after every change of the two flags it reads.
  void hint_moves_unheard() { _handler_life.set_hint(moves_unheard(*this)); }
  // Processes the bus unless it is found idle, and then keeps that answer (`knows_bus_idle`).
  void process_bus();
#ifndef NDEBUG
  // Aborts when the bus was taken for idle but holds something queued.
  void check_idle_bus() const;
#endif
  // Whether an update pass runs: an active, inited, started entity that is not destroyed.
  bool updating() const {
    return !destroyed && get_active() && inited && started;
  }
  // The update pass once `updating()` said yes, the entity held.
  void update_pass(double dt);
#ifndef NDEBUG
  // Aborts when the flag says no components but the list holds some.
  void check_no_components() const;
#endif
  // The transform the bindings were connected to.
  calvane::TransformPtr _bound_transform;
  // Bit n set: the forwarder of id n may be connected on the emit source. Disconnecting only
  // those keeps leaving a large scene linear.
  uint32_t _forwarded = 0;
};

}  // namespace vesk
