// One district's popularity and opinion bars: how they are laid out under the district, the
// gain and loss animations with their change texts, show and hide, and the instant setters.
#include "UITestSupport.h"
#include "WidgetsSupport.h"
#include "engine/tween/Actuate.h"
#include "engine/tween/actuators/SimpleActuator.h"
#include "game/distribution/DistrictOpinionBars.h"
#include "game/distribution/SalesDistrictPanel.h"
#include "game/ui/ControlSupport.h"
#include "renderer/spatial/Spatial.h"
#include "renderer/math/Rectangle.h"
#include "renderer/spatial/Transform.h"

using calvane::Vector;
using widgets_support::drawn;
using components::distribution::DistrictOpinion;

namespace {

// Fixture that hangs a DistrictOpinion on a 200x50 sprite named "district_north" at depth 20, and
// drives every tween through a test clock so each test can jump to chosen times.
class DistrictOpinionTest : public UITest {
 public:
  widgets_support::TweenClock clock;
  // Incremented by the callback from counted(), so a test can check that a tween's completion ran
  // exactly once, or ran at once when there was nothing to animate.
  int completions = 0;
  vesk::SpritePtr district;
  std::shared_ptr<DistrictOpinion> bars;

  // Each of the six bars gets its own fresh skin built on a 6x4 texture cut into three 2x4 pieces:
  // start at x 0, mid at x 2 and end at x 4.
  static std::shared_ptr<ui::FillBarSkin> skin() {
    auto s = std::make_shared<ui::FillBarSkin>();
    s->texture = texture(6, 4);
    auto piece = [](double x) {
      return rt::Value(rt::Record::make(
          {{"uv", calvane::Rectangle::create(x, 0, 2, 4)}, {"size", Vector::create(2, 4)}}));
    };
    s->start = piece(0);
    s->mid = piece(2);
    s->end = piece(4);
    return s;
  }

  // The clock is started before the DistrictOpinion is built and added, so every tween it later
  // creates runs on the test clock rather than on real time.
  void SetUp() override {
    UITest::SetUp();
    clock.start();
    district = widgets_support::sprite("district_north", 200, 50);
    district->set_depth(20);
    bars = std::make_shared<DistrictOpinion>("north", skin(), skin(), skin(), skin(), skin(),
                                             skin(), district);
    district->add(bars);
  }
  void TearDown() override {
    widgets_support::TweenClock::stop();
    UITest::TearDown();
  }
  // Moves the test clock to the absolute time t in seconds; tests call it with rising values, such
  // as 0.5 and then 1.0.
  void at(double t) { clock.at(t); }
  // Returns a Done callback that captures this fixture; tests that don't care pass nullptr
  // instead, which the setters accept.
  DistrictOpinion::Done counted() {
    return [this] { ++completions; };
  }
};

// Each pop bar sits at y 15 and each op bar at y 28, all at x 71 with a max width of 87. Main bars
// are at depth 24 and drawn; gain bars (23) and lose bars (22) start hidden. The delta texts are
// parented to the district, and the pop text starts as "0".
TEST_F(DistrictOpinionTest, BarsAndTextsAreLaidOutUnderTheDistrict) {
  struct Bar {
    std::shared_ptr<ui::FillBar> bar;
    const char* name;
    double y, depth;
    bool visible;
  };
  for (const Bar& b : {Bar{bars->m_popBar, "north_pop_bar", 15, 24, true},
                       Bar{bars->m_popBarGain, "north_pop_bar_gain", 15, 23, false},
                       Bar{bars->m_popBarLose, "north_pop_bar_lose", 15, 22, false},
                       Bar{bars->m_opBar, "north_op_bar", 28, 24, true},
                       Bar{bars->m_opBarGain, "north_op_bar_gain", 28, 23, false},
                       Bar{bars->m_opBarLose, "north_op_bar_lose", 28, 22, false}}) {
    EXPECT_EQ(b.bar->get_name(), b.name);
    EXPECT_EQ(b.bar->get_pos()->x, 71);
    EXPECT_EQ(b.bar->get_pos()->y, b.y) << b.name;
    EXPECT_EQ(b.bar->get_maxWidth(), 87);
    EXPECT_EQ(b.bar->get_depth(), b.depth) << b.name;
    EXPECT_EQ(drawn(b.bar), b.visible) << b.name;
    EXPECT_EQ(b.bar->transform->get_parent(), district->transform) << b.name;
  }
  EXPECT_EQ(bars->m_deltaPopText->get_name(), "north_pop_delta_text");
  EXPECT_EQ(bars->m_deltaOpText->get_pos()->y, 28);
  EXPECT_EQ(bars->m_deltaOpText->parent.lock(), district);
  EXPECT_EQ(bars->m_deltaPopText->get_text(), "0");
}

TEST_F(DistrictOpinionTest, AGainGrowsTheGainBarBeyondTheStillMainBar) {
  bars->setReputationInstantFill(0.40);
  bars->setReputationTweenFill(0.55, 15, 1.0, counted());
  EXPECT_TRUE(drawn(bars->m_popBarGain));
  EXPECT_FALSE(drawn(bars->m_popBarLose));
  EXPECT_EQ(bars->m_deltaPopText->get_text(), "15");
  EXPECT_DOUBLE_EQ(bars->m_deltaPopText->get_pos()->x, 71 + 87 * 0.475);
  EXPECT_TRUE(bars->m_deltaPopText->visible);
  at(0.5);
  EXPECT_GT(bars->m_popBarGain->get_fillPercentage(), 0.40);
  EXPECT_LT(bars->m_popBarGain->get_fillPercentage(), 0.55);
  EXPECT_DOUBLE_EQ(bars->m_popBar->get_fillPercentage(), 0.40);
  at(1.0);
  EXPECT_DOUBLE_EQ(bars->m_popBarGain->get_fillPercentage(), 0.55);
  EXPECT_EQ(completions, 1);
}

// For a loss, the lose bar holds the old fill of 0.55 while the main bar shrinks underneath to
// 0.40. The text carries the minus sign, "-15".
TEST_F(DistrictOpinionTest, ALossShrinksTheMainBarOverTheLossBar) {
  bars->setAlignmentInstantFill(0.55);
  bars->setAlignmentTweenFill(0.40, -15, 1.0, counted());
  EXPECT_TRUE(drawn(bars->m_opBarLose));
  EXPECT_FALSE(drawn(bars->m_opBarGain));
  EXPECT_EQ(bars->m_deltaOpText->get_text(), "-15");
  at(1.0);
  EXPECT_DOUBLE_EQ(bars->m_opBar->get_fillPercentage(), 0.40);
  EXPECT_DOUBLE_EQ(bars->m_opBarLose->get_fillPercentage(), 0.55);
  EXPECT_EQ(completions, 1);
}

// When the target equals the current fill, the callback runs inside the call itself, neither
// overlay is drawn, and the "0" text still moves to 71 + 87 * 0.3 = 97.1.
TEST_F(DistrictOpinionTest, AnUnchangedValueAnimatesNothingButStillShowsAndAnswers) {
  bars->setReputationInstantFill(0.3);
  bars->setReputationTweenFill(0.3, 0, 1.0, counted());
  EXPECT_EQ(completions, 1);  // nothing to wait for
  EXPECT_FALSE(drawn(bars->m_popBarGain));
  EXPECT_FALSE(drawn(bars->m_popBarLose));
  EXPECT_EQ(bars->m_deltaPopText->get_text(), "0");
  EXPECT_DOUBLE_EQ(bars->m_deltaPopText->get_pos()->x, 71 + 87 * 0.3);
}

// A "hide" event on the district hides all six bars, including a gain bar in mid-tween, but leaves
// the pop delta text visible. A "show" event then redraws only the two main bars.
TEST_F(DistrictOpinionTest, HideTakesAllSixAndShowBringsBackOnlyTheMainBars) {
  bars->setReputationInstantFill(0.4);
  bars->setReputationTweenFill(0.6, 20, 1.0, nullptr);
  district->events->fire("hide");
  for (const auto& bar : {bars->m_popBar, bars->m_popBarGain, bars->m_popBarLose, bars->m_opBar,
                          bars->m_opBarGain, bars->m_opBarLose})
    EXPECT_FALSE(drawn(bar)) << bar->get_name();
  EXPECT_TRUE(bars->m_deltaPopText->visible);
  district->events->fire("show");
  EXPECT_TRUE(drawn(bars->m_popBar));
  EXPECT_TRUE(drawn(bars->m_opBar));
  EXPECT_FALSE(drawn(bars->m_popBarGain));
}

// After an alignment gain has finished, an instant reputation fill of 0.7 hides both delta texts
// and deactivates the op text. The op gain bar from the earlier tween is still drawn.
TEST_F(DistrictOpinionTest, AnInstantFillHidesTheTextsButLeavesAnEarlierGainBar) {
  bars->setReputationInstantFill(0.4);
  bars->setAlignmentTweenFill(0.9, 50, 1.0, nullptr);
  at(1.0);
  bars->setReputationInstantFill(0.7);
  EXPECT_TRUE(drawn(bars->m_opBarGain));
  EXPECT_FALSE(bars->m_deltaPopText->visible);
  EXPECT_FALSE(bars->m_deltaOpText->visible);
  EXPECT_FALSE(bars->m_deltaOpText->get_active());
  EXPECT_DOUBLE_EQ(bars->m_popBar->get_fillPercentage(), 0.7);
}

}  // namespace

namespace {

using components::distribution::SalesDistrict;

// Fixture that builds a SalesDistrict from a 400x300 background sprite at depth 20. A "desk" atlas
// supplies the bar frames, each W pixels wide, the edges and the flags, and a small-bar atlas is
// installed as well.
class SalesDistrictTest : public UITest {
 public:
  widgets_support::ScreenCore screen;
  vesk::SpritePtr background;
  std::shared_ptr<SalesDistrict> panel;
  // Width of each bar frame in the desk atlas; the bar lengths below are value * W, so a value of
  // 1 draws all 200 pixels.
  static constexpr double W = 200;

  void SetUp() override {
    UITest::SetUp();
    screen.start();
    widgets_support::installAtlas("desk", 512, 512,
                                  {{"non_distributed_bar", 0, 0, W, 30},
                                   {"distributed_bar", 0, 40, W, 30},
                                   {"sold_bar", 0, 80, W, 30},
                                   {"bar_edge", 300, 0, 2, 30},
                                   {"sold", 310, 0, 12, 10},
                                   {"distributed", 330, 0, 14, 10}});
    widgets_support::installBarAtlas("bar_small_normal");
    background = widgets_support::sprite("sales_background", 400, 300);
    background->set_depth(20);
    panel = SalesDistrict::make(background);
  }
  // Bundles are cleared so that the atlases installed here do not carry over into other tests.
  void TearDown() override {
    ParcelManager::CREATED_BUNDLES.clear();
    screen.stop();
    UITest::TearDown();
  }
  void pointer(double x, double y) { screen.pointer(x, y); }
};

// The sold bar starts at 0.2 of W, which is 40 pixels in both size and uv width, and its edge sits
// at x 40. The distributed bar starts at the full W. The sold flag is a child of the sold bar at y
// 22, and popularity starts full at 1.
TEST_F(SalesDistrictTest, BuiltWithItsBarsEdgesFlagsAndFullFillBars) {
  EXPECT_EQ(panel->get_pos()->x, 89);
  EXPECT_EQ(panel->get_pos()->y, 28);
  EXPECT_EQ(panel->depth, 15);
  EXPECT_EQ(panel->transform->get_parent(), background->transform);
  EXPECT_EQ(panel->m_sold->size->x, 40);  // 0.2 of the width
  EXPECT_EQ(panel->m_sold->uv->w, 40);
  EXPECT_EQ(panel->m_distributed->size->x, W);
  EXPECT_EQ(panel->m_soldEdge->get_pos()->x, 40);
  EXPECT_EQ(panel->m_soldFlag->get_pos()->y, 22);
  EXPECT_EQ(panel->m_soldFlag->transform->get_parent(), panel->m_sold->transform);
  EXPECT_EQ(panel->m_distributedFlag->get_origin()->y, 10);
  EXPECT_EQ(panel->m_distributedFlag->depth, 30);
  EXPECT_EQ(panel->m_distributedEdge->depth, 15.1);
  EXPECT_DOUBLE_EQ(panel->get_popularityValue(), 1);
  EXPECT_EQ(panel->m_opinion->get_pos()->x, 126);
  EXPECT_EQ(panel->m_popularity->parent.lock(), panel);
}

// Lengths are value * W rounded with halves going up: 0.0025 * 200 = 0.5 gives 1, and 0.0024 * 200
// = 0.48 gives 0. A value of 1.5 gives 300, beyond W. Reading the value back returns width / W, so
// set_soldValue(0.0024) answers 0, while set_distributedValue answers its input unchanged even
// though the drawn width is 0.
TEST_F(SalesDistrictTest, LengthsAreWholePixelsWithHalvesRoundedUpAndNotClamped) {
  struct Case {
    double value;
    double width;
  };
  for (Case c : {Case{0, 0}, Case{1, W}, Case{0.0025, 1}, Case{0.0024, 0}, Case{1.5, 300}}) {
    panel->setSold(c.value);
    EXPECT_EQ(panel->m_sold->size->x, c.width) << c.value;
    EXPECT_EQ(panel->m_soldFlag->get_pos()->x, c.width) << c.value;
    EXPECT_EQ(panel->m_soldEdge->get_pos()->x, c.width) << c.value;
    EXPECT_DOUBLE_EQ(panel->get_soldValue(), c.width / W) << c.value;
  }
  EXPECT_DOUBLE_EQ(panel->set_soldValue(0.0024), 0);
  EXPECT_DOUBLE_EQ(panel->set_distributedValue(0.0024), 0.0024);
  EXPECT_EQ(panel->m_distributed->size->x, 0);
}

// setPopularityFill(0.456) stores 0.46 and setOpinionFill(0.123) stores 0.12, while setting the
// property directly keeps 0.456 exactly.
TEST_F(SalesDistrictTest, TheFillSettersRoundToHundredthsButThePropertiesDoNot) {
  panel->setPopularityFill(0.456);
  EXPECT_DOUBLE_EQ(panel->get_popularityValue(), 0.46);
  panel->set_popularityValue(0.456);
  EXPECT_DOUBLE_EQ(panel->get_popularityValue(), 0.456);
  panel->setOpinionFill(0.123);
  EXPECT_DOUBLE_EQ(panel->get_opinionValue(), 0.12);
}

// The pointer is placed 10 pixels past the panel's world position. While the panel is inactive,
// update ignores it. Once active, the next update shows both flags. After hideFlags, staying
// inside does not bring them back. Leaving to (5, 5) clears m_isInside, and coming back shows the
// flags again.
TEST_F(SalesDistrictTest, FlagsFollowThePointerOncePerCrossingWhileActive) {
  panel->hideFlags();
  // The panel lies at (89, 28) within a background centred on its own origin.
  auto world = ui::worldOf(panel->transform);
  const double x = world->pos->x + 10, y = world->pos->y + 10;
  panel->set_active(false);
  pointer(x, y);
  panel->update(0.016);
  EXPECT_FALSE(panel->m_soldFlag->visible);
  panel->set_active(true);
  panel->update(0.016);
  EXPECT_TRUE(panel->m_soldFlag->visible);
  EXPECT_TRUE(panel->m_distributedFlag->visible);
  panel->hideFlags();  // the display may take them down itself; no second show while inside
  panel->update(0.016);
  EXPECT_FALSE(panel->m_soldFlag->visible);
  pointer(5, 5);
  panel->update(0.016);
  EXPECT_FALSE(panel->m_isInside);
  pointer(x, y);
  panel->update(0.016);
  EXPECT_TRUE(panel->m_distributedFlag->visible);
}

// synchPos cuts toward zero rather than flooring: 3.7 becomes 3, and -2.5 becomes -2, not -3.
TEST_F(SalesDistrictTest, SynchPosCutsEveryPieceToWholeUnits) {
  panel->m_sold->get_pos()->set_x(3.7);
  panel->m_distributedFlag->get_pos()->set_y(-2.5);
  panel->synchPos();
  EXPECT_EQ(panel->m_sold->get_pos()->x, 3);
  EXPECT_EQ(panel->m_distributedFlag->get_pos()->y, -2);
}

// Reinstalling "desk" with only the non-distributed frame makes make throw a runtime_error whose
// message contains "sold_bar".
TEST_F(SalesDistrictTest, AFrameMissingFromTheDeskAtlasIsNamed) {
  widgets_support::installAtlas("desk", 64, 64, {{"non_distributed_bar", 0, 0, 20, 5}});
  try {
    SalesDistrict::make(background);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("sold_bar"), std::string::npos) << e.what();
  }
}

}  // namespace
