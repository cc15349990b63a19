#pragma once
// The debug console's list of scenes. This program never creates the console, so no such view
// exists at run time; scenes still offer themselves to it by name ("Scenes").
#include <memory>
#include <vector>

#include "engine/debug/DebugView.h"

namespace vesk {
class Scene;
}

namespace vesk::debug {

class SceneDebugView : public DebugView {
 public:
  explicit SceneDebugView(const std::string& name = "Scenes") : DebugView(name) {}

  // Listed weakly: the view never keeps a scene alive.
  std::vector<std::weak_ptr<Scene>> scenes;

  virtual void add_scene(const std::shared_ptr<Scene>& scene);
  virtual void remove_scene(const std::shared_ptr<Scene>& scene);
  // While visible: clears every listed scene's change flag and refreshes when one was set.
  void process() override;
};

}  // namespace vesk::debug
