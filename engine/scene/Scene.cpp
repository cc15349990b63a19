#include "engine/scene/Scene.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/core/Core.h"
#include "engine/core/Debug.h"
#include "engine/core/Ev.h"
#include "engine/core/Events.h"
#include "engine/core/HeldHandler.h"
#include "engine/core/Vesk.h"
#include "engine/debug/SceneDebugView.h"
#include "engine/scene/Components.h"
#include "renderer/math/Matrix.h"
#include "renderer/math/Prefetch.h"
#include "renderer/math/Quaternion.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Spatial.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"
#include "runtime/Regex.h"

namespace vesk {

namespace {

std::shared_ptr<debug::SceneDebugView> scene_view() {
  if (!Vesk::debug) return nullptr;
  return std::dynamic_pointer_cast<debug::SceneDebugView>(Vesk::debug->get_view("Scenes"));
}

using calvane::prefetch::ask;
using calvane::prefetch::ask_numbers;
using calvane::prefetch::ask_span;
using calvane::prefetch::ask_whole;

const uintptr_t kParentCleaned =
    reinterpret_cast<uintptr_t>(&rt::detail::MethodTag<&calvane::Transform::on_parent_cleaned>::tag);

// An entity's update checks its transform (a cleaning reads its placement, writes its matrices
// and tells its children) and looks at its bus and components: some twenty objects apart from
// one another, each reached through the one before. Asked for a few entities ahead of the
// update, level by level, they arrive while earlier entities are updated instead of one after
// the other. Each level reads only what a farther level asked for, and asks for objects whole
// (or the span of fields the update reads): a field on a line other than the object's first
// was waited on where it was read, by the walk itself or by the update.
void prefetch_update(const std::vector<EntityPtr>& walk, size_t at) {
  const size_t n = walk.size();
  auto entity = [&](size_t d) -> const Entity* {
    return at + d < n ? walk[at + d].get() : nullptr;
  };
  if (const Entity* e = entity(12)) {
    // from the flags to the children: what the walk and the update read of the entity (its
    // first line only for a class with an update hook of its own)
    ask_span(&e->destroyed, &e->children + 1);
  }
  if (const Entity* e = entity(8)) {
    if (!e->plain_update()) ask(e);
    // what every update reads of the transform (the flags, the lists a cleaning tells, the
    // links); a dirty one is asked for whole below
    if (const calvane::Transform* t = e->transform.get()) {
      ask(t);
      ask_span(&t->dirty, &t->origin + 1);
    }
    // the bus only where the entity does not know it idle
    if (!e->knows_bus_idle()) ask(e->events.get());
    ask(e->_components.get());
  }
  if (const Entity* e = entity(5)) {
    if (const calvane::Transform* t = e->transform.get(); t && t->dirty) {
      // a cleaning reads it through to its last fields (what it knows of the matrices it made)
      ask_whole(t);
      if (const calvane::Spatial* l = t->local.get())
        ask_span(&l->pos, &l->matrix + 1);
      // the world record's matrix link and the float numbers a cleaning leaves there
      if (const calvane::Spatial* w = t->world.get())
        ask_span(&w->matrix, &w->rotation_changed);
      if (!t->_rest_quiet) ask(t->origin.get());
      ask(t->_pos_matrix.get());
      ask(t->_clean_handlers.get());
    }
    if (const components::Components* c = e->_components.get()) ask(c->components.get());
  }
  if (const Entity* e = entity(3)) {
    if (const calvane::Transform* t = e->transform.get(); t && t->dirty) {
      if (const calvane::Spatial* l = t->local.get()) {
        // the numbers a cleaning compares (24 bytes in, often on the object's second line)
        if (const auto& v = l->pos) ask_span(v.get(), sizeof(calvane::VectorParts) + 24);
        // a quiet rest is not read again
        if (!t->_rest_quiet) {
          if (const auto& q = l->rotation) ask_span(q.get(), sizeof(calvane::Quaternion));
          if (const auto& v = l->scale) ask_span(v.get(), sizeof(calvane::VectorParts) + 24);
        }
        ask(l->matrix.get());
      }
      if (!t->_rest_quiet)
        if (const auto& o = t->origin) ask_span(o.get(), sizeof(calvane::VectorParts) + 24);
      if (const calvane::Spatial* w = t->world.get()) {
        // from the count of its holders (a root's cleaning asks whether it is the only one),
        // which lies just before an object made together with it
        if (const auto& m = w->matrix) ask_span(reinterpret_cast<const char*>(m.get()) - 8, 16);
      }
      ask_numbers(t->_pos_matrix.get());
      if (const auto& list = t->_clean_handlers)
        ask_span(list->items().data(), list->items().data() + list->size());
    }
  }
  if (const Entity* e = entity(1)) {
    if (const calvane::Transform* t = e->transform.get(); t && t->dirty) {
      if (const calvane::Spatial* l = t->local.get()) ask_numbers(l->matrix.get());
      if (const calvane::Spatial* w = t->world.get()) ask_numbers(w->matrix.get());
      // the children told of the cleaning, each raising its own flag: an address only (the
      // child may be gone), taken from handlers that a transform bound to itself
      if (const auto& list = t->_clean_handlers)
        for (const auto& h : list->items()) {
          if (h.key() != kParentCleaned) continue;
          const auto* child = static_cast<const calvane::Transform*>(h.owner());
          ask(child);
          ask(&child->dirty);
          ask(&child->_dirty_handlers);
        }
    }
  }
}

// The scene's handlers on the core's emitter, in the order they are connected.
std::vector<std::pair<int, EmitHandler>> core_handlers(Scene* s) {
  using V = const rt::Value&;
  return {
      {Ev::init, held<&Scene::init, V>(s)},
      {Ev::destroy, held<&Scene::_destroy, V>(s)},
      {Ev::update,
       held_with<&Scene::update, V>(
           s, [](Scene* self, V v) { self->update(v.is_number() ? v.as_number() : 0); })},
      {Ev::prerender, held<&Scene::prerender, V>(s)},
      {Ev::postrender, held<&Scene::postrender, V>(s)},
      {Ev::render, held<&Scene::render, V>(s)},
      {Ev::keydown, held<&Scene::keydown, V>(s)},
      {Ev::keyup, held<&Scene::keyup, V>(s)},
      {Ev::textinput, held<&Scene::textinput, V>(s)},
      {Ev::inputup, held<&Scene::inputup, V>(s)},
      {Ev::inputdown, held<&Scene::inputdown, V>(s)},
      {Ev::mouseup, held<&Scene::mouseup, V>(s)},
      {Ev::mousedown, held<&Scene::mousedown, V>(s)},
      {Ev::mousemove, held<&Scene::mousemove, V>(s)},
      {Ev::mousewheel, held<&Scene::mousewheel, V>(s)},
      {Ev::touchup, held<&Scene::touchup, V>(s)},
      {Ev::touchdown, held<&Scene::touchdown, V>(s)},
      {Ev::touchmove, held<&Scene::touchmove, V>(s)},
      {Ev::gamepadup, held<&Scene::gamepadup, V>(s)},
      {Ev::gamepaddown, held<&Scene::gamepaddown, V>(s)},
      {Ev::gamepadaxis, held<&Scene::gamepadaxis, V>(s)},
      {Ev::gamepaddevice, held<&Scene::gamepaddevice, V>(s)},
      {Ev::windowmoved, held<&Scene::windowmoved, V>(s)},
      {Ev::windowresized, held<&Scene::windowresized, V>(s)},
      {Ev::windowsized, held<&Scene::windowsized, V>(s)},
      {Ev::windowminimized, held<&Scene::windowminimized, V>(s)},
      {Ev::windowrestored, held<&Scene::windowrestored, V>(s)},
  };
}

}  // namespace

Scene::Scene(const std::string& name_) : Objects(name_) {}

std::shared_ptr<Scene> Scene::create(std::optional<std::string> name_) {
  auto s = std::make_shared<Scene>(name_ ? *name_ : std::string("untitled scene"));
  s->connect_core();
  if (Vesk::core && Vesk::core->inited) s->init();
  if (auto view = scene_view()) view->add_scene(s);
  return s;
}

Scene::~Scene() {
  disconnect_core();
}

void Scene::connect_core() {
  if (!Vesk::core) return;
  for (const auto& [event, handler] : core_handlers(this)) Vesk::core->on(event, handler);
  _connected = true;
}

void Scene::disconnect_core() {
  if (!_connected) return;
  _connected = false;
  if (!Vesk::core) return;
  for (const auto& [event, handler] : core_handlers(this)) Vesk::core->off(event, handler);
}

bool Scene::is_member(const Entity* entity) const {
  return _member_names.count(entity) != 0;
}

void Scene::hold_name(const std::string& name_) {
  ++_name_holders[name_];
}

void Scene::drop_name(const std::string& name_) {
  auto it = _name_holders.find(name_);
  if (it != _name_holders.end() && --it->second == 0) _name_holders.erase(it);
}

void Scene::handle_duplicate_warning(const std::string& name_) {
  if (!entities.count(name_)) return;
  Debug::trace(rt::Value("scene \"" + name + "\": two entities are named \"" + name_ +
                         "\"; both stay in the scene and get(\"" + name_ +
                         "\") finds the newer one"));
}

void Scene::add(const EntityPtr& entity) {
  if (!entity) throw std::invalid_argument("can't put entity in a scene if the entity is null.");
  auto held_entity = entity;
  auto it = entities.find(entity->get_name());
  if (it != entities.end() && it->second != entity) handle_duplicate_warning(entity->get_name());
  // An entity that names this scene already (a new one) is connected to it.
  if (entity->get_scene().get() != this)
    entity->set_scene(std::static_pointer_cast<Scene>(shared_from_this()));
  entities[entity->get_name()] = entity;
  auto member = _member_names.find(entity.get());
  if (member != _member_names.end() && member->second != entity->get_name()) {
    // Back under the name it has now, after its name field was changed without the setter.
    drop_name(member->second);
    member->second = entity->get_name();
    hold_name(member->second);
  }
  if (member == _member_names.end()) {
    _member_names.emplace(entity.get(), entity->get_name());
    hold_name(entity->get_name());
    keep_walks();
    _members.push_back(entity);
    if (inited) _delayed_init_entities.push_back(entity);
    if (started) _delayed_reset_entities.push_back(entity);
  }
  entity_count = static_cast<int32_t>(_members.size());
  _has_changed = true;
}

bool Scene::remove(const EntityPtr& entity) {
  if (!entity)
    throw std::invalid_argument("can't remove entity from a scene if the entity is null.");
  _has_changed = true;
  if (entity->get_scene().get() != this) return false;
  auto keep = std::static_pointer_cast<Scene>(shared_from_this());
  auto held_entity = entity;
  entity->set_scene(nullptr);
  keep_walks();
  auto at = std::find(_members.begin(), _members.end(), entity);
  if (at != _members.end()) _members.erase(at);
  if (auto member = _member_names.find(entity.get()); member != _member_names.end()) {
    drop_name(member->second);
    _member_names.erase(member);
  }
  entity_count = static_cast<int32_t>(_members.size());
  auto it = entities.find(entity->get_name());
  if (it != entities.end() && it->second == entity)
    _rename(entity.get(), entity->get_name(), "");
  else  // its name field was changed without the setter
    std::erase_if(entities, [&entity](const auto& entry) { return entry.second == entity; });
  return true;
}

void Scene::_rename(const Entity* entity, const std::string& old_name,
                    const std::string& new_name) {
  auto member = _member_names.find(entity);
  if (member != _member_names.end()) {
    drop_name(member->second);
    member->second = new_name;
    hold_name(new_name);
  }
  auto it = entities.find(old_name);
  if (it != entities.end() && it->second.get() == entity) {
    entities.erase(it);
    // Another member with the old name becomes the one that name finds.
    if (_name_holders.count(old_name)) {
      for (auto m = _members.rbegin(); m != _members.rend(); ++m) {
        if (m->get() != entity && (*m)->get_name() == old_name) {
          entities[old_name] = *m;
          break;
        }
      }
    }
  }
  if (new_name.empty() || member == _member_names.end()) return;
  auto taken = entities.find(new_name);
  if (taken != entities.end() && taken->second.get() != entity) handle_duplicate_warning(new_name);
  entities[new_name] =
      std::static_pointer_cast<Entity>(const_cast<Entity*>(entity)->shared_from_this());
  _has_changed = true;
}

EntityPtr Scene::get(const std::string& name_) {
  auto it = entities.find(name_);
  return it == entities.end() ? nullptr : it->second;
}

void Scene::empty() {
  auto keep = shared_from_this();
  for (const auto& entity : snapshot()) {
    if (!entity || entity->get_scene().get() != this) continue;
    remove(entity);
    entity->destroy();
  }
}

std::vector<EntityPtr>& Scene::get_named_like(const std::string& fragment,
                                              std::vector<EntityPtr>& into) {
  if (entity_count <= 0) return into;
  rt::Regex pattern("^((?:" + fragment + ")[.]{1})", "g");
  for (const auto& entity : snapshot())
    if (entity && pattern.test(entity->get_name())) into.push_back(entity);
  return into;
}

void Scene::render(const rt::Value&) {
  emit(Ev::render);
}
void Scene::prerender(const rt::Value&) {
  emit(Ev::prerender);
}
void Scene::postrender(const rt::Value&) {
  emit(Ev::postrender);
}

#define VESK_DEFINE_SCENE_EVENT(name)    \
  void Scene::name(const rt::Value& e) { \
    emit(Ev::name, e);                   \
  }
VESK_SCENE_INPUT_EVENTS(VESK_DEFINE_SCENE_EVENT)
#undef VESK_DEFINE_SCENE_EVENT

void Scene::_destroy(const rt::Value&) {
  destroy();
}

void Scene::destroy() {
  auto keep = shared_from_this();
  disconnect_core();
  emit(Ev::destroy);
  if (auto view = scene_view()) view->remove_scene(std::static_pointer_cast<Scene>(keep));
}

bool Scene::_do_init() {
  const auto before = _members.size();
  for (const auto& entity : snapshot()) {
    if (!entity || entity->inited || entity->destroyed) continue;
    if (entity->get_scene().get() != this) continue;
    entity->_init();
  }
  return _members.size() != before;
}

void Scene::init(const rt::Value&) {
  auto keep = shared_from_this();
  while (_do_init()) {
  }
  inited = true;
  emit(Ev::init);
  reset();
}

void Scene::reset() {
  started = false;
  emit(Ev::reset);
  started = true;
}

void Scene::handle_delayed_additions() {
  // Entities destroyed since they were added are passed over: they never start.
  for (size_t i = 0; i < _delayed_init_entities.size(); ++i) {
    EntityPtr entity = _delayed_init_entities[i];
    if (entity && !entity->destroyed) entity->_init();
  }
  _delayed_init_entities.clear();
  for (size_t i = 0; i < _delayed_reset_entities.size(); ++i) {
    EntityPtr entity = _delayed_reset_entities[i];
    if (entity && !entity->destroyed) entity->_reset();
  }
  _delayed_reset_entities.clear();
}

void Scene::update(double dt) {
  auto keep = std::static_pointer_cast<Scene>(shared_from_this());
  const std::string section = "scene." + name;
  if (Vesk::debug) Vesk::debug->start(section);
  handle_delayed_additions();
  emit(Ev::update, rt::Value(dt));
  Walk walk;
  _walks.push_back(&walk);
  struct Done {
    std::vector<Walk*>& walks;
    ~Done() { walks.pop_back(); }
  } done{_walks};
  const size_t n = _members.size();
  const bool ask_ahead = n >= calvane::prefetch::kLongWalk;
  for (size_t at = 0; at < n; ++at) {
    const std::vector<EntityPtr>& members = walk.copied ? walk.taken : _members;
    if (ask_ahead) prefetch_update(members, at);
    // Held by the members or, once one has left, by the walk's copy, until the walk ends.
    Entity* entity = members[at].get();
    // One that left during the walk (destroyed, or now a child) is updated elsewhere or not.
    if (entity && entity->follows(keep)) entity->update_held(dt);
  }
  if (Vesk::debug) Vesk::debug->end(section);
}

void Scene::keep_walks() {
  for (Walk* walk : _walks) {
    if (walk->copied) continue;
    walk->taken = _members;
    walk->copied = true;
  }
}

int32_t Scene::get_length() const {
  return static_cast<int32_t>(entities.size());
}

std::string Scene::toString() const {
  return "vesk Scene: " + name + " / " + std::to_string(get_length()) + " entities / id: " + id;
}

const rt::TypeInfo& Scene::type_table() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<Scene>("vesk.Scene", &Objects::type_table())
          .factory([](const rt::Args& a) {
            rt::Value n = rt::arg(a, 0);
            return Scene::create(n.is_string() ? std::optional<std::string>(n.as_string())
                                               : std::nullopt);
          })
          .field("inited", &Scene::inited, false)
          .field("started", &Scene::started, false)
          .field("_has_changed", &Scene::_has_changed)
          .field("entity_count", &Scene::entity_count, false)
          .property("length", [](Scene& s) { return rt::Value(s.get_length()); })
          .method("get",
                  [](Scene& s, const rt::Args& a) {
                    return rt::Value(s.get(rt::Convert<std::string>::from(rt::arg(a, 0))));
                  })
          .method("add",
                  [](Scene& s, const rt::Args& a) { s.add(rt::arg(a, 0).object_as<Entity>()); })
          .method("remove",
                  [](Scene& s, const rt::Args& a) {
                    return rt::Value(s.remove(rt::arg(a, 0).object_as<Entity>()));
                  })
          .method("empty", [](Scene& s, const rt::Args&) { s.empty(); })
          .method("destroy", [](Scene& s, const rt::Args&) { s.destroy(); })
          .method("toString", [](Scene& s, const rt::Args&) { return rt::Value(s.toString()); })
          .build();
  return info;
}

const rt::TypeInfo& Scene::type_info() const {
  return type_table();
}

}  // namespace vesk
