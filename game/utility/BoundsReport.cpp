/*
 * Measures entities for a diagnostic log when the OSTREVEL_BOUNDS environment variable is "1". A
 * control reports its stored hit rectangle. A visual reports the axis-aligned box around its
 * corners after its world matrix. Before any transform is read, its ancestor chain is cleaned from
 * the root down. `report` and `reportAs` write one rounded line per measured entity to the game
 * log.
 */
#include "game/utility/BoundsReport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/scene/Entity.h"
#include "engine/visuals/Visual.h"
#include "renderer/geometry/Geometry.h"
#include "renderer/geometry/Vertex.h"
#include "game/ui/UIControl.h"
#include "game/utility/GameLog.h"
#include "renderer/math/Matrix.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Spatial.h"
#include "renderer/spatial/Transform.h"

namespace utility {

namespace {

// A transform cleans only its direct parent when read, so a grandparent moved this frame (a
// panel sliding with its slider and knob) would still place the entity where it was drawn last
// frame. The chain is cleaned from its root down before anything is read.
void cleanChain(const std::shared_ptr<calvane::Transform>& transform) {
  std::vector<std::shared_ptr<calvane::Transform>> chain;
  // At most 64 transforms are collected, from the entity up towards the root; ancestors beyond
  // that are not cleaned.
  for (auto t = transform; t && chain.size() < 64; t = t->get_parent()) chain.push_back(t);
  // Reversed, so each transform is cleaned after its parent.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->get_world();
}

}  // namespace

bool BoundsReport::enabled() {
  const char* value = std::getenv("OSTREVEL_BOUNDS");
  // Only exactly "1" enables the report; "true" or "01" do not. The variable is read on every
  // call.
  return value && std::string(value) == "1";
}

std::optional<Bounds> BoundsReport::of(const std::shared_ptr<vesk::Entity>& entity) {
  if (!entity) return std::nullopt;
  cleanChain(entity->transform);
  if (auto control = std::dynamic_pointer_cast<ui::UIControl>(entity)) {
    auto r = control->get_bounds();
    if (!r) return std::nullopt;
    // A control's rectangle is reported as stored, with no transform applied.
    return Bounds{r->x, r->y, r->w, r->h};
  }
  auto visual = std::dynamic_pointer_cast<vesk::Visual>(entity);
  // An entity that is neither a control nor a visual with a size gives no bounds.
  if (!visual || !visual->size) return std::nullopt;
  return ofRectangle(visual->transform, visual->size->x, visual->size->y);
}

std::optional<Bounds> BoundsReport::ofRectangle(const std::shared_ptr<calvane::Transform>& transform,
                                                double w, double h) {
  // The corners are in the transform's local space; under a rotation the result is the box around
  // the turned corners.
  return ofPoints(transform, {{0, 0}, {w, 0}, {0, h}, {w, h}});
}

std::optional<Bounds> BoundsReport::ofGeometry(const calvane::geometry::Geometry& geometry) {
  std::vector<std::pair<double, double>> points;
  for (const auto& vertex : geometry.vertices)
    if (vertex && vertex->pos) points.emplace_back(vertex->pos->x, vertex->pos->y);
  return ofPoints(geometry.transform, points);
}

std::optional<Bounds> BoundsReport::ofPoints(const std::shared_ptr<calvane::Transform>& transform,
                                             const std::vector<std::pair<double, double>>& points) {
  if (!transform || points.empty()) return std::nullopt;
  cleanChain(transform);
  const auto& world = transform->get_world();
  // Without a world transform or its matrix, there is nothing to measure.
  if (!world || !world->get_matrix()) return std::nullopt;
  double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (auto [px, py] : points) {
    auto corner = calvane::Vector::create(px, py);
    corner->transform(*world->get_matrix());
    minX = std::min(minX, corner->x.get());
    minY = std::min(minY, corner->y.get());
    maxX = std::max(maxX, corner->x.get());
    maxY = std::max(maxY, corner->y.get());
  }
  // Transformed corners with x between 10 and 42 give x 10 and width 32.
  return Bounds{minX, minY, maxX - minX, maxY - minY};
}

std::string BoundsReport::line(const std::string& name, const Bounds& b) {
  // `lround` rounds halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
  auto whole = [](double v) { return std::to_string(static_cast<long long>(std::lround(v))); };
  return "bounds: " + name + " " + whole(b.x) + " " + whole(b.y) + " " + whole(b.w) + " " +
         whole(b.h);
}

std::string BoundsReport::givenName(const vesk::Entity& entity) {
  // An entity made with "name_unique" carries "." and its id after the name it was given.
  std::string name = entity.get_name();
  const std::string suffix = "." + entity.get_id();
  // With id "17", "button.17" becomes "button". A name that is only ".17" is kept, because the
  // name must be longer than the suffix.
  if (name.size() > suffix.size() && name.ends_with(suffix)) name.resize(name.size() - suffix.size());
  return name;
}

void BoundsReport::report(const std::vector<std::shared_ptr<vesk::Entity>>& entities) {
  // `enabled` is checked once per batch, not once per entity.
  if (!enabled()) return;
  for (const auto& entity : entities) {
    if (!entity || entity->destroyed) continue;
    // Entities that give no bounds are skipped without a line.
    if (auto bounds = of(entity)) GameLog::info(line(givenName(*entity), *bounds));
  }
}

void BoundsReport::reportAs(const std::string& name, const std::shared_ptr<vesk::Entity>& entity) {
  if (!enabled() || !entity || entity->destroyed) return;
  // The overload for bounds checks `enabled` again before it logs.
  reportAs(name, of(entity));
}

void BoundsReport::reportAs(const std::string& name, const std::optional<Bounds>& bounds) {
  if (enabled() && bounds) GameLog::info(line(name, *bounds));
}

}  // namespace utility
