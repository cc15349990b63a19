/*
 * Implements the hover slide. init subscribes to the pointer's enter and exit events, and onadded
 * records the start position and resets the hover target. Both handlers tween the entity's own
 * position vector through slideTo. The running tween is kept in m_tween so it can be stopped on
 * exit, on completion and on destroy.
 */
#include "game/components/ObjectTween.h"

#include "engine/tween/Actuate.h"
#include "game/components/Listen.h"
#include "game/utility/GameEvents.h"
#include "renderer/math/Vector.h"
#include "runtime/Reflect.h"

namespace components {

using vesk::tween::Actuate;

ObjectTween::ObjectTween() : vesk::Component(rt::Record::make({{"name", NAME}})) {}

void ObjectTween::init() {
  listen(*this, GameEvents::MOUSE_ENTER, &ObjectTween::onEnter);
  listen(*this, GameEvents::MOUSE_EXIT, &ObjectTween::onExit);
}

void ObjectTween::onadded() {
  // Each add resets the target, so a hover position set before adding is lost.
  m_hoverTween = calvane::Vector::create(0, 0);
  auto pos = get_pos();
  // For example, an entity at (120, 40) when added returns to (120, 40) on exit; without a
  // position it returns to (0, 0).
  m_originTween = calvane::Vector::create(pos ? pos->x : 0, pos ? pos->y : 0);
}

void ObjectTween::ondestroy() {
  stopTween();
}

calvane::VectorPtr ObjectTween::set_hoverTween(const calvane::VectorPtr& position) {
  // A null position still creates the vector, leaves it as created and returns it.
  if (!m_hoverTween) m_hoverTween = calvane::Vector::create();
  if (position) {
    m_hoverTween->set_x(position->x);
    m_hoverTween->set_y(position->y);
  }
  return m_hoverTween;
}

calvane::VectorPtr ObjectTween::get_hoverTween() const {
  return m_hoverTween;
}

calvane::VectorPtr ObjectTween::get_originTween() const {
  return m_originTween;
}

std::string ObjectTween::get_triggerFrom() const {
  return m_triggerFrom;
}

std::string ObjectTween::set_triggerFrom(const std::string& value) {
  return m_triggerFrom = value;
}

void ObjectTween::stopTween() {
  if (!m_tween) return;
  // The field is cleared before stopping, so a stopTween reached again from inside the stop finds
  // nothing and returns.
  auto running = m_tween;
  m_tween = nullptr;
  Actuate::stop(running);
}

void ObjectTween::slideTo(const calvane::Vector& target) {
  auto pos = get_pos();
  if (!pos) return;
  // The default overwrite stops a slide still running on the same vector.
  m_tween = Actuate::tween(rt::Value(pos), DURATION,
                           rt::Value(rt::Record::make({{"x", target.x.get()}, {"y", target.y.get()}})));
  if (!m_tween) return;
  // The completion holds a weak reference, so a pending tween does not keep the component alive
  // and does nothing once the component is gone.
  std::weak_ptr<ObjectTween> self = std::dynamic_pointer_cast<ObjectTween>(shared_from_this());
  m_tween->onComplete(rt::Value(rt::Function([self](const rt::Args&) {
    if (auto tween = self.lock()) tween->stopTween();
    return rt::Value();
  })));
}

void ObjectTween::onEnter(const rt::Value&) {
  if (m_hoverTween) slideTo(*m_hoverTween);
}

void ObjectTween::onExit(const rt::Value&) {
  if (!m_originTween) return;
  // Stops the slide toward the hover position first, so the way back starts where the entity is
  // now.
  stopTween();
  slideTo(*m_originTween);
}

const rt::TypeInfo& ObjectTween::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<ObjectTween>("components.ObjectTween", &vesk::Component::type_table())
          .factory([](const rt::Args&) { return std::make_shared<ObjectTween>(); })
          .field("m_hoverTween", &ObjectTween::m_hoverTween)
          .field("m_originTween", &ObjectTween::m_originTween)
          .field("m_triggerFrom", &ObjectTween::m_triggerFrom)
          .property("hoverTween", &ObjectTween::get_hoverTween, &ObjectTween::set_hoverTween)
          .property("originTween", &ObjectTween::get_originTween, nullptr)
          .property("triggerFrom", &ObjectTween::get_triggerFrom, &ObjectTween::set_triggerFrom)
          .build();
  return info;
}

const rt::TypeInfo& ObjectTween::type_info() const {
  return classInfo();
}

}  // namespace components
