#pragma once
// Makes its entity a target of the mouse dispatcher. The hit area is the geometry given at
// construction (the screens build such outlines from hit polygons) or, without one, the
// entity's own quad, which then must be a sprite. The entity events "inactivate" and
// "activate" switch input off and on while the component is `inactivable`, which is how a
// prompt or overlay takes the pointer away from everything under it.
//
// It registers itself with the dispatcher once, when first added to an entity, and leaves it
// when destroyed with its entity. Taking it off an entity does not unregister it; the next
// dispatcher reset forgets it.
#include <memory>

#include "engine/scene/Component.h"
#include "game/utility/MouseTarget.h"
#include "renderer/geometry/Geometry.h"

namespace vesk {
class Sprite;
}

namespace components {

class MouseEvents : public vesk::Component, public MouseTarget {
 public:
  static constexpr const char* NAME = "MouseEvents";

  explicit MouseEvents(calvane::geometry::GeometryPtr geometry = nullptr);

  calvane::geometry::GeometryPtr m_geom;
  bool m_allowInput = true;
  bool inactivable = true;
  // Not owning: the entity owns this component.
  std::weak_ptr<vesk::Sprite> m_sprite;
  bool m_added = false;

  void init() override;
  void onadded() override;
  void onremoved() override {}
  void ondestroy() override;

  std::shared_ptr<vesk::Entity> get_entity() const override;
  calvane::geometry::GeometryPtr get_geometry() const override;
  bool get_allowInput() const override;
  virtual bool set_allowInput(bool value);
  // Both only while `inactivable`; the payload is not read.
  virtual void inactivate(const rt::Value& event = {});
  virtual void activate(const rt::Value& event = {});
  // Tested against the hit geometry, else the sprite's quad; nothing is hit without either.
  bool pointInside(const calvane::Vector& point) const override;

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();

 private:
  calvane::geometry::GeometryPtr hitGeometry() const;
};

}  // namespace components
