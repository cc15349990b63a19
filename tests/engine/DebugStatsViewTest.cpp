// The console's statistics: the renderer's counters with or without the console's own drawing,
// the resource list by kind, and its scrolling.
#include "engine/debug/StatsDebugView.h"
#include "engine/resources/Resources.h"
#include "engine/tween/actuators/SimpleActuator.h"
#include "engine/visuals/Text.h"
#include "renderer/core/RendererStats.h"
#include "renderer/core/Texture.h"
#include "renderer/math/Rectangle.h"
#include "renderer/resource/Resource.h"
#include "tests/engine/DebugViewFixture.h"

using vesk::ResourceType;
using vesk::debug::StatsDebugView;

namespace {

// Adds to the debug fixture what the stats view needs: a way to step the tween engine at a chosen
// time, a resource cache of the test's own, and key and wheel events built from one number.
class StatsView : public DebugViews {
 protected:
  void TearDown() override {
    // The actuator statics outlive a test, so a scroll tween started in one test would still run
    // in the next; they are cleared before the engine itself is torn down.
    vesk::tween::actuators::SimpleActuator::reset_statics();
    DebugViews::TearDown();
  }
  // One frame of the tween engine at time t.
  void frame(double t) {
    // The clock is set before the step so the update sees time t; the scroll test reads positions
    // at t = 4, 8 and 12.5 this way.
    now = t;
    vesk::tween::actuators::SimpleActuator::on_internal_update(1.0 / 60);
  }
  // A cache of its own, so only the resources a test adds are listed.
  std::shared_ptr<vesk::Resources> own_cache() {
    auto cache = std::make_shared<vesk::Resources>();
    // Replacing the global cache is what makes the view list only what the test adds.
    vesk::Vesk::resources = cache;
    return cache;
  }
  static std::shared_ptr<vesk::KeyEvent> key(int code) {
    auto e = std::make_shared<vesk::KeyEvent>();
    e->keycode = code;
    return e;
  }
  static std::shared_ptr<vesk::MouseEvent> wheel(int y) {
    auto e = std::make_shared<vesk::MouseEvent>();
    e->y = y;
    return e;
  }
};

// Builds the expected counter text, one labelled line per counter in this fixed order, so a test
// names only the seven numbers.
std::string stats_text(int batchers, int geometry, int visible, int dynamic, int fixed, int calls,
                       int verts) {
  return "Renderer Statistics\n\nbatcher count : " + std::to_string(batchers) +
         "\ntotal geometry : " + std::to_string(geometry) +
         "\nvisible geometry : " + std::to_string(visible) +
         "\ndynamic batch count : " + std::to_string(dynamic) +
         "\nstatic batch count : " + std::to_string(fixed) +
         "\ntotal draw calls : " + std::to_string(calls) +
         "\ntotal vert count : " + std::to_string(verts);
}

TEST_F(StatsView, TheCountersLeaveOutTheConsoleUntilTheTwoKey) {
  StatsDebugView stats;
  stats.create();
  // Before it is shown the view has read nothing, so every counter is zero.
  EXPECT_EQ(stats.render_stats_text->get_text(), stats_text(0, 0, 0, 0, 0, 0, 0));
  stats.show();
  auto& s = *renderer->stats;
  s.batchers = 3, s.geometry_count = 40, s.visible_count = 30, s.dynamic_batched_count = 5;
  s.static_batched_count = 2, s.draw_calls = 9, s.vert_count = 900, s.group_count = 4;
  auto& b = *debug->batcher;
  b.draw_calls = 2, b.visible_count = 3, b.dynamic_batched_count = 1, b.static_batched_count = 1;
  b.vert_count = 100;
  const int console = b.geometry->size();
  stats.process();
  EXPECT_EQ(stats.debug_geometry_count, console);
  // By default the console's own drawing is taken out: batchers 3 - 1 = 2, visible 30 - 3 = 27,
  // dynamic 5 - 1 = 4, static 2 - 1 = 1, draw calls 9 - 2 = 7, verts 900 - 100 = 800, and geometry
  // loses the debug batcher's list size.
  EXPECT_EQ(stats.render_stats_text->get_text(), stats_text(2, 40 - console, 27, 4, 1, 7, 800));

  // Key code 50 turns the subtraction off, so the next process shows the renderer's counters as
  // they are.
  stats.onkeydown(key(50));
  EXPECT_FALSE(stats.hide_debug);
  stats.process();
  EXPECT_EQ(stats.render_stats_text->get_text(), stats_text(3, 40, 30, 5, 2, 9, 900));
  // group_count is set on the renderer above, but the view's record keeps 0 for it.
  EXPECT_EQ(stats._render_stats->get("group_count").as_int(), 0);  // never taken

  stats.hide();
  stats.onkeydown(key(50));  // hidden: the key does nothing
  EXPECT_FALSE(stats.hide_debug);
  s.draw_calls = 1;
  stats.process();
  // While hidden, process leaves the text as it was: draw_calls is now 1, but 9 is still shown.
  EXPECT_EQ(stats.render_stats_text->get_text(), stats_text(3, 40, 30, 5, 2, 9, 900));
}

TEST_F(StatsView, TheResourceListGroupsByKind) {
  auto cache = own_cache();
  auto font = vesk::resource::Resource::create<vesk::resource::Resource>(
      rt::Record::make({{"id", "f"}, {"resource_type", ResourceType::font}, {"system", cache}}));
  cache->add(font);
  font->set_ref(2);
  // Shared, as the console holds its views: the cache reaches the view through a weak link.
  auto shared = std::make_shared<StatsDebugView>();
  auto& stats = *shared;
  stats.create();
  stats.show();
  // Every kind is listed in this order, and an empty kind shows a single "-"; an entry is its id
  // and its reference count, here f with 2.
  EXPECT_EQ(stats.resource_list_text->get_text(),
            "Resource list (1)\n\nBytes (0)\n-\t\n\nText (0)\n-\t\n\nJSON (0)\n-\t\n\n"
            "Texture (0)\n-\t\n\nRenderTexture (0)\n-\t\n\nFont (1)\nf \u2022 2\t\n\n"
            "Shader (0)\n-\t\n");

  // Any change of the cache lists again while shown.
  auto texture = calvane::Texture::create(
      rt::Record::make({{"id", "t.png"}, {"width", 256}, {"height", 256}, {"system", cache}}));
  cache->add(texture);
  // The new texture's entry shows at once, before the kind's count is updated.
  EXPECT_NE(stats.resource_list_text->get_text().find("(256x256 ~256 Kb)    t.png \u2022 1\t\n"),
            std::string::npos);
  stats.refresh();  // the cache counts a resource after announcing it
  EXPECT_NE(stats.resource_list_text->get_text().find(
                "Texture (1)\n(256x256 ~256 Kb)    t.png \u2022 1\t\n"),
            std::string::npos);
  // Two resources are in the cache: the font and the texture.
  EXPECT_NE(stats.get_resource_stats_string().find("Resource Statistics\n\ttotal : 2"),
            std::string::npos);
}

TEST_F(StatsView, AListThatFitsStaysAtTheTop) {
  debug->debug_inspector->set_size(calvane::Vector::create(192, 2000));
  StatsDebugView stats;
  stats.create();
  stats.show();
  const double top = 32 + 1.5 * 32;
  // The list stands at the padding's x of 48 plus the inspector's 192 width less 32, which is 208;
  // the counters stand at 48 + 32 = 80.
  EXPECT_DOUBLE_EQ(stats.resource_list_text->get_pos()->x, 48 + 192 - 32);
  EXPECT_GT(stats.resource_list_text->text_bounds->h, 0);
  EXPECT_DOUBLE_EQ(stats.resource_list_text->get_pos()->y, top);
  EXPECT_DOUBLE_EQ(stats.render_stats_text->get_pos()->x, 48 + 32);
  // A list that fits moves neither way with the wheel, and no tween moves it later.
  for (int y : {3, -3}) {
    stats.onmousewheel(wheel(y));
    EXPECT_DOUBLE_EQ(stats.resource_list_text->get_pos()->y, top);
  }
  frame(20);
  EXPECT_DOUBLE_EQ(stats.resource_list_text->get_pos()->y, top);
}

TEST_F(StatsView, ATallListScrollsByItselfAndByTheWheel) {
  StatsDebugView stats;
  stats.create();
  stats.show();
  // An inspector 100 pixels too short for the list.
  debug->debug_inspector->set_size(
      calvane::Vector::create(192, stats.resource_list_text->text_bounds->h + 32 - 100));
  const double top = 80;
  // Its scroll path runs 164 pixels down from the top to this lowest point.
  const double lowest = top - 164;
  frame(0);
  stats.reset_tween();
  frame(4);
  EXPECT_DOUBLE_EQ(stats.resource_list_text->get_pos()->y, top);  // waits 4 seconds
  frame(8);
  // Four seconds into the motion it has gone 82 of the 164 pixels.
  EXPECT_NEAR(stats.resource_list_text->get_pos()->y, top - 82, 1e-6);  // halfway down
  frame(12.5);
  EXPECT_NEAR(stats.resource_list_text->get_pos()->y, lowest, 1e-6);

  // A wheel turn stops the scrolling, which first completes: the list is at its lowest.
  stats.reset_tween();
  stats.onmousewheel(wheel(3));
  // The wheel cannot take a list below its lowest point.
  EXPECT_DOUBLE_EQ(stats.resource_list_text->get_pos()->y, lowest);
  stats.onmousewheel(wheel(-2));
  // A turn of -2 raises it by 32 pixels.
  EXPECT_DOUBLE_EQ(stats.resource_list_text->get_pos()->y, lowest + 32);
  frame(30);
  // The wheel stopped the automatic scrolling, so time alone no longer moves the list.
  EXPECT_DOUBLE_EQ(stats.resource_list_text->get_pos()->y, lowest + 32);
  stats.onmousewheel(wheel(-20));
  // A large turn stops at the top rather than passing it.
  EXPECT_DOUBLE_EQ(stats.resource_list_text->get_pos()->y, top);
}

// Without create the view has no texts; every call below returns without them, and only the
// visible flag changes.
TEST_F(StatsView, BeforeCreateTheViewOnlyCountsAndToggles) {
  StatsDebugView stats;
  stats.resize();
  stats.refresh();
  stats.reset_tween();
  stats.onmousewheel(wheel(1));
  stats.show();
  EXPECT_TRUE(stats.visible);
  stats.process();
  stats.hide();
  EXPECT_FALSE(stats.visible);
  EXPECT_EQ(stats.render_stats_text, nullptr);
}

}  // namespace
