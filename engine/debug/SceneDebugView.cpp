#include "engine/debug/SceneDebugView.h"

#include "engine/scene/Scene.h"

namespace vesk::debug {

void SceneDebugView::add_scene(const std::shared_ptr<Scene>& scene) {
  if (scene) scenes.push_back(scene);
}

void SceneDebugView::remove_scene(const std::shared_ptr<Scene>& scene) {
  std::erase_if(scenes, [&scene](const std::weak_ptr<Scene>& listed) {
    auto s = listed.lock();
    return !s || s == scene;
  });
}

void SceneDebugView::process() {
  if (!visible) return;
  bool changed = false;
  for (const auto& listed : scenes) {
    if (auto s = listed.lock(); s && s->_has_changed) {
      s->_has_changed = false;
      changed = true;
    }
  }
  if (changed) refresh();
}

}  // namespace vesk::debug
