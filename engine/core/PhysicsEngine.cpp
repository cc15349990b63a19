/*
 * A base physics engine that wires up its own drawing. The constructor registers _render on the
 * core's render event, the destructor removes it, and _render calls the overridable render hook.
 * Gravity starts at (0, -9.8, 0). The setters store and return their value, and they are exposed
 * with the getters as reflected properties.
 */
#include "engine/core/PhysicsEngine.h"

#include "engine/core/Ev.h"
#include "engine/core/MethodHandler.h"
#include "engine/core/Vesk.h"
#include "renderer/math/Vector.h"
#include "runtime/Reflect.h"

namespace vesk {

namespace {
EmitHandler render_handler(PhysicsEngine* engine) {
  // The constructor and the destructor build this handler the same way, so off receives one made
  // from the same method and engine that on received.
  return method_handler<&PhysicsEngine::_render>(
      engine, [](PhysicsEngine* e, const rt::Value& v) { e->_render(v); });
}
}  // namespace

PhysicsEngine::PhysicsEngine(const rt::Value&)
    : gravity(std::make_shared<calvane::Vector>(0, -9.8, 0)) {
  Vesk::on(Ev::render, render_handler(this));
}

// The connection holds a raw pointer to the engine: it must not outlive it.
PhysicsEngine::~PhysicsEngine() { Vesk::off(Ev::render, render_handler(this)); }

// The render event's payload is ignored; the hook takes no arguments.
void PhysicsEngine::_render(const rt::Value&) { render(); }

bool PhysicsEngine::set_paused(bool value) { return paused = value; }
bool PhysicsEngine::set_draw(bool value) { return draw = value; }
std::shared_ptr<calvane::Vector> PhysicsEngine::set_gravity(std::shared_ptr<calvane::Vector> value) {
  return gravity = std::move(value);
}

const rt::TypeInfo& PhysicsEngine::type_table() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<PhysicsEngine>("vesk.PhysicsEngine")
          .field("name", &PhysicsEngine::name)
          .property("paused", &PhysicsEngine::get_paused, &PhysicsEngine::set_paused)
          .property("draw", &PhysicsEngine::get_draw, &PhysicsEngine::set_draw)
          .property("gravity", &PhysicsEngine::get_gravity, &PhysicsEngine::set_gravity)
          .build();
  return info;
}

const rt::TypeInfo& PhysicsEngine::type_info() const { return type_table(); }

}  // namespace vesk
