#pragma once
// For end-to-end tests, which click the real program with a pointer tool: when the environment
// holds OSTREVEL_BOUNDS=1, a screen lists where its named clickable entities are, one line
// each, "ostrevel: bounds: <entity name> <x> <y> <w> <h>" in window pixels from the top-left
// corner. Screens call `report` once they are built and again on each resize.
#include <memory>
#include <optional>
#include <vector>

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
  // One line per entity that has bounds, when enabled; destroyed entities are skipped.
  static void report(const std::vector<std::shared_ptr<vesk::Entity>>& entities);
  // The line for one entity (tests).
  static std::string line(const std::string& name, const Bounds& bounds);
};

}  // namespace utility
