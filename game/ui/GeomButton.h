#pragma once
// A button whose hit area is any geometry rather than a rectangle. It offers the base
// control's four callbacks under the same rules (entering and leaving change only on a mouse
// movement; a press or a release counts while the pointer was last seen inside), hears the
// engine's own mouse events of its entity, and tests the pointer with the engine's
// point-in-geometry test, so the geometry's transform places the area.
//
// Made like every entity: `vesk::Entity::create<ui::GeomButton>(options)`, the geometry in
// `options.geom`. The button owns that geometry: destroying the button drops it from drawing.
#include <memory>

#include "engine/scene/Entity.h"
#include "game/ui/ControlCallback.h"
#include "renderer/geometry/Geometry.h"

namespace ui {

class GeomButton : public vesk::Entity {
 public:
  using Callback = ControlCallback<GeomButton>;

  Callback m_onEnter;
  Callback m_onExit;
  Callback m_onDown;
  Callback m_onUp;
  bool m_inside = false;
  // Without a geometry the pointer is never inside.
  calvane::geometry::GeometryPtr m_geom;

  void construct(const rt::RecordPtr& options) override;

  void init() override;
  void ondestroy() override;
  void onmousedown(const std::shared_ptr<vesk::MouseEvent>& event) override;
  void onmouseup(const std::shared_ptr<vesk::MouseEvent>& event) override;
  void onmousemove(const std::shared_ptr<vesk::MouseEvent>& event) override;
  // Drops the geometry first, then destroys the entity.
  void destroy(bool from_parent = false) override;

  virtual Callback get_onEnter() const { return m_onEnter; }
  virtual Callback set_onEnter(Callback value) { return m_onEnter = std::move(value); }
  virtual Callback get_onExit() const { return m_onExit; }
  virtual Callback set_onExit(Callback value) { return m_onExit = std::move(value); }
  virtual Callback get_onDown() const { return m_onDown; }
  virtual Callback set_onDown(Callback value) { return m_onDown = std::move(value); }
  virtual Callback get_onUp() const { return m_onUp; }
  virtual Callback set_onUp(Callback value) { return m_onUp = std::move(value); }

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();

 private:
  bool hit(const std::shared_ptr<vesk::MouseEvent>& event) const;
};

}  // namespace ui
