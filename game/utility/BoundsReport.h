#pragma once
// For end-to-end tests, which click the real program with a pointer tool: when the environment
// holds OSTREVEL_BOUNDS=1, a screen lists where its named clickable entities are, one line
// each, "ostrevel: bounds: <entity name> <x> <y> <w> <h>" in window pixels from the top-left
// corner. Screens call `report` once they are built and again on each resize.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace calvane {
class Transform;
namespace geometry {
class Geometry;
}
}  // namespace calvane
namespace vesk {
class Entity;
}

namespace utility {

struct Bounds {
  double x = 0, y = 0, w = 0, h = 0;
};

class BoundsReport {
 public:
  BoundsReport() = delete;

  // True when OSTREVEL_BOUNDS is "1".
  static bool enabled();
  // The window rectangle `entity` covers: a control's hit bounds, else the world outline of a
  // visual's quad (origin, scale and parents applied); none for anything else or a null.
  static std::optional<Bounds> of(const std::shared_ptr<vesk::Entity>& entity);
  // The window rectangle the local rectangle (0, 0, w, h) of `transform` covers (hit outlines
  // that are not drawn, such as an article's lines); none without a world matrix.
  static std::optional<Bounds> ofRectangle(const std::shared_ptr<calvane::Transform>& transform,
                                           double w, double h);
  // The window rectangle around a geometry's points (hit outlines that are never drawn).
  static std::optional<Bounds> ofGeometry(const calvane::geometry::Geometry& geometry);
  // The name the entity was given: without the ".<id>" that a unique name adds.
  static std::string givenName(const vesk::Entity& entity);
  // One line per entity that has bounds, under its given name, when enabled; destroyed
  // entities are skipped.
  static void report(const std::vector<std::shared_ptr<vesk::Entity>>& entities);
  // One line under `name` rather than the entity's own name, for entities that share a name
  // (two folders' hover areas, four sliders' knobs); nothing for a destroyed entity or none.
  static void reportAs(const std::string& name, const std::shared_ptr<vesk::Entity>& entity);
  // One line for a rectangle worked out by the caller, when enabled and present.
  static void reportAs(const std::string& name, const std::optional<Bounds>& bounds);
  // The line for one entity (tests).
  static std::string line(const std::string& name, const Bounds& bounds);

 private:
  static std::optional<Bounds> ofPoints(const std::shared_ptr<calvane::Transform>& transform,
                                        const std::vector<std::pair<double, double>>& points);
};

}  // namespace utility
