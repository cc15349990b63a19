// The profiler: named sections timed on the platform clock, their running averages drawn as a
// bar and a graph point against a budget, and rows stacked in the order sections first start.
#include <cmath>
#include <limits>

#include "engine/debug/ProfilerDebugView.h"
#include "engine/visuals/Text.h"
#include "renderer/geometry/Geometry.h"
#include "renderer/geometry/QuadGeometry.h"
#include "renderer/geometry/Vertex.h"
#include "renderer/math/Color.h"
#include "renderer/spatial/Transform.h"
#include "tests/engine/DebugViewFixture.h"

using vesk::debug::ProfilerBar;
using vesk::debug::ProfilerDebugView;

namespace {

// The `sample` helper advances the fixture's `now` between `start` and `end`, so each sample lasts
// exactly `seconds`.
class Profiler : public DebugViews {
 protected:
  // One sample of `seconds` for the section.
  void sample(const std::string& id, double seconds, std::optional<double> max = std::nullopt) {
    ProfilerDebugView::start(id, max);
    now += seconds;
    ProfilerDebugView::end(id);
  }
  vesk::debug::ProfilerValuePtr section(const std::string& id) {
    // `at` throws for a section that was never started.
    return ProfilerDebugView::lists.at(id);
  }
  // The bar's drawn width is the spread of its vertices' x positions.
  static double bar_width(const ProfilerBar& bar) {
    const auto& v = bar.bar_geometry->vertices;
    double lo = v[0]->pos->x, hi = lo;
    for (const auto& p : v) lo = std::min(lo, p->pos->x.get()), hi = std::max(hi, p->pos->x.get());
    return hi - lo;
  }
  // These read the newest graph point, at the back of the vertex list.
  static const calvane::ColorPtr& last_point(const ProfilerBar& bar) {
    return bar.graph_geometry->vertices.back()->color;
  }
  static double last_y(const ProfilerBar& bar) {
    return bar.graph_geometry->vertices.back()->pos->y;
  }
};

// With no view, the lists are empty and `end` on an unknown section throws. `add_offset`,
// `show_item` and `hide_item` on unknown ids add nothing.
TEST_F(Profiler, ListsAreEmptyBeforeAnyView) {
  EXPECT_TRUE(ProfilerDebugView::lists.empty());
  EXPECT_THROW(ProfilerDebugView::end("core.render"), std::runtime_error);
  ProfilerDebugView::add_offset("a", "b");
  ProfilerDebugView::show_item("a");
  ProfilerDebugView::hide_item("a");
  EXPECT_TRUE(ProfilerDebugView::lists.empty());
}

// The value stays 0 and only the count grows for the first nine samples.
TEST_F(Profiler, TheFirstAverageHoldsNineSamplesOverTen) {
  ProfilerDebugView view;
  for (int i = 1; i <= 9; ++i) sample("core.render", 0.001 * i);
  auto& bar = *section("core.render")->bar;
  EXPECT_EQ(bar.value, 0);
  EXPECT_EQ(section("core.render")->count, 9);
  sample("core.render", 0.010);
  // (1 + ... + 9) ms over 10: the tenth sample waits for the next average.
  EXPECT_NEAR(bar.value, 0.0045, 1e-12);
  EXPECT_NEAR(bar.ping, 0.0045, 1e-12);
  for (int i = 11; i <= 20; ++i) sample("core.render", 0.001 * i);
  // After twenty samples the value is (10 + … + 19) ms / 10 = 14.5 ms.
  EXPECT_NEAR(bar.value, 0.0145, 1e-12);  // samples 10 to 19
  // The history holds the last ten samples, 11 to 20 ms, so its front is 0.011.
  EXPECT_EQ(section("core.render")->history.size(), 10u);
  EXPECT_NEAR(section("core.render")->history.front(), 0.011, 1e-12);
}

TEST_F(Profiler, BarAndGraphColoursAgainstTheBudget) {
  ProfilerDebugView view;
  // A budget of 10 ms makes the bar's fraction the milliseconds divided by 10.
  ProfilerDebugView::start("s", 10);
  auto& bar = *section("s")->bar;
  EXPECT_EQ(bar.max, 10);
  struct Case {
    double seconds;
    calvane::ColorPtr bar_colour, point_colour;
    double width, y;
  };
  // Each case gives the value in seconds, the expected colours, and the expected bar width over a
  // full 126. The width is 1.5 / 10 × 126 for 1.5 ms and is capped at 126 from 10 ms on. It never
  // drops below 0.005 × 126, even for zero or negative values. The point's y runs from 15 at zero
  // to 0 at the budget: 1.5 ms lands on 13 and 2 ms on 12. Past 10 ms both the bar and the point
  // turn red.
  const std::vector<Case> cases = {{0, bar.color_green, bar.color_green, 0.005 * 126, 15},
                                   {-0.001, bar.color_green, bar.color_green, 0.005 * 126, 15},
                                   {0.0015, bar.color_normal, bar.color_green, 0.15 * 126, 13},
                                   {0.002, bar.color_normal, bar.color_normal, 0.2 * 126, 12},
                                   {0.010, bar.color_normal, bar.color_normal, 126, 0},
                                   {0.0101, bar.color_red, bar.color_red, 126, 0}};
  for (const Case& c : cases) {
    bar.set_value(c.seconds);
    bar.set_ping(c.seconds);
    const std::string what = std::to_string(c.seconds);
    EXPECT_EQ(bar.bar_geometry->color, c.bar_colour) << what;
    EXPECT_NEAR(bar_width(bar), c.width, 1e-9) << what;
    EXPECT_EQ(last_point(bar), c.point_colour) << what;
    EXPECT_EQ(last_y(bar), c.y) << what;
  }
  // The graph scrolls: each point takes its successor's height and colour.
  const auto& points = bar.graph_geometry->vertices;
  // After six cases, the second-to-last point holds the 10 ms case's y of 0. Six from the end
  // holds the first case's 15 in green.
  EXPECT_EQ(points[points.size() - 2]->pos->y, 0);
  EXPECT_EQ(points[points.size() - 6]->pos->y, 15);
  EXPECT_EQ(points[points.size() - 6]->color, bar.color_green);
  // The second graph point sits at x 128/33.
  EXPECT_DOUBLE_EQ(points[1]->pos->x, 128.0 / 33);
}

TEST_F(Profiler, TheRowTextCutsItsMilliseconds) {
  ProfilerDebugView view;
  ProfilerDebugView::start("core.render");
  auto& bar = *section("core.render")->bar;
  // With no budget given, a section gets 16.6 ms. A given budget is cut to one decimal, so 33.333
  // becomes 33.3.
  EXPECT_EQ(bar.max, 16.6);
  now += 0.00123456789;
  ProfilerDebugView::end("core.render");
  EXPECT_EQ(bar.text, std::nullopt);  // hidden rows keep their text
  ProfilerDebugView::show_item("core.render");
  // `now` has not moved, so this second `end` measures the same 1.23456789 ms. The text cuts it to
  // 1.2345 instead of rounding it to 1.2346.
  ProfilerDebugView::end("core.render");  // measured again from the same start
  EXPECT_EQ(bar.text_item->get_text(), "core.render (16.6ms) | 1.2345ms");
  EXPECT_EQ(ProfilerBar("x", 33.333, calvane::Color::create()).max, 33.3);
}

TEST_F(Profiler, DurationsSaturateAtTheEndsOfTheirRange) {
  // Large inputs and infinity saturate at the upper end, large negative inputs at the lower end,
  // and NaN gives 0.
  EXPECT_EQ(vesk::debug::cut_ms(1000), 214748.3647);
  EXPECT_EQ(vesk::debug::cut_ms(-1000), -214748.3648);
  EXPECT_EQ(vesk::debug::cut_ms(std::numeric_limits<double>::infinity()), 214748.3647);
  EXPECT_EQ(vesk::debug::cut_ms(std::nan("")), 0);
  ProfilerDebugView view;
  ProfilerDebugView::start("long");
  auto& bar = *section("long")->bar;
  // A value far over the budget turns the bar red.
  bar.set_value(1000);
  EXPECT_EQ(bar.bar_geometry->color, bar.color_red);
}

TEST_F(Profiler, NestedSectionsAreCountedOnce) {
  ProfilerDebugView view;
  ProfilerDebugView::start("outer");
  ProfilerDebugView::start("inner");
  ProfilerDebugView::add_offset("outer", "inner");
  ProfilerDebugView::end("outer");  // the inner section has no sample yet: nothing is taken off
  // The outer section lasted 0 here, and the inner one had no sample to subtract.
  EXPECT_EQ(section("outer")->history.back(), 0);
  ProfilerDebugView::start("outer");
  now += 0.002;
  ProfilerDebugView::start("inner");
  now += 0.005;
  ProfilerDebugView::end("inner");
  ProfilerDebugView::end("outer");
  // The outer section spans 2 + 5 = 7 ms, and subtracting the inner 5 ms leaves 2 ms.
  EXPECT_NEAR(section("outer")->history.back(), 0.002, 1e-12);
  // A nested section longer than its section gives a negative net duration.
  ProfilerDebugView::start("outer");
  now += 0.001;
  ProfilerDebugView::end("outer");
  // The inner section's last sample of 5 ms is subtracted again from a 1 ms outer run, giving -4
  // ms.
  EXPECT_NEAR(section("outer")->history.back(), -0.004, 1e-12);
}

TEST_F(Profiler, RowsStackInStartOrderAndFollowTheView) {
  ProfilerDebugView view;
  ProfilerDebugView::start("core.render");
  ProfilerDebugView::start("batch.debug_batcher");
  ProfilerDebugView::start("game.update");
  auto& first = *section("core.render")->bar;
  auto& second = *section("batch.debug_batcher")->bar;
  // The first row sits at (96, 96), and each later row, in start order, sits 20 lower.
  EXPECT_EQ(first.pos->x, 96);
  EXPECT_EQ(first.pos->y, 96);
  EXPECT_EQ(second.pos->y, 116);
  EXPECT_EQ(section("game.update")->bar->pos->y, 136);
  // Inside a row, the bar starts 1 to the right of the row, the graph and its background share x
  // 96 + 130, and the text sits at 96 + 266.
  EXPECT_EQ(second.bar_geometry->transform->get_pos()->x, 97);
  EXPECT_EQ(second.text_item->get_pos()->x, 96 + 266);
  EXPECT_EQ(second.graph_geometry->transform->get_pos(),
            second.graphbg_geometry->transform->get_pos());
  EXPECT_EQ(second.graphbg_geometry->transform->get_pos()->x, 96 + 130);

  ProfilerDebugView::hide_item("game.update");
  view.show();
  EXPECT_TRUE(first.visible);
  EXPECT_FALSE(section("game.update")->bar->visible);
  // `show` links the render section to the debug batcher's section as an offset.
  ASSERT_EQ(section("core.render")->offsets.size(), 1u);
  EXPECT_EQ(section("core.render")->offsets[0], section("batch.debug_batcher"));
  view.show();  // the render section is linked once only
  EXPECT_EQ(section("core.render")->offsets.size(), 1u);
  view.hide();
  EXPECT_FALSE(first.visible);
  // A row hidden by `hide_item` keeps its hidden flag through the view's `hide`.
  EXPECT_FALSE(section("game.update")->hidden == false);

  ProfilerDebugView again;  // a new view starts a new list
  EXPECT_TRUE(ProfilerDebugView::lists.empty());
}

}  // namespace
