// The debug view base and the console's window: placement from the screen, the window built
// once on demand, and its texts following moves and resizes.
#include "engine/RegisterTypes.h"
#include "engine/debug/DebugView.h"
#include "engine/debug/ConsoleWindow.h"
#include "engine/visuals/Sprite.h"
#include "engine/visuals/Text.h"
#include "renderer/geometry/Geometry.h"
#include "runtime/Reflect.h"
#include "tests/engine/DebugViewFixture.h"

using calvane::Vector;
using vesk::debug::Inspector;

namespace {

// The ASSERT makes this helper return on a null vector, so the coordinate checks are skipped
// instead of dereferencing null.
void expect_at(const calvane::VectorPtr& v, double x, double y, const std::string& what) {
  ASSERT_TRUE(v) << what;
  EXPECT_DOUBLE_EQ(v->x, x) << what;
  EXPECT_DOUBLE_EQ(v->y, y) << what;
}

// The base view starts hidden with an empty name but a non-empty id. Its input handlers accept
// null or empty events, and show and hide only flip `visible`.
TEST(DebugViewBase, ANewViewIsNamelessHiddenAndIgnoresInput) {
  vesk::debug::DebugView view;
  EXPECT_EQ(view.get_name(), "");
  EXPECT_FALSE(view.get_id().empty());
  EXPECT_FALSE(view.visible);
  view.onkeydown(nullptr);
  view.onmousewheel(std::make_shared<vesk::MouseEvent>());
  view.onwindowsized(nullptr);
  view.show();
  EXPECT_TRUE(view.visible);
  view.hide();
  EXPECT_FALSE(view.visible);
}

// Each console view is created through the class registry by its qualified name. Each is checked
// for its display name and for starting hidden.
TEST(DebugViewBase, EveryViewIsMadeByName) {
  vesk::register_types();
  const std::vector<std::pair<std::string, std::string>> views = {
      {"vesk.debug.TraceDebugView", "Log"},
      {"vesk.debug.StatsDebugView", "Statistics"},
      {"vesk.debug.SceneDebugView", "Scenes"},
      {"vesk.debug.ProfilerDebugView", "Profiler"},
      {"vesk.debug.BatcherDebugView", "Batcher Debug"}};
  for (const auto& [type, name] : views) {
    auto view = rt::ClassRegistry::instance().create(type, {});
    ASSERT_TRUE(view) << type;
    EXPECT_EQ(rt::get(*view, "name").as_string(), name) << type;
    EXPECT_FALSE(rt::get(*view, "visible").as_bool()) << type;
  }
  // The profiler keeps static lists that the profiler tests expect to start empty, so it is reset
  // here.
  vesk::debug::ProfilerDebugView::reset();
}

// The inspector's size stays 192 × 384 on both screens. Its position is centred: (960 - 192) / 2 =
// 384 and (640 - 384) / 2 = 128. An odd screen gives half pixels, (961 - 192) / 2 = 384.5 and (641
// - 384) / 2 = 128.5. It uses the default batcher and builds no window yet.
TEST_F(DebugViews, TheInspectorIsCentredOnTheScreen) {
  struct Case {
    int w, h;
    double size_x, size_y, pos_x, pos_y;
  };
  for (const Case& c :
       {Case{960, 640, 192, 384, 384, 128}, Case{961, 641, 192, 384, 384.5, 128.5}}) {
    core->screen->internal_resized(c.w, c.h);
    Inspector inspector;
    const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h);
    expect_at(inspector.size, c.size_x, c.size_y, what);
    expect_at(inspector.pos, c.pos_x, c.pos_y, what);
    EXPECT_EQ(inspector.title, "Inspector");
    EXPECT_EQ(inspector._batcher, renderer->batcher);
    EXPECT_EQ(inspector._window, nullptr);
  }
  // A given size keeps the place centred for the default size.
  core->screen->internal_resized(960, 640);
  // A given size of 300 × 200 still places the inspector at (384, 128), the centre for the default
  // size. A null title falls back to "Inspector".
  Inspector sized(rt::Record::make({{"size", Vector::create(300, 200)}, {"title", rt::Value()}}));
  expect_at(sized.size, 300, 200, "given size");
  expect_at(sized.pos, 384, 128, "given size");
  EXPECT_EQ(sized.title, "Inspector");
}

// The window is built lazily by the first `refresh`, at the position set before building. Hiding
// beforehand is harmless.
TEST_F(DebugViews, TheInspectorWindowIsBuiltOnceWhereItWasPlaced) {
  Inspector inspector;
  inspector.hide();  // nothing built yet: nothing to hide
  inspector.set_pos(Vector::create(10, 20));
  EXPECT_EQ(inspector._window, nullptr);
  int refreshed = 0;
  inspector.onrefresh = [&refreshed] { ++refreshed; };
  inspector.refresh();
  ASSERT_TRUE(inspector._window);
  expect_at(inspector._window->get_pos(), 10, 20, "window");
  ASSERT_TRUE(inspector._window->geometry);
  EXPECT_EQ(inspector._window->geometry->id, "debug.Inspector");
  EXPECT_TRUE(inspector._window->geometry->get_locked());
  // The title sits 14 right and 6 down from the window position: (24, 26). The version is
  // right-aligned 14 inside: 10 + 192 - 14 = 188.
  expect_at(inspector._title_text->get_pos(), 24, 26, "title");
  expect_at(inspector._version_text->get_pos(), 188, 26, "version");
  EXPECT_EQ(inspector._title_text->get_text(), "Inspector");
  EXPECT_EQ(inspector._version_text->get_text(), vesk::Vesk::build);
  EXPECT_EQ(inspector._title_text->geometry->id, "debug.title.text");
  EXPECT_EQ(inspector._version_text->geometry->id, "debug.version.text");
  // The texts stay hidden until `show`, even after the window is built.
  EXPECT_FALSE(inspector._title_text->visible);

  auto window = inspector._window;
  // A second `refresh` keeps the same window but still calls `onrefresh`, bringing the count to
  // two.
  inspector.refresh();
  EXPECT_EQ(inspector._window, window);
  EXPECT_EQ(refreshed, 2);

  inspector.show();
  EXPECT_TRUE(inspector._window->visible);
  EXPECT_TRUE(inspector._title_text->visible);
  EXPECT_TRUE(inspector._version_text->visible);
  inspector.hide();
  EXPECT_FALSE(inspector._window->visible);
  EXPECT_FALSE(inspector._title_text->visible);
  EXPECT_FALSE(inspector._version_text->visible);
}

TEST_F(DebugViews, ResizingTheInspectorMovesOnlyTheVersionText) {
  Inspector inspector;
  inspector.refresh();
  // Clearing the dirty flag first shows that `set_size` itself marks the geometry.
  inspector._window->geometry->set_dirty(false);
  inspector.set_size(Vector::create(300, 100));
  expect_at(inspector._window->size, 300, 100, "window size");
  EXPECT_TRUE(inspector._window->geometry->get_dirty());
  // At the default position (384, 128), the version moves to 384 + 300 - 14 = 670. The title stays
  // at 384 + 14 = 398, and both keep y 128 + 6 = 134.
  expect_at(inspector._version_text->get_pos(), 384 + 300 - 14, 134, "version");
  expect_at(inspector._title_text->get_pos(), 398, 134, "title");

  inspector._window->geometry->set_dirty(false);
  inspector.set_pos(Vector::create(0, 0));
  expect_at(inspector._window->get_pos(), 0, 0, "moved window");
  EXPECT_TRUE(inspector._window->geometry->get_dirty());
  // Moving to (0, 0) keeps the same offsets: the title at (14, 6) and the version at 300 - 14 =
  // 286.
  expect_at(inspector._title_text->get_pos(), 14, 6, "moved title");
  expect_at(inspector._version_text->get_pos(), 286, 6, "moved version");
}

}  // namespace
