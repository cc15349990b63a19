/*
 * Implements the base component. Its name comes from the options record, and every component
 * operation and transform accessor reaches the attached entity through the weak `entity` link.
 * `type_table` registers the class by name with its properties and two methods. Nothing here holds
 * the entity: each call locks the link and gives the empty answer once the entity is gone.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Entity.h"
#include "renderer/math/Quaternion.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"

namespace vesk {

namespace {
// Only a non-empty string "name" is used; a missing record, a number or "" all give a fresh id.
std::string component_name(const rt::RecordPtr& options) {
  rt::Value name = options ? options->get("name") : rt::Value();
  std::string text = name.is_string() ? name.as_string() : std::string();
  return text.empty() ? fresh_id() : text;
}
}  // namespace

Component::Component(const rt::RecordPtr& options) : ID(component_name(options)) {}

ComponentPtr Component::add(const ComponentPtr& component) {
  // Locking on each call means a component that outlives its entity answers null instead of
  // reaching a freed object.
  auto e = get_entity();
  return e ? e->add(component) : nullptr;
}

bool Component::remove(const std::string& name) {
  auto e = get_entity();
  return e ? e->remove(name) : false;
}

ComponentPtr Component::get(const std::string& name, bool in_children) {
  auto e = get_entity();
  return e ? e->get(name, in_children) : nullptr;
}

std::vector<ComponentPtr> Component::get_any(const std::string& name, bool in_children,
                                             bool first_only) {
  auto e = get_entity();
  return e ? e->get_any(name, in_children, first_only) : std::vector<ComponentPtr>{};
}

bool Component::has(const std::string& name) {
  auto e = get_entity();
  return e ? e->has(name) : false;
}

EntityPtr Component::set_entity(const EntityPtr& e) {
  // The detach hook runs while the old entity is still set, and the attach hook runs after the new
  // one is, so subclasses see the entity each hook concerns.
  _detach_entity();
  entity = e;
  _attach_entity();
  // Reads back through the link, so passing null gives null.
  return get_entity();
}

EntityPtr Component::get_entity() const {
  return entity.lock();
}

calvane::VectorPtr Component::set_pos(const calvane::VectorPtr& v) {
  // Two hops, component to entity to transform; the result is null when either is missing.
  auto t = get_transform();
  return t ? t->set_pos(v) : nullptr;
}
calvane::VectorPtr Component::get_pos() const {
  auto t = get_transform();
  return t ? t->get_pos() : nullptr;
}
calvane::QuaternionPtr Component::set_rotation(const calvane::QuaternionPtr& q) {
  auto t = get_transform();
  return t ? t->set_rotation(q) : nullptr;
}
calvane::QuaternionPtr Component::get_rotation() const {
  auto t = get_transform();
  return t ? t->get_rotation() : nullptr;
}
calvane::VectorPtr Component::set_scale(const calvane::VectorPtr& v) {
  auto t = get_transform();
  return t ? t->set_scale(v) : nullptr;
}
calvane::VectorPtr Component::get_scale() const {
  auto t = get_transform();
  return t ? t->get_scale() : nullptr;
}
calvane::VectorPtr Component::set_origin(const calvane::VectorPtr& v) {
  auto t = get_transform();
  return t ? t->set_origin(v) : nullptr;
}
calvane::VectorPtr Component::get_origin() const {
  auto t = get_transform();
  return t ? t->get_origin() : nullptr;
}
calvane::TransformPtr Component::set_transform(const calvane::TransformPtr& t) {
  auto e = get_entity();
  return e ? e->set_transform(t) : nullptr;
}
calvane::TransformPtr Component::get_transform() const {
  auto e = get_entity();
  return e ? e->get_transform() : nullptr;
}

const rt::TypeInfo& Component::type_table() {
  // Built once on first use and shared by every instance through `type_info`.
  static const rt::TypeInfo info =
      rt::TypeBuilder<Component>("vesk.Component", &ID::info())
          .factory([](const rt::Args& a) {
            // The factory reads its first argument as the options record.
            return std::make_shared<Component>(rt::Convert<rt::RecordPtr>::from(rt::arg(a, 0)));
          })
          .property("entity", &Component::get_entity, &Component::set_entity)
          .property("transform", &Component::get_transform, &Component::set_transform)
          .property("pos", &Component::get_pos, &Component::set_pos)
          .property("rotation", &Component::get_rotation, &Component::set_rotation)
          .property("scale", &Component::get_scale, &Component::set_scale)
          .property("origin", &Component::get_origin, &Component::set_origin)
          .method("get_entity",
                  [](Component& c, const rt::Args&) { return rt::Value(c.get_entity()); })
          .method("has",
                  [](Component& c, const rt::Args& a) {
                    return rt::Value(c.has(rt::Convert<std::string>::from(rt::arg(a, 0))));
                  })
          .listed({"entity", "transform", "pos", "rotation", "scale", "origin"})
          .build();
  return info;
}

const rt::TypeInfo& Component::type_info() const {
  return type_table();
}

}  // namespace vesk
