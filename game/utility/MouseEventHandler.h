#pragma once
// Turns the game's raw mouse input into events on the entity under the pointer. Every object
// that reacts to the mouse registers a MouseTarget (the MouseEvents component); once a frame
// the dispatcher finds the deepest target under the cursor and fires, on that target's entity
// bus, "mouse.on_enter"/"mouse.on_exit" as the hover changes, "mouse.on_press" and
// "mouse.on_release" for the left button, "mouse.on_drag" once the pointer has moved
// DRAG_THRESHOLD pixels from the press, and "mouse.on_drop" on the target under the pointer
// when a drag ends. Objects never look at raw input themselves.
//
// One instance, made on first use and reached through the statics. Screens `Reset` it when
// they replace what is on screen, so objects of an old screen get no more events.
#include <memory>
#include <vector>

#include "game/utility/MouseTarget.h"
#include "renderer/math/Forward.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace vesk {
class Entity;
class MouseEvent;
}  // namespace vesk

class MouseEventHandler : public rt::Object {
 public:
  using EntityPtr = std::shared_ptr<vesk::Entity>;
  using MouseEventPtr = std::shared_ptr<vesk::MouseEvent>;

  static constexpr double DRAG_THRESHOLD = 60.0;

  MouseEventHandler();

  static MouseEventHandler& Instance();
  static void Reset();
  // The game's frame update; the step is not used.
  static void OnUpdate(double step);
  static void Add(const MouseTargetPtr& listener);
  static void Remove(const MouseTargetPtr& listener);
  // The game's mouse hooks.
  static void OnMouseDown(const MouseEventPtr& event);
  static void OnMouseUp(const MouseEventPtr& event);
  static void OnMouseMove(const MouseEventPtr& event);
  // A whole drag and drop from one entity to another, fired at once: "mouse.on_press" and
  // "mouse.on_drag" on `from`, "mouse.on_drop" on `to` with a new {from, to} record, then
  // "mouse.on_release" on `from`. The instance is not touched.
  static void DropFromTo(const EntityPtr& from, const EntityPtr& to);
  // Forgets the instance (tests).
  static void Drop();

  // The entities of a {from, to} record (the drop, enter and exit payloads); null when absent.
  static EntityPtr PackageFrom(const rt::Value& package);
  static EntityPtr PackageTo(const rt::Value& package);

  // The {from, to} record of the gesture under way. It is one record for the instance's life,
  // rewritten in place, so a listener holding it sees later changes; `reset` makes a new one.
  virtual rt::RecordPtr get_dragDropPackage() const;
  virtual void reset();
  // Registered listeners are kept in registration order; the same one may be added twice.
  virtual void add(const MouseTargetPtr& listener);
  // Removes the first occurrence. A removed listener that was hovered is no longer hovered, so
  // it is never told it was left.
  virtual void remove(const MouseTargetPtr& listener);
  virtual void onMouseDown(const MouseEventPtr& event);
  virtual void onMouseUp(const MouseEventPtr& event);
  virtual void update(double step);
  // Movement is sampled by `update` from the engine cursor.
  virtual void onMouseMove(const MouseEventPtr& event) {}
  // The registered listener under `pos` that takes input, on an active entity, of greatest
  // depth; on equal depth the one registered first. Null when there is none.
  virtual MouseTargetPtr getDeepestObject(const calvane::Vector& pos) const;

  std::vector<MouseTargetPtr> m_listeners;
  MouseTargetPtr m_hovered;
  bool m_isDragging = false;
  bool m_isPressed = false;
  calvane::VectorPtr m_startPos;
  rt::RecordPtr m_dragDropPackage;

  const rt::TypeInfo& type_info() const override;

 private:
  static std::unique_ptr<MouseEventHandler> m_instance;
  // Counts resets, so a handler that resets the dispatcher while an event is being delivered
  // ends the step that fired it.
  unsigned m_generation = 0;

  EntityPtr packageEntity(const char* key) const;
  void setPackage(const char* key, const EntityPtr& entity);
};
