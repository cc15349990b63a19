/*
 * Adds a visual's geometry to the default batcher and the visual to the default scene, or removes
 * both. Each step is skipped when its target is absent, and a null visual does nothing.
 */
#include "game/distribution/ViewMembership.h"

#include "engine/core/Vesk.h"
#include "engine/scene/Scene.h"
#include "renderer/core/Batcher.h"
#include "renderer/core/Renderer.h"

namespace components::distribution {

void joinView(const std::shared_ptr<vesk::Visual>& visual) {
  if (!visual) return;
  // The batcher keeps a geometry once, however often it is added.
  if (vesk::Vesk::renderer && vesk::Vesk::renderer->batcher)
    vesk::Vesk::renderer->batcher->add(visual->geometry);
  if (vesk::Vesk::scene) vesk::Vesk::scene->add(visual);
}

void leaveView(const std::shared_ptr<vesk::Visual>& visual) {
  if (!visual) return;
  if (vesk::Vesk::renderer && vesk::Vesk::renderer->batcher)
    vesk::Vesk::renderer->batcher->remove(visual->geometry, false);
  if (vesk::Vesk::scene) vesk::Vesk::scene->remove(visual);
}

}  // namespace components::distribution
