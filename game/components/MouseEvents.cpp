/*
 * Implements the mouse-dispatcher target declared in the header. init caches the entity as a
 * sprite. onadded subscribes to the activate and inactivate events and registers with the
 * dispatcher, and ondestroy unregisters and drops the geometry given at construction. Hit tests go
 * through hitGeometry, which prefers the constructed geometry over the sprite's, and then through
 * the engine's geometry utility. classInfo exposes the fields, the allowInput property and the hit
 * test to the runtime.
 */
#include "game/components/MouseEvents.h"

#include "engine/core/Events.h"
#include "engine/core/Vesk.h"
#include "engine/scene/Entity.h"
#include "engine/utils/GeometryUtils.h"
#include "engine/utils/Utils.h"
#include "engine/visuals/Sprite.h"
#include "game/components/Listen.h"
#include "game/utility/GameEvents.h"
#include "game/utility/MouseEventHandler.h"
#include "renderer/math/Vector.h"
#include "runtime/Reflect.h"

namespace components {

MouseEvents::MouseEvents(calvane::geometry::GeometryPtr geometry)
    : vesk::Component(rt::Record::make({{"name", NAME}})), m_geom(std::move(geometry)) {}

void MouseEvents::init() {
  // Null when the entity is not a sprite; then only a geometry given at construction can be hit.
  m_sprite = std::dynamic_pointer_cast<vesk::Sprite>(get_entity());
}

void MouseEvents::onadded() {
  // The listeners are attached on every add, before the m_added check; only the dispatcher
  // registration is guarded.
  listen(*this, GameEvents::INACTIVATE, &MouseEvents::inactivate);
  listen(*this, GameEvents::ACTIVATE, &MouseEvents::activate);
  if (m_added) return;
  MouseEventHandler::Add(std::dynamic_pointer_cast<MouseEvents>(shared_from_this()));
  m_added = true;
}

void MouseEvents::ondestroy() {
  // Undoes the single registration made in onadded; drop(false) is called only when a geometry was
  // given.
  MouseEventHandler::Remove(std::dynamic_pointer_cast<MouseEvents>(shared_from_this()));
  if (m_geom) m_geom->drop(false);
}

std::shared_ptr<vesk::Entity> MouseEvents::get_entity() const {
  return vesk::Component::get_entity();
}

calvane::geometry::GeometryPtr MouseEvents::get_geometry() const {
  return m_geom;
}

bool MouseEvents::get_allowInput() const {
  return m_allowInput;
}

bool MouseEvents::set_allowInput(bool value) {
  return m_allowInput = value;
}

void MouseEvents::inactivate(const rt::Value&) {
  // With inactivable false both events are ignored, so input stays as last set through allowInput.
  if (inactivable) m_allowInput = false;
}

void MouseEvents::activate(const rt::Value&) {
  if (inactivable) m_allowInput = true;
}

calvane::geometry::GeometryPtr MouseEvents::hitGeometry() const {
  if (m_geom) return m_geom;
  // The weak sprite may have expired; the result is then null and pointInside returns false.
  auto sprite = m_sprite.lock();
  return sprite ? sprite->geometry : nullptr;
}

bool MouseEvents::pointInside(const calvane::Vector& point) const {
  auto geometry = hitGeometry();
  // Without the engine's geometry utility, no point counts as inside.
  if (!geometry || !vesk::Vesk::utils || !vesk::Vesk::utils->geometry) return false;
  return vesk::Vesk::utils->geometry->point_in_geometry(point, *geometry);
}

const rt::TypeInfo& MouseEvents::classInfo() {
  // The weak m_sprite is exposed through accessors: reading locks it, and writing stores a
  // non-owning reference. The methods named after the activate and inactivate events pass their
  // first argument on.
  static const rt::TypeInfo info =
      rt::TypeBuilder<MouseEvents>("components.MouseEvents", &vesk::Component::type_table())
          .factory([](const rt::Args& a) {
            return std::make_shared<MouseEvents>(
                rt::arg(a, 0).object_as<calvane::geometry::Geometry>());
          })
          .field("m_geom", &MouseEvents::m_geom)
          .field("m_allowInput", &MouseEvents::m_allowInput)
          .field("inactivable", &MouseEvents::inactivable)
          .field(
              "m_sprite", [](MouseEvents& c) { return rt::Value(c.m_sprite.lock()); },
              [](MouseEvents& c, const rt::Value& v) { c.m_sprite = v.object_as<vesk::Sprite>(); })
          .field("m_added", &MouseEvents::m_added)
          .property("geometry", &MouseEvents::get_geometry, nullptr)
          .property("allowInput", &MouseEvents::get_allowInput, &MouseEvents::set_allowInput)
          .method("pointInside",
                  [](MouseEvents& c, const rt::Args& a) {
                    // A missing or non-vector argument gives false instead of a hit test.
                    auto p = rt::arg(a, 0).object_as<calvane::Vector>();
                    return rt::Value(p && c.pointInside(*p));
                  })
          .method(GameEvents::ACTIVATE,
                  [](MouseEvents& c, const rt::Args& a) { c.activate(rt::arg(a, 0)); })
          .method(GameEvents::INACTIVATE,
                  [](MouseEvents& c, const rt::Args& a) { c.inactivate(rt::arg(a, 0)); })
          .build();
  return info;
}

const rt::TypeInfo& MouseEvents::type_info() const {
  return classInfo();
}

}  // namespace components
