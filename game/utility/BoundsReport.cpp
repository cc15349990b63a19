#include "game/utility/BoundsReport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/scene/Entity.h"
#include "engine/visuals/Visual.h"
#include "game/ui/UIControl.h"
#include "game/utility/GameLog.h"
#include "renderer/math/Matrix.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Spatial.h"
#include "renderer/spatial/Transform.h"

namespace utility {

bool BoundsReport::enabled() {
  const char* value = std::getenv("OSTREVEL_BOUNDS");
  return value && std::string(value) == "1";
}

std::optional<Bounds> BoundsReport::of(const std::shared_ptr<vesk::Entity>& entity) {
  if (!entity) return std::nullopt;
  if (auto control = std::dynamic_pointer_cast<ui::UIControl>(entity)) {
    auto r = control->get_bounds();
    if (!r) return std::nullopt;
    return Bounds{r->x, r->y, r->w, r->h};
  }
  auto visual = std::dynamic_pointer_cast<vesk::Visual>(entity);
  if (!visual || !visual->size || !visual->transform) return std::nullopt;
  const auto& world = visual->transform->get_world();
  if (!world || !world->get_matrix()) return std::nullopt;
  double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (auto [cx, cy] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {0.0, 1.0}, {1.0, 1.0}}) {
    auto corner = calvane::Vector::create(cx * visual->size->x, cy * visual->size->y);
    corner->transform(*world->get_matrix());
    minX = std::min(minX, corner->x);
    minY = std::min(minY, corner->y);
    maxX = std::max(maxX, corner->x);
    maxY = std::max(maxY, corner->y);
  }
  return Bounds{minX, minY, maxX - minX, maxY - minY};
}

std::string BoundsReport::line(const std::string& name, const Bounds& b) {
  auto whole = [](double v) { return std::to_string(static_cast<long long>(std::lround(v))); };
  return "bounds: " + name + " " + whole(b.x) + " " + whole(b.y) + " " + whole(b.w) + " " +
         whole(b.h);
}

void BoundsReport::report(const std::vector<std::shared_ptr<vesk::Entity>>& entities) {
  if (!enabled()) return;
  for (const auto& entity : entities) {
    if (!entity || entity->destroyed) continue;
    if (auto bounds = of(entity)) GameLog::info(line(entity->get_name(), *bounds));
  }
}

}  // namespace utility
