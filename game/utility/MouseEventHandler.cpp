/*
 * The statics forward to one instance made on first use. `update` samples the cursor each frame,
 * picks the deepest target, fires exit then enter when the hover changes, and fires drag once a
 * pressed pointer has moved far enough. `onMouseDown` records the pressed entity as "from" in the
 * shared package, along with the start position. `onMouseUp` fires release on "from", and drop on
 * the hovered entity when a drag is under way, then clears the gesture. Each delivery step
 * compares `m_generation` before and after firing, so a listener that resets the dispatcher ends
 * the step.
 */
#include "game/utility/MouseEventHandler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Cursor.h"
#include "engine/core/Events.h"
#include "engine/core/InputEvents.h"
#include "engine/core/InputTypes.h"
#include "engine/core/Screen.h"
#include "engine/core/Vesk.h"
#include "engine/scene/Entity.h"
#include "engine/visuals/Visual.h"
#include "game/utility/EntityEvents.h"
#include "game/utility/GameEvents.h"
#include "renderer/math/Vector.h"
#include "runtime/Reflect.h"

namespace {

using utility::fire;

// Both keys are present but null, so `packageEntity` yields null for each.
rt::RecordPtr emptyPackage() {
  return rt::Record::make({{"from", rt::Value()}, {"to", rt::Value()}});
}

// A target without a hit geometry is ranked by its entity's depth as a drawable; an entity
// that is not drawable ranks at 0.
double depthOf(const MouseTarget& target) {
  // A hit geometry's depth takes precedence over the entity's own depth.
  if (auto geometry = target.get_geometry()) return geometry->get_depth();
  auto visual = std::dynamic_pointer_cast<vesk::Visual>(target.get_entity());
  return visual ? visual->depth : 0;
}

}  // namespace

std::unique_ptr<MouseEventHandler> MouseEventHandler::m_instance;

MouseEventHandler::MouseEventHandler()
    : m_startPos(calvane::Vector::create()), m_dragDropPackage(emptyPackage()) {}

MouseEventHandler& MouseEventHandler::Instance() {
  if (!m_instance) m_instance = std::make_unique<MouseEventHandler>();
  return *m_instance;
}

void MouseEventHandler::Reset() {
  Instance().reset();
}

void MouseEventHandler::OnUpdate(double step) {
  Instance().update(step);
}

void MouseEventHandler::Add(const MouseTargetPtr& listener) {
  Instance().add(listener);
}

void MouseEventHandler::Remove(const MouseTargetPtr& listener) {
  Instance().remove(listener);
}

void MouseEventHandler::OnMouseDown(const MouseEventPtr& event) {
  Instance().onMouseDown(event);
}

void MouseEventHandler::OnMouseUp(const MouseEventPtr& event) {
  Instance().onMouseUp(event);
}

void MouseEventHandler::OnMouseMove(const MouseEventPtr& event) {
  Instance().onMouseMove(event);
}

void MouseEventHandler::DropFromTo(const EntityPtr& from, const EntityPtr& to) {
  // Events go straight to the entities' buses. Here the drag carries a zero vector, whereas
  // `update` passes the dragged entity.
  fire(from, GameEvents::MOUSE_PRESS, rt::Value());
  fire(from, GameEvents::MOUSE_DRAG, rt::Value(calvane::Vector::create(0, 0)));
  fire(to, GameEvents::MOUSE_DROP,
       rt::Value(rt::Record::make({{"from", rt::Value(from)}, {"to", rt::Value(to)}})));
  fire(from, GameEvents::MOUSE_RELEASE, rt::Value());
}

void MouseEventHandler::Drop() {
  m_instance.reset();
}

MouseEventHandler::EntityPtr MouseEventHandler::PackageFrom(const rt::Value& package) {
  // Any value that is not a record gives null.
  return package.is_record() ? package.as_record()->get("from").object_as<vesk::Entity>() : nullptr;
}

MouseEventHandler::EntityPtr MouseEventHandler::PackageTo(const rt::Value& package) {
  return package.is_record() ? package.as_record()->get("to").object_as<vesk::Entity>() : nullptr;
}

rt::RecordPtr MouseEventHandler::get_dragDropPackage() const {
  return m_dragDropPackage;
}

void MouseEventHandler::reset() {
  // The counter is raised first, so a delivery in progress sees the change when its fire returns
  // and stops.
  ++m_generation;
  m_listeners.clear();
  m_hovered = nullptr;
  m_isPressed = false;
  m_isDragging = false;
  m_startPos = calvane::Vector::create();
  // A listener still holding the old record keeps its last "from" and "to".
  m_dragDropPackage = emptyPackage();
}

void MouseEventHandler::add(const MouseTargetPtr& listener) {
  // Null listeners are ignored; duplicates are kept.
  if (listener) m_listeners.push_back(listener);
}

void MouseEventHandler::remove(const MouseTargetPtr& listener) {
  auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
  if (it == m_listeners.end()) return;
  m_listeners.erase(it);
  // If the same target was added twice, one copy remains, so it stays hovered.
  if (m_hovered == listener &&
      std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
    m_hovered = nullptr;
}

MouseEventHandler::EntityPtr MouseEventHandler::packageEntity(const char* key) const {
  return m_dragDropPackage->get(key).object_as<vesk::Entity>();
}

void MouseEventHandler::setPackage(const char* key, const EntityPtr& entity) {
  m_dragDropPackage->set(key, rt::Value(entity));
}

MouseTargetPtr MouseEventHandler::getDeepestObject(const calvane::Vector& pos) const {
  MouseTargetPtr best;
  double bestDepth = 0;
  // The loop runs over a copy, so changes to `m_listeners` during the loop do not disturb it.
  const std::vector<MouseTargetPtr> listeners = m_listeners;
  for (const MouseTargetPtr& listener : listeners) {
    if (!listener->get_allowInput()) continue;
    auto entity = listener->get_entity();
    if (!entity || entity->destroyed || !entity->get_active()) continue;
    if (!listener->pointInside(pos)) continue;
    double depth = depthOf(*listener);
    // `!best` takes the first hit whatever its depth, and the strict `>` keeps the earlier one on
    // ties. For example, depths -3 then -1 pick -1.
    if (!best || depth > bestDepth) {
      best = listener;
      bestDepth = depth;
    }
  }
  return best;
}

void MouseEventHandler::update(double) {
  auto screen = vesk::Vesk::get_screen();
  // With no screen, cursor or position, nothing fires and the hover state is left as it was.
  if (!screen || !screen->cursor || !screen->cursor->get_pos()) return;
  // The engine replaces the cursor's vector on every move; hold the one read this frame.
  const calvane::VectorPtr pos = screen->cursor->get_pos();
  // With no listeners nothing fires, not even an exit.
  if (m_listeners.empty()) return;
  const unsigned generation = m_generation;
  MouseTargetPtr target = getDeepestObject(*pos);
  if (target != m_hovered) {
    if (m_hovered) {
      auto left = m_hovered->get_entity();
      // The shared record's "to" is the entity left for the exit and is then overwritten with the
      // entered one. A listener keeping the exit payload sees that change.
      setPackage("to", left);
      fire(left, GameEvents::MOUSE_EXIT, rt::Value(m_dragDropPackage));
      if (generation != m_generation) return;
    }
    m_hovered = target;
    if (target) {
      auto entered = target->get_entity();
      setPackage("to", entered);
      fire(entered, GameEvents::MOUSE_ENTER, rt::Value(m_dragDropPackage));
      if (generation != m_generation) return;
    }
  }
  m_hovered = target;
  auto from = packageEntity("from");
  // Drag fires once per gesture, and only after a press has recorded "from".
  if (m_isDragging || !m_isPressed || !from) return;
  double dx = pos->x - m_startPos->x, dy = pos->y - m_startPos->y;
  // Example: moving 36 right and 48 down gives exactly 60, which starts the drag; 59.9 would not.
  if (std::sqrt(dx * dx + dy * dy) < DRAG_THRESHOLD) return;
  m_isDragging = true;
  fire(from, GameEvents::MOUSE_DRAG, rt::Value(from));
}

void MouseEventHandler::onMouseDown(const MouseEventPtr& event) {
  if (m_listeners.empty()) return;
  if (!event || event->button != vesk::MouseButton::left) return;
  // The target comes from the last `update`, so a press before any update does nothing.
  if (!m_hovered || !m_hovered->get_allowInput()) return;
  auto pressed = m_hovered->get_entity();
  if (!pressed) return;
  // Every press starts a new gesture: a drag left open by a release over nothing must not turn
  // this press's release into a drop.
  m_isDragging = false;
  const unsigned generation = m_generation;
  // The press fires before "from" and the start position are recorded. If a listener resets the
  // dispatcher, no gesture is begun.
  fire(pressed, GameEvents::MOUSE_PRESS, rt::Value(event));
  if (generation != m_generation) return;
  setPackage("from", pressed);
  // A copy, so later changes to the event's vector don't move the start point.
  m_startPos = event->pos ? event->pos->clone() : calvane::Vector::create(event->x, event->y);
  m_isPressed = true;
}

void MouseEventHandler::onMouseUp(const MouseEventPtr& event) {
  auto from = packageEntity("from");
  if (!from) return;
  if (!event || event->button != vesk::MouseButton::left) return;
  // With nothing hovered the gesture stays open: "from" and the pressed flag remain set until the
  // next press.
  if (!m_hovered) return;
  auto to = m_hovered->get_entity();
  // The hovered entity is both the drop target and the "to" of the release.
  setPackage("to", to);
  const unsigned generation = m_generation;
  fire(from, GameEvents::MOUSE_RELEASE, rt::Value(event));
  if (generation != m_generation) return;
  // A plain click releases without a drop.
  if (m_isDragging) {
    fire(to, GameEvents::MOUSE_DROP, rt::Value(m_dragDropPackage));
    if (generation != m_generation) return;
  }
  m_isDragging = false;
  m_isPressed = false;
  // Both keys are cleared in the same record, so listeners holding it see nulls afterwards.
  setPackage("from", nullptr);
  setPackage("to", nullptr);
}

const rt::TypeInfo& MouseEventHandler::type_info() const {
  // Built once and exposes the state fields, the package property and two statics to the runtime.
  // `DropFromTo` takes its entities from arguments 0 and 1.
  static const rt::TypeInfo info =
      rt::TypeBuilder<MouseEventHandler>("MouseEventHandler")
          .field("m_isDragging", &MouseEventHandler::m_isDragging)
          .field("m_isPressed", &MouseEventHandler::m_isPressed)
          .field("m_startPos", &MouseEventHandler::m_startPos)
          .field("m_dragDropPackage", &MouseEventHandler::m_dragDropPackage)
          .property("dragDropPackage", &MouseEventHandler::get_dragDropPackage, nullptr)
          .static_fn("Reset", [](const rt::Args&) { Reset(); })
          .static_fn("DropFromTo",
                     [](const rt::Args& a) {
                       DropFromTo(rt::arg(a, 0).object_as<vesk::Entity>(),
                                  rt::arg(a, 1).object_as<vesk::Entity>());
                     })
          .build();
  return info;
}
