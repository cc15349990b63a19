#pragma once
// What the mouse dispatcher asks of an object it serves: the entity whose event bus receives
// the pointer events, whether it takes input now, a hit test, and the hit geometry that ranks
// it by depth (none: the entity is ranked by its own depth as a drawable).
#include <memory>

#include "renderer/geometry/Geometry.h"

namespace calvane {
class Vector;
}
namespace vesk {
class Entity;
}

class MouseTarget {
 public:
  virtual ~MouseTarget() = default;

  // Null once the target has left its entity.
  virtual std::shared_ptr<vesk::Entity> get_entity() const = 0;
  virtual bool get_allowInput() const = 0;
  // `point` in the coordinates of the engine cursor (window pixels).
  virtual bool pointInside(const calvane::Vector& point) const = 0;
  virtual calvane::geometry::GeometryPtr get_geometry() const = 0;
};

using MouseTargetPtr = std::shared_ptr<MouseTarget>;
