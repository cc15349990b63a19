#pragma once
// The base of the rectangle controls (text button, window, separator, fill bar, slider): an
// entity that hears the engine's own mouse events wherever the pointer is, tests the pointer
// against one axis-aligned rectangle and calls up to four callbacks: entering, leaving, a press
// inside and a release inside.
//
// Only movements change the inside state, and the test is the rectangle as it stands at that
// movement, in the events' screen coordinates: the control's transform, visibility and depth
// play no part, so a subclass moves `m_bounds` along itself when the control moves.
//
// Made like every entity: `vesk::Entity::create<ui::UIControl>(options)`. A subclass that
// overrides `init`, `ondestroy` or a mouse hook calls this class's version.
#include <memory>

#include "engine/scene/Entity.h"
#include "game/ui/ControlCallback.h"
#include "renderer/math/Forward.h"

namespace ui {

class UIControl : public vesk::Entity {
 public:
  using Callback = ControlCallback<UIControl>;

  UIControl();

  Callback m_onEnter;
  Callback m_onExit;
  Callback m_onDown;
  Callback m_onUp;
  bool m_inside = false;
  calvane::RectanglePtr m_bounds;

  void init() override;
  void update(double dt) override {}
  void ondestroy() override;
  void onmousedown(const std::shared_ptr<vesk::MouseEvent>& event) override;
  void onmouseup(const std::shared_ptr<vesk::MouseEvent>& event) override;
  void onmousemove(const std::shared_ptr<vesk::MouseEvent>& event) override;

  virtual Callback get_onEnter() const { return m_onEnter; }
  virtual Callback set_onEnter(Callback value) { return m_onEnter = std::move(value); }
  virtual Callback get_onExit() const { return m_onExit; }
  virtual Callback set_onExit(Callback value) { return m_onExit = std::move(value); }
  virtual Callback get_onDown() const { return m_onDown; }
  virtual Callback set_onDown(Callback value) { return m_onDown = std::move(value); }
  virtual Callback get_onUp() const { return m_onUp; }
  virtual Callback set_onUp(Callback value) { return m_onUp = std::move(value); }
  virtual calvane::RectanglePtr get_bounds() const { return m_bounds; }
  virtual calvane::RectanglePtr set_bounds(const calvane::RectanglePtr& value) {
    return m_bounds = value;
  }

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();

 protected:
  // Calls `callback` with this control when it is set.
  void notify(const Callback& callback);
  // The three engine mouse events, in the order they are connected and disconnected.
  void listenMouse();
  void unlistenMouse();
};

}  // namespace ui
