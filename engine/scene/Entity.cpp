/*
 * Implements the scene entity, which owns a component list, child entities, an event bus and a
 * transform, and joins a scene or a parent. The lifecycle methods `_init`, `_reset`, `_update`,
 * `_fixed_update` and `destroy` run the entity's own hook, then its components through
 * `each_component`, then its children, stopping once the entity is destroyed. Cached facts let the
 * per-frame update skip work: `_no_components` set by the list, each component's `_plain_update`,
 * and an idle bus remembered with the event change counter. Input events are forwarded from the
 * nearest scene, and transform changes are relayed to every component.
 */
#include "engine/scene/Entity.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <typeinfo>

#include "engine/core/Ev.h"
#include "engine/core/Events.h"
#include "engine/core/HeldHandler.h"
#include "engine/core/Vesk.h"
#include "engine/scene/Components.h"
#include "engine/scene/Scene.h"
#include "platform/timer/Timer.h"
#include "renderer/math/Quaternion.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"

namespace vesk {

namespace {

// What weak_from_this().lock() gives (null when no shared owner holds the object), without the
// copy of the weak link it makes first: that copy and its end are two more locked
// instructions, and every entity's update takes this reference every frame.
std::shared_ptr<rt::Object> hold(rt::Object& o) {
  try {
    return o.shared_from_this();
  } catch (const std::bad_weak_ptr&) {
    return nullptr;
  }
}

// Whether processing the bus would do nothing: its own process with nothing queued fires
// nothing. The update then skips the call and the reference that guards it (two locked
// instructions for every entity every frame); a class of bus with a process of its own is
// always called.
bool idle(const Events& bus) {
  return typeid(bus) == typeid(Events) && bus.event_queue.empty();
}

// The record a forwarded event carries, as its hook takes it.
template <typename R>
void call_hook(Entity& e, void (InputHooks::*hook)(const std::shared_ptr<R>&), const rt::Value& v) {
  (e.*hook)(v.object_as<R>());
}
void call_hook(Entity& e, void (InputHooks::*hook)(const rt::RecordPtr&), const rt::Value& v) {
  (e.*hook)(v.is_record() ? v.as_record() : nullptr);
}
void call_hook(Entity& e,
               void (InputHooks::*hook)(const std::string&,
                                        const std::shared_ptr<NamedInputEvent>&),
               const rt::Value& v) {
  // A value that is not an InputEvent reaches the hook as an empty name and a null event.
  auto r = v.object_as<InputEvent>();
  (e.*hook)(r ? r->name : std::string(), r ? r->event : nullptr);
}

calvane::VectorPtr copy_vector(const rt::Value& v) {
  // The option's vector is copied (x, y, z and w), so the transform never shares the object the
  // caller passed; a non-vector option is ignored.
  auto source = v.object_as<calvane::Vector>();
  if (!source) return nullptr;
  return calvane::Vector::create(source->x, source->y, source->z, source->w);
}

// These ids double as bit positions in `_forwarded` (1u << id), so each must be below 32.
constexpr int forwarded_ids[] = {
#define VESK_FORWARDED_ID(name) Ev::name,
    VESK_ENTITY_FORWARDERS(VESK_FORWARDED_ID)
#undef VESK_FORWARDED_ID
};

}  // namespace

Entity::~Entity() {
  // Stops the fixed-rate timer and detaches the transform listeners; after `destroy` both were
  // already done, and these calls find nothing to do.
  if (fixed_rate_timer) fixed_rate_timer->stop();
  unbind_transform();
}

void Entity::construct(const rt::RecordPtr& opts) {
  // The default name gets the id appended, so unnamed entities differ; the options may replace it
  // below.
  _identify("entity", id);
  set_name(get_name() + "." + get_id());
  options = opts;
  // The component list, children and bus exist before the transform is bound or a scene is joined,
  // so relays and handlers triggered by those steps find them.
  _components = calvane::make_hot<components::Components>(this);
  children.clear();
  events = std::make_shared<Events>();
  auto given = opts ? opts->get("transform").object_as<calvane::Transform>() : nullptr;
  // A Transform object under "transform" is used as it is, shared with the caller; otherwise a new
  // one is made.
  set_transform(given ? given : calvane::Transform::create());
  bind_transform();
  // Without options the entity joins the global scene.
  if (!opts) {
    set_scene(Vesk::scene);
  } else {
    // Writes the default into the caller's own record.
    if (!opts->has("name_unique")) opts->set("name_unique", false);
    rt::Value given_name = opts->get("name");
    if (given_name.is_string()) {
      set_name(given_name.as_string());
      // A given name is kept exactly, unless "name_unique" is true, in which case it gets the id
      // suffix too.
      if (opts->get("name_unique").to_flag()) set_name(get_name() + "." + get_id());
    }
    if (auto pos = copy_vector(opts->get("pos"))) set_pos(pos);
    if (auto scale = copy_vector(opts->get("scale"))) set_scale(scale);
    const bool joins = !opts->get("no_scene").to_flag();
    // A parent wins over any scene option. Without a parent, "no_scene" leaves the entity outside
    // any scene.
    if (auto p = opts->get("parent").object_as<Entity>()) {
      set_parent(p);
    } else if (joins) {
      auto s = opts->get("scene").object_as<Scene>();
      set_scene(s ? s : Vesk::scene);
    }
  }
  // Registration happens last, once name, transform and position are final.
  if (auto s = get_scene()) s->add(std::static_pointer_cast<Entity>(shared_from_this()));
}

std::string Entity::set_name(const std::string& value) {
  // The scene is told before the name changes, so it still receives the old name.
  if (auto s = get_scene()) s->_rename(this, name, value);
  return Objects::set_name(value);
}

// ---- components ----

ComponentPtr Entity::add(const ComponentPtr& component) {
  ComponentPtr added = _components->add(component);
  // Kept equal to the list size after every change made through the entity, for the reflected
  // field.
  component_count = static_cast<int32_t>(_components->components->size());
  return added;
}

bool Entity::remove(const std::string& name_) {
  bool removed = _components->remove(name_);
  component_count = static_cast<int32_t>(_components->components->size());
  return removed;
}

ComponentPtr Entity::get(const std::string& name_, bool in_children) {
  return _components->get(name_, in_children);
}

std::vector<ComponentPtr> Entity::get_any(const std::string& name_, bool in_children,
                                          bool first_only) {
  return _components->get_any(name_, in_children, first_only);
}

bool Entity::has(const std::string& name_) {
  return _components->has(name_);
}

std::shared_ptr<components::ComponentMap> Entity::get_components() const {
  return _components ? _components->components : nullptr;
}

template <bool skip_plain, typename Step>
void Entity::each_component(const Step& step, bool even_destroyed) {
  // The flag comes from the list's `tell_owner`; debug builds confirm that the list really is
  // empty.
  if (_no_components) {
#ifndef NDEBUG
    check_no_components();
#endif
    return;
  }
  if (!_components) return;
  const auto& current = _components->components;
  if (!current || current->_keys.empty()) return;
  const components::ComponentMap* map = current.get();
  // A step may replace the list, or drop the component it runs on: both are held from the first
  // step on. Until then no code ran, so `current` is still the list walked.
  std::shared_ptr<components::ComponentMap> held;
  // The key count is read on every pass, so components added during a step are reached in this
  // same walk.
  for (size_t i = 0; i < map->_keys.size(); ++i) {
    // A step that destroys the entity ends the walk, unless the caller asks to go on, as `destroy`
    // does.
    if (destroyed && !even_destroyed) return;
    ComponentPtr c;
    // The kept place is read when the list holds; otherwise the component is looked up by name.
    // Null entries, and components with the plain update when skipping, are passed over without
    // taking a reference.
    if (const ComponentPtr* p = components::ComponentList::place(*map, i)) {
      if (!*p || (skip_plain && (*p)->_plain_update)) continue;
      c = *p;
    } else {
      c = components::ComponentList::at(*map, i);
      if (!c || (skip_plain && c->_plain_update)) continue;
    }
    if (!held) held = current;
    step(*c);
  }
}

#ifndef NDEBUG
void Entity::check_no_components() const {
  const auto& list = _components ? _components->components : nullptr;
  if (!list || list->_keys.empty()) return;
  std::fprintf(stderr,
               "entity %s: its component list holds %zu components but says it has none (keys "
               "changed other than through set and remove, or the list was replaced)\n",
               name.c_str(), list->_keys.size());
  std::abort();
}
#endif

template <typename Step>
void Entity::each_child(const Step& step) {
  for (size_t i = 0; i < children.size(); ++i) {
    // The child count is read on each pass, and null slots are skipped.
    if (EntityPtr child = children[i]) step(*child);
  }
}

// ---- lifecycle ----

void Entity::_init() {
  // Keeps the entity alive while hooks run, in case one drops the last outside reference.
  auto keep = weak_from_this().lock();
  init();
  // If the hook destroyed the entity, nothing else runs and `inited` stays false.
  if (destroyed) return;
  emit(Ev::init);
  each_component([](Component& c) { c.init(); });
  each_child([](Entity& child) { child._init(); });
  if (!destroyed) inited = true;
}

void Entity::_reset(const rt::Value& value) {
  auto keep = weak_from_this().lock();
  onreset();
  if (destroyed) return;
  emit(Ev::reset);
  each_component([](Component& c) { c.onreset(); });
  each_child([&value](Entity& child) { child._reset(value); });
  // The fixed-rate timer starts after the reset has reached every component and child, and
  // restarts with the current rate on each reset.
  _set_fixed_rate_timer(fixed_rate);
  if (!destroyed) started = true;
}

void Entity::_update(double dt) {
  if (!updating()) return;
  auto keep = hold(*this);
  update_pass(dt);
}

// Every entity's update every frame: the reference `_update` takes is two locked instructions,
// and the caller's hold already keeps the entity through its hooks.
void Entity::update_held(double dt) {
  // Entities with their own `_update` need the full path; the rest test the flags directly.
  if (_own_update) return _update(dt);
  // `get_active` is Entity's own here: its answer is the flag, read without the virtual call
  // (which reads the object's first line for nothing else).
  if (!destroyed && active && inited && started) update_pass(dt);
}

void Entity::update_pass(double dt) {
  // Order within a frame: the transform's check, the entity's hook, the bus, the components, then
  // the children.
  if (transform) transform->clean_check();
  // Entity's own hook does nothing; calling it reads the object's first line.
  if (_own_update_hook) update(dt);
  if (destroyed) return;
  if (!knows_bus_idle()) {
    process_bus();
  } else {
#ifndef NDEBUG
    check_idle_bus();
#endif
  }
  // Most components keep Component's empty `update` (pointer targets, identifiers, drop rules):
  // the walk passes them over without a call or a reference (two locked instructions apiece).
  each_component<true>([dt](Component& c) { c.update(dt); });
  if (destroyed) return;
  each_child([dt](Entity& child) { child.update_held(dt); });
}

// An idle bus stays idle until something is queued on any bus or a bus is made or copied
// (Events::changes), or the entity holds another bus: until then the update does not call this
// nor read the bus, a line or two apart from the entity's own, every frame.
void Entity::process_bus() {
  Events* bus = events.get();
  if (!bus) return;
  if (idle(*bus)) {
    // Remembers which bus was idle and at what change count, so later frames can skip this call
    // until either changes.
    _idle_bus = bus;
    _idle_at = Events::changes();
    return;
  }
  // The local copy keeps the bus alive while handlers run, since one of them may replace or drop
  // `events`.
  auto keep = events;
  keep->process();
}

#ifndef NDEBUG
void Entity::check_idle_bus() const {
  if (!events || idle(*events)) return;
  std::fprintf(stderr,
               "entity %s: its bus was taken for idle but holds %zu queued events (the queue "
               "grew other than through queue)\n",
               name.c_str(), events->event_queue.size());
  std::abort();
}
#endif

void Entity::_fixed_update() {
  // Runs only for live, active entities that have finished both init and reset.
  if (destroyed || !get_active() || !inited || !started) return;
  auto keep = weak_from_this().lock();
  emit(Ev::fixedupdate);
  if (destroyed) return;
  onfixedupdate(fixed_rate);
  each_component([this](Component& c) { c.onfixedupdate(fixed_rate); });
  if (destroyed) return;
  // Children get their fixed updates through this walk, because only root entities hold a timer.
  each_child([](Entity& child) { child._fixed_update(); });
}

void Entity::destroy(bool from_parent) {
  auto keep = weak_from_this().lock();
  // Forwarders installed on an ancestor's scene are not removed by leaving a scene.
  auto source = _find_emit_source();
  if (source && source != get_scene()) drop_forwarders(*source);
  // Children are destroyed from a copy, each told it comes from its parent so none edits this
  // list; the list is cleared afterwards.
  auto doomed = children;
  for (const auto& child : doomed)
    if (child) child->destroy(true);
  children.clear();
  // Components get `onremoved` and then `ondestroy`, and stay in the list with their entity link
  // kept. The walk continues even after a step destroys the entity.
  each_component(
      [](Component& c) {
        c.onremoved();
        c.ondestroy();
      },
      true);
  emit(Ev::destroy);
  ondestroy();
  // A child destroyed by its parent skips this step, since the parent clears its whole list.
  if (auto p = get_parent(); p && !from_parent) p->_remove_child(this);
  _stop_fixed_rate_timer();
  // The flags change only after every hook has run, so the hooks still see the entity as live.
  destroyed = true;
  inited = false;
  started = false;
  // Removed from its scene through `keep`, which still holds the entity.
  if (auto s = get_scene()) s->remove(std::static_pointer_cast<Entity>(keep));
  unbind_transform();
  if (events) {
    // `events` is cleared before the bus is destroyed, so code run during that destruction sees no
    // bus.
    auto bus = events;
    events = nullptr;
    bus->destroy();
  }
}

// ---- fixed rate ----

double Entity::set_fixed_rate(double rate) {
  fixed_rate = rate;
  // Before the first reset only the rate is stored; `_reset` starts the timer.
  if (started) _set_fixed_rate_timer(rate);
  return fixed_rate;
}

void Entity::_stop_fixed_rate_timer() {
  if (!fixed_rate_timer) return;
  fixed_rate_timer->stop();
  fixed_rate_timer = nullptr;
}

void Entity::_set_fixed_rate_timer(double rate) {
  _stop_fixed_rate_timer();
  // A zero rate, a parent or a destroyed entity means no timer; children are driven by their
  // root's fixed update.
  if (rate == 0 || get_parent() || destroyed) return;
  fixed_rate_timer = zerv::api::Timer::create(rate);
  std::weak_ptr<rt::Object> weak = weak_from_this();
  // The callback holds the entity weakly, so the timer never keeps it alive and does nothing once
  // it is gone.
  fixed_rate_timer->run = [weak] {
    if (auto self = std::static_pointer_cast<Entity>(weak.lock())) self->_fixed_update();
  };
}

// ---- input ----

bool Entity::is_forwarded(int event) {
  for (int id : forwarded_ids)
    if (id == event) return true;
  return false;
}

EmitHandler Entity::forwarder(int event) {
  // Events outside the forwarded list give null.
  switch (event) {
#define VESK_FORWARDER_CASE(name) \
  case Ev::name:                  \
    return held<&Entity::_##name, const rt::Value&>(this);
    VESK_ENTITY_FORWARDERS(VESK_FORWARDER_CASE)
#undef VESK_FORWARDER_CASE
    default:
      return nullptr;
  }
}

// Each forwarder returns at once when `forwarding()` is false. Otherwise it calls the matching
// input hook with the value converted by `call_hook`, then emits the event on the entity's own
// bus.
#define VESK_DEFINE_FORWARDER(name)             \
  void Entity::_##name(const rt::Value& e) {    \
    if (!forwarding()) return;                  \
    call_hook(*this, &InputHooks::on##name, e); \
    emit(Ev::name, e);                          \
  }
VESK_ENTITY_FORWARDERS(VESK_DEFINE_FORWARDER)
#undef VESK_DEFINE_FORWARDER

ScenePtr Entity::_find_emit_source() {
  // The entity's own scene, or else the nearest ancestor's scene.
  if (auto s = get_scene()) return s;
  for (auto a = get_parent(); a; a = a->get_parent())
    if (auto s = a->get_scene()) return s;
  return nullptr;
}

void Entity::_listen(int event, const EmitHandler& handler, bool forwarder_only) {
  // With forwarder_only no local handler is added, and only the source scene's forwarder is
  // installed.
  if (!forwarder_only) on(event, handler);
  auto source = _find_emit_source();
  if (source && is_forwarded(event)) {
    source->on(event, forwarder(event));
    // The bit records that a forwarder was installed, so `drop_forwarders` knows which ones to
    // remove.
    _forwarded |= 1u << event;
  }
}

void Entity::_unlisten(int event, const EmitHandler& handler, bool forwarder_only) {
  if (!forwarder_only) off(event, handler);
  auto source = _find_emit_source();
  if (source && is_forwarded(event)) source->off(event, forwarder(event));
}

// ---- scene membership ----

ScenePtr Entity::set_scene(const ScenePtr& s) {
  // Leaving the old scene first removes its reset and destroy handlers and the forwarders
  // installed on it.
  _detach_scene();
  scene = s;
  _attach_scene();
  return get_scene();
}

namespace {
EmitHandler reset_handler(Entity* e) {
  return held<&Entity::_reset, const rt::Value&>(e);
}
EmitHandler destroy_handler(Entity* e) {
  // The event's value, read as a flag, becomes `from_parent`.
  return held_with<&Entity::destroy, const rt::Value&>(
      e, [](Entity* self, const rt::Value& v) { self->destroy(v.to_flag()); });
}
}  // namespace

void Entity::_attach_scene() {
  auto s = get_scene();
  if (!s) return;
  s->on(Ev::reset, reset_handler(this));
  s->on(Ev::destroy, destroy_handler(this));
}

void Entity::_detach_scene() {
  auto s = get_scene();
  if (!s) return;
  s->off(Ev::reset, reset_handler(this));
  s->off(Ev::destroy, destroy_handler(this));
  drop_forwarders(*s);
}

void Entity::drop_forwarders(Scene& source) {
  // Only events whose bit is set are removed; afterwards no bit is set.
  for (int event : forwarded_ids)
    if (_forwarded & (1u << event)) source.off(event, forwarder(event));
  _forwarded = 0;
}

// ---- hierarchy ----

EntityPtr Entity::set_parent(const EntityPtr& p) {
  // Walks up from the new parent before any change. With A parent of B and B parent of C,
  // A.set_parent(C) meets A and throws.
  for (auto a = p; a; a = a->get_parent())
    if (a.get() == this)
      throw std::invalid_argument("entity " + name +
                                  " cannot become a child of itself or of its own descendant");
  // Held so the entity survives its old parent dropping it from its children.
  auto keep = std::static_pointer_cast<Entity>(shared_from_this());
  if (auto old = get_parent()) old->_remove_child(this);
  parent = p;
  if (!p) {
    // The transform's parent follows: none for a root, the parent's transform otherwise.
    transform->set_parent(nullptr);
  } else {
    p->_add_child(keep);
    transform->set_parent(p->transform);
  }
  return get_parent();
}

void Entity::_add_child(const EntityPtr& child) {
  children.push_back(child);
  // A child leaves its scene's list when parented and is reached through its parent from then on.
  if (auto s = child->get_scene()) s->remove(child);
}

void Entity::_remove_child(const Entity* child) {
  // Removes the first entry with this pointer; an absent child changes nothing.
  for (auto it = children.begin(); it != children.end(); ++it) {
    if (it->get() == child) {
      children.erase(it);
      return;
    }
  }
}

// ---- transform ----

rt::Handler<const calvane::VectorPtr&> Entity::pos_handler(Entity* e) {
  return held_unless<&Entity::set_pos_from_transform, &Entity::moves_unheard,
                     const calvane::VectorPtr&>(e);
}

void Entity::bind_transform() {
  // Remembers which transform the listeners went on, so unbinding detaches from it even after
  // `set_transform` has replaced `transform`.
  _bound_transform = transform;
  if (!transform) return;
  transform->listen_pos(pos_handler(this));
  transform->listen_scale(held<&Entity::set_scale_from_transform, const calvane::VectorPtr&>(this));
  transform->listen_origin(
      held<&Entity::set_origin_from_transform, const calvane::VectorPtr&>(this));
  transform->listen_parent(
      held<&Entity::set_parent_from_transform, const calvane::TransformPtr&>(this));
  transform->listen_rotation(
      held<&Entity::set_rotation_from_transform, const calvane::QuaternionPtr&>(this));
}

void Entity::unbind_transform() {
  // Taken out, so a second call, such as the destructor after `destroy`, finds nothing.
  auto t = std::move(_bound_transform);
  if (!t) return;
  t->unlisten_pos(pos_handler(this));
  t->unlisten_scale(held<&Entity::set_scale_from_transform, const calvane::VectorPtr&>(this));
  t->unlisten_origin(held<&Entity::set_origin_from_transform, const calvane::VectorPtr&>(this));
  t->unlisten_parent(held<&Entity::set_parent_from_transform, const calvane::TransformPtr&>(this));
  t->unlisten_rotation(
      held<&Entity::set_rotation_from_transform, const calvane::QuaternionPtr&>(this));
}

void Entity::set_pos_from_transform(const calvane::VectorPtr& v) {
  // Each transform change is relayed to every component with the new value.
  each_component([&v](Component& c) { c.entity_pos_change(v); });
}
void Entity::set_rotation_from_transform(const calvane::QuaternionPtr& q) {
  each_component([&q](Component& c) { c.entity_rotation_change(q); });
}
void Entity::set_scale_from_transform(const calvane::VectorPtr& v) {
  each_component([&v](Component& c) { c.entity_scale_change(v); });
}
void Entity::set_origin_from_transform(const calvane::VectorPtr& v) {
  each_component([&v](Component& c) { c.entity_origin_change(v); });
}
void Entity::set_parent_from_transform(const calvane::TransformPtr& t) {
  each_component([&t](Component& c) { c.entity_parent_change(t); });
}

calvane::VectorPtr Entity::set_pos(const calvane::VectorPtr& v) {
  // These accessors use `transform` directly; construction always sets one.
  return transform->set_pos(v);
}
calvane::VectorPtr Entity::get_pos() const {
  return transform->get_pos();
}
calvane::QuaternionPtr Entity::set_rotation(const calvane::QuaternionPtr& q) {
  return transform->set_rotation(q);
}
calvane::QuaternionPtr Entity::get_rotation() const {
  return transform->get_rotation();
}
calvane::VectorPtr Entity::set_scale(const calvane::VectorPtr& v) {
  return transform->set_scale(v);
}
calvane::VectorPtr Entity::get_scale() const {
  return transform->get_scale();
}
calvane::VectorPtr Entity::set_origin(const calvane::VectorPtr& v) {
  // Returns the transform's origin after the change rather than the setter's result.
  transform->set_origin(v);
  return transform->get_origin();
}
calvane::VectorPtr Entity::get_origin() const {
  return transform->get_origin();
}
calvane::TransformPtr Entity::set_transform(const calvane::TransformPtr& t) {
  // Replaces the transform without moving the listeners, which stay on the one bound in
  // `construct`.
  return transform = t;
}

// ---- by name ----

const rt::TypeInfo& Entity::type_table() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<Entity>("vesk.Entity", &Objects::type_table())
          .factory([](const rt::Args& a) {
            return Entity::create(rt::Convert<rt::RecordPtr>::from(rt::arg(a, 0)));
          })
          .field("destroyed", &Entity::destroyed, false)
          .field("inited", &Entity::inited, false)
          .field("started", &Entity::started, false)
          .field("component_count", &Entity::component_count, false)
          .field("options", &Entity::options)
          .field("events", &Entity::events, false)
          .property("pos", &Entity::get_pos, &Entity::set_pos)
          .property("rotation", &Entity::get_rotation, &Entity::set_rotation)
          .property("scale", &Entity::get_scale, &Entity::set_scale)
          .property("origin", &Entity::get_origin, &Entity::set_origin)
          .property("transform", &Entity::get_transform, &Entity::set_transform)
          .property("parent", &Entity::get_parent, &Entity::set_parent)
          .property("scene", &Entity::get_scene, &Entity::set_scene)
          .property("active", &Entity::get_active, &Entity::set_active)
          .property("fixed_rate", &Entity::get_fixed_rate, &Entity::set_fixed_rate)
          .property("components", [](Entity& e) { return rt::Value(e.get_components()); })
          .method("destroy",
                  [](Entity& e, const rt::Args& a) { e.destroy(rt::arg(a, 0).to_flag()); })
          .method("has",
                  [](Entity& e, const rt::Args& a) {
                    return rt::Value(e.has(rt::Convert<std::string>::from(rt::arg(a, 0))));
                  })
          .method("get",
                  [](Entity& e, const rt::Args& a) {
                    return rt::Value(e.get(rt::Convert<std::string>::from(rt::arg(a, 0)),
                                           rt::arg(a, 1).to_flag()));
                  })
          .method("remove",
                  [](Entity& e, const rt::Args& a) {
                    return rt::Value(e.remove(rt::Convert<std::string>::from(rt::arg(a, 0))));
                  })
          .build();
  return info;
}

const rt::TypeInfo& Entity::type_info() const {
  return type_table();
}

}  // namespace vesk
