// The console's scene tree: one line per scene, entity and component, indented by depth, with
// ids on demand, rebuilt when a listed scene changes.
#include "engine/debug/SceneDebugView.h"
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/visuals/Text.h"
#include "renderer/math/Rectangle.h"
#include "tests/engine/DebugViewFixture.h"

using vesk::Entity;
using vesk::Scene;
using vesk::debug::SceneDebugView;

namespace {

class ScenesView : public DebugViews {
 protected:
  // The entity is created with `no_scene` set and an optional parent. Tests add it to a scene
  // themselves.
  std::shared_ptr<Entity> entity(const std::string& name,
                                 const std::shared_ptr<Entity>& parent = nullptr) {
    auto options = rt::Record::make({{"name", name}, {"no_scene", true}});
    if (parent) options->set("parent", parent);
    return Entity::create<Entity>(options);
  }
  static std::shared_ptr<vesk::KeyEvent> key(int code) {
    auto e = std::make_shared<vesk::KeyEvent>();
    e->keycode = code;
    return e;
  }
};

TEST_F(ScenesView, OneSceneWithOneEntity) {
  auto scene = Scene::create("S");
  auto e = entity("E");
  scene->add(e);
  SceneDebugView view;
  view.add_scene(scene);
  // A scene line is its name and entity count. An entity line is indented five spaces and gives
  // its child count after ">" and its component count after "•".
  EXPECT_EQ(view.get_list(), "S ( 1 )\n     E > 0 \u2022 0 \n");
  // `toggle_ids` switches ids on, placed before each name. Calling it again switches them off.
  view.toggle_ids();
  EXPECT_EQ(view.get_list(),
            scene->get_id() + " S ( 1 )\n    " + e->get_id() + " E > 0 \u2022 0 \n");
  e->set_active(false);
  view.toggle_ids();
  // An inactive entity gets "/ inactive" at the end of its line.
  EXPECT_EQ(view.get_list(), "S ( 1 )\n     E > 0 \u2022 0 / inactive\n");
  // The same scene twice is listed twice.
  view.add_scene(scene);
  EXPECT_EQ(view.get_list(),
            "S ( 1 )\n     E > 0 \u2022 0 / inactive\nS ( 1 )\n     E > 0 \u2022 0 / inactive\n");
}

TEST_F(ScenesView, ChildrenAndComponentsIndentByDepth) {
  auto scene = Scene::create("S");
  auto e = entity("E");
  auto child = entity("C", e);
  auto grandchild = entity("G", child);
  scene->add(e);
  auto component = std::make_shared<vesk::Component>(rt::Record::make({{"name", "mover"}}));
  e->add(component);
  SceneDebugView view;
  view.add_scene(scene);
  // E has one child and one component, so it shows "> 1 • 1". Its component is indented 8 spaces,
  // the child C 12 spaces, and the grandchild G 20 spaces.
  EXPECT_EQ(view.get_list(),
            "S ( 1 )\n"
            "     E > 1 \u2022 1 \n"
            "        \u2022 mover\n"
            "            >  C > 1 \u2022 0 \n"
            "                    >  G > 0 \u2022 0 \n");
  view.hide_ids = false;
  EXPECT_NE(view.get_list().find("        \u2022 " + component->id + " mover\n"),
            std::string::npos);
  // E is destroyed at the end so the entities made here do not outlive the test.
  e->destroy();
}

// Each level adds four spaces. Zero and negative levels give an empty string.
TEST_F(ScenesView, TabsAreFourSpacesALevel) {
  SceneDebugView view;
  for (const auto& [n, text] :
       std::vector<std::pair<int, std::string>>{{0, ""}, {-3, ""}, {1, "    "}, {2, "        "}})
    EXPECT_EQ(view.tabs(n), text) << n;
}

TEST_F(ScenesView, TheTextFollowsChangesWhileShown) {
  auto first = Scene::create("A");
  auto second = Scene::create("B");
  SceneDebugView view;
  view.add_scene(first);
  view.add_scene(second);
  view.create();
  EXPECT_EQ(view.items_list->get_text(), "A ( 0 )\nB ( 0 )\n");
  first->add(entity("x"));
  second->add(entity("y"));
  // `process` does nothing while hidden, so the scenes keep their changed flags.
  view.process();  // hidden: the flags stay set
  EXPECT_TRUE(first->_has_changed);
  view.show();
  EXPECT_TRUE(view.items_list->visible);
  // Once shown, `process` rebuilds the text and clears both scenes' flags.
  view.process();
  EXPECT_FALSE(first->_has_changed);
  EXPECT_FALSE(second->_has_changed);
  EXPECT_EQ(view.items_list->get_text(),
            "A ( 1 )\n     x > 0 \u2022 0 \nB ( 1 )\n     y > 0 \u2022 0 \n");

  // Key code 50 toggles the ids, and the shown text is rebuilt with them.
  view.onkeydown(key(50));
  EXPECT_FALSE(view.hide_ids);
  EXPECT_NE(view.items_list->get_text().find(first->get_id()), std::string::npos);

  // `remove_scene` reports whether the scene was listed. A second call on the same scene finds
  // nothing and returns false.
  EXPECT_TRUE(view.remove_scene(first));
  EXPECT_FALSE(view.remove_scene(first));
  EXPECT_EQ(view.items_list->get_text().find("A ("), std::string::npos);
  view.hide();
  EXPECT_FALSE(view.items_list->visible);
}

TEST_F(ScenesView, TheWheelScrollsWithinTheList) {
  SceneDebugView view;
  view.onmousewheel(nullptr);  // before `create`: nothing to scroll
  view.create();
  // The list starts at (48 + 32, 32 + 48), that is (80, 80).
  const double top = 32 + 48;
  EXPECT_DOUBLE_EQ(view.items_list->get_pos()->x, 48 + 32);
  EXPECT_DOUBLE_EQ(view.items_list->get_pos()->y, top);
  // An inspector 100 pixels too short for the list.
  auto& inspector = *debug->debug_inspector;
  inspector.set_size(calvane::Vector::create(192, view.items_list->text_bounds->h + 32 - 100));
  auto wheel = std::make_shared<vesk::MouseEvent>();
  wheel->y = 2;
  // Two wheel steps scroll the list up by 32, so each step is 16.
  view.onmousewheel(wheel);
  EXPECT_DOUBLE_EQ(view.items_list->get_pos()->y, top - 32);
  wheel->y = -4;
  // Scrolling back by four steps would pass the top, so the list stops at `top`.
  view.onmousewheel(wheel);
  EXPECT_DOUBLE_EQ(view.items_list->get_pos()->y, top);
  wheel->y = 50;
  // Fifty steps stop at 164 above `top` for this inspector height.
  view.onmousewheel(wheel);
  EXPECT_DOUBLE_EQ(view.items_list->get_pos()->y, top - 164);
}

TEST_F(ScenesView, AFreedSceneIsLeftOut) {
  SceneDebugView view;
  {
    auto gone = Scene::create("gone");
    view.add_scene(gone);
    // A scene that was destroyed and no longer exists contributes no lines, so the list is empty.
    gone->destroy();
  }
  EXPECT_EQ(view.get_list(), "");
}

}  // namespace
