#pragma once
// The console's scene tree ("Scenes"): for each scene added to it, its name and entity count,
// then every entity with its child and component counts, its components and its children,
// indented by depth. Ids are hidden until the 2 key shows them. A scene that reports a change
// is listed again at the next update while the view is shown.
//
// This program never creates the console, so no such view exists at run time; scenes still
// offer themselves to it by name ("Scenes").
#include <memory>
#include <string>
#include <vector>

#include "engine/debug/DebugView.h"

namespace vesk {
class Entity;
class Scene;
class Text;
}  // namespace vesk

namespace vesk::debug {

class SceneDebugView : public DebugView {
 public:
  SceneDebugView();

  std::shared_ptr<Text> items_list;
  int margin = 32;
  double font_size = 15;
  // Listed weakly: the view never keeps a scene alive; a freed scene is left out.
  std::vector<std::weak_ptr<Scene>> scenes;
  bool hide_ids = true;

  // Appends the scene, also when it is listed already; does not refresh.
  virtual void add_scene(const std::shared_ptr<Scene>& scene);
  // Removes the first listing of the scene, then refreshes; whether one was removed.
  virtual bool remove_scene(const std::shared_ptr<Scene>& scene);
  virtual void toggle_ids();
  // Four spaces per level; nothing for 0 or less.
  virtual std::string tabs(int n);
  // `list` followed by the lines of `e` and everything below it.
  virtual std::string list_entity(const std::string& list, const std::shared_ptr<Entity>& e,
                                  int depth = 1);
  virtual std::string get_list();
  virtual void resize();

  void refresh() override;
  // While visible: clears every listed scene's change flag and refreshes when one was set.
  void process() override;
  void onmousewheel(const std::shared_ptr<MouseEvent>& event) override;
  void onkeydown(const std::shared_ptr<KeyEvent>& event) override;
  void onwindowsized(const rt::RecordPtr& event) override;
  void create() override;
  void show() override;
  void hide() override;

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& type_table();
};

}  // namespace vesk::debug
