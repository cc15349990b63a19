// The week-end opinion sheet: how it is built, the gain and loss animations of each camp, the
// change labels, the completion the desk waits on, and its whole-pixel position listener.
#include <cmath>
#include <tuple>

#include "UITestSupport.h"
#include "WidgetsSupport.h"
#include "engine/tween/Actuate.h"
#include "engine/tween/actuators/SimpleActuator.h"
#include "game/components/OpinionSmall.h"
#include "game/components/OpinionWindow.h"
#include "game/model/GlobalVars.h"
#include "game/model/ParcelManager.h"
#include "game/model/Profile.h"
#include "game/model/ProfileData.h"
#include "game/model/WeekManager.h"
#include "game/utility/Resolution.h"
#include "renderer/spatial/Transform.h"

using calvane::Vector;
using widgets_support::drawn;
using components::opinion::OpinionWindow;

namespace {

// Fixture with a 480x270 resolution on a 960x540 screen, a reset profile, and a "print" atlas
// holding a 301x333 "opinion" frame plus the four large bar atlases. Adding the window to the
// holder entity builds the sheet.
class OpinionWindowTest : public UITest {
 public:
  widgets_support::TweenClock clock;
  int completions = 0;
  std::shared_ptr<vesk::Entity> holder;
  std::shared_ptr<OpinionWindow> window;

  void SetUp() override {
    UITest::SetUp();
    clock.start();
    utility::Resolution::initialize(Vector::create(480, 270), Vector::create(960, 540));
    Profile::Reset(true);
    GlobalVars::TWEEN_SCALE = 1;
    widgets_support::installAtlas("print", 512, 512, {{"opinion", 0, 0, 301, 333}});
    for (const char* bar : {"bar_large_normal", "bar_large_gained", "bar_large_lost",
                            "bar_large_bracket"})
      widgets_support::installBarAtlas(bar);
    holder = vesk::Entity::create(rt::Record::make({{"name", "opinion_window"}}));
    window = std::make_shared<OpinionWindow>();
    holder->add(window);
  }
  // The profile is reset and both holder and window are dropped before the base teardown, so no
  // state leaks into the next test.
  void TearDown() override {
    widgets_support::TweenClock::stop();
    ParcelManager::CREATED_BUNDLES.clear();
    Profile::Reset(true);
    holder = nullptr;
    window = nullptr;
    UITest::TearDown();
  }
  void at(double t) { clock.at(t); }
  // Stores a weekly record with the given camp deltas in the Profile; TweenInOut reads it, and a
  // null record is tested separately.
  void week(double rebelDelta, double loyalistDelta) {
    auto data = std::make_shared<WeeklyData>();
    data->rebelDelta = rebelDelta;
    data->loyalistDelta = loyalistDelta;
    Profile::SetWeeklyData(data);
  }
  OpinionWindow::Done counted() {
    return [this] { ++completions; };
  }
};

// The sheet sits at (960, 270) at scale 2 and depth 60. Every bar sits at x 70: the rebel row at y
// 112 with its bracket at 122, and the loyalist row at 222 with its bracket at 232. The gained
// overlay (61) lies under the main bar (62), and the lost overlay (63) lies above it. Rebels start
// at 0.5 and loyalists at 0, though the loyalist lost overlay starts at 0.5.
TEST_F(OpinionWindowTest, AddedItBuildsTheSheetOutsideTheRightEdgeWithItsBarsAndTexts) {
  auto sheet = window->m_sprite;
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->get_name(), "opinion");
  EXPECT_EQ(sheet->get_pos()->x, 960);
  EXPECT_EQ(sheet->get_pos()->y, 270);
  EXPECT_EQ(sheet->get_origin()->x, 0);
  EXPECT_EQ(sheet->get_origin()->y, 166);  // 333 / 2 cut to a whole pixel
  EXPECT_EQ(sheet->get_scale()->x, 2);
  EXPECT_EQ(sheet->depth, 60);

  struct Bar {
    std::shared_ptr<ui::FillBar> bar;
    const char* name;
    double x, y, fill, depth;
    bool visible;
  };
  for (const Bar& b : {Bar{window->m_rebelFillbar, "rebel_fillbar", 70, 112, 0.5, 62, true},
                       Bar{window->m_rebelPositiveFillbar, "rebel_positive_fillbar", 70, 112, 0.5, 61, false},
                       Bar{window->m_rebelNegativeFillbar, "rebel_negative_fillbar", 70, 112, 0.5, 63, true},
                       Bar{window->m_rebelDeltaFillbar, "rebel_delta_fillbar", 70, 122, 0.5, 61, true},
                       Bar{window->m_loyalistFillbar, "loyalist_fillbar", 70, 222, 0, 62, true},
                       Bar{window->m_loyalistPositiveFillbar, "loyalist_positive_fillbar", 70, 222, 0, 61, false},
                       Bar{window->m_loyalistNegativeFillbar, "loyalist_negative_fillbar", 70, 222, 0.5, 63, false},
                       Bar{window->m_loyalistDeltaFillbar, "loyalist_delta_fillbar", 70, 232, 0, 61, true}}) {
    ASSERT_TRUE(b.bar) << b.name;
    EXPECT_EQ(b.bar->get_name(), b.name);
    EXPECT_EQ(b.bar->get_pos()->x, b.x) << b.name;
    EXPECT_EQ(b.bar->get_pos()->y, b.y) << b.name;
    EXPECT_DOUBLE_EQ(b.bar->get_fillPercentage(), b.fill) << b.name;
    EXPECT_EQ(b.bar->get_depth(), b.depth) << b.name;
    EXPECT_EQ(drawn(b.bar), b.visible) << b.name;
    EXPECT_EQ(b.bar->transform->get_parent(), sheet->transform) << b.name;
  }
  EXPECT_EQ(window->m_rebelNegativeFillbar->get_maxWidth(), 138);
  EXPECT_EQ(window->m_rebelFillbar->get_maxWidth(), 137);
  EXPECT_EQ(window->m_rebelDeltaText->get_text(), "0");
  EXPECT_EQ(window->m_loyalistDeltaText->get_pos()->y, 237);
  EXPECT_EQ(window->m_loyalistDeltaText->transform->get_parent(), sheet->transform);
}

// A rebel gain from 0.4 to 0.6 starts the gained overlay at 0.4. The main bar's end is 137 * 0.4 =
// 54.8, cut to 54, so the bracket starts at 123. The gain is 137 * 0.2 = 27.4, cut to 27, and
// adding two pixels gives a width of 29. The "+12" text sits at the middle fill, 0.5.
TEST_F(OpinionWindowTest, AGainGrowsTheGainedOverlayFromUnderTheStillMainBar) {
  window->setPopFillbar(0.4);
  window->prepReputationTweenFill(0.6, 12, 0.5, counted());
  auto main = window->m_rebelFillbar;
  auto gained = window->m_rebelPositiveFillbar;
  EXPECT_TRUE(drawn(gained));
  EXPECT_FALSE(drawn(window->m_rebelNegativeFillbar));
  EXPECT_DOUBLE_EQ(gained->get_fillPercentage(), 0.4);
  // The bracket starts a pixel inside the main bar's end and spans the gain plus two pixels.
  EXPECT_EQ(window->m_rebelDeltaFillbar->get_pos()->x, 70 + 54 - 1);
  EXPECT_EQ(window->m_rebelDeltaFillbar->get_currentWidth(), 29);
  EXPECT_EQ(window->m_rebelDeltaText->get_text(), "+12");
  EXPECT_DOUBLE_EQ(window->m_rebelDeltaText->get_pos()->x, 70 + 137 * 0.5);
  at(0.25);
  EXPECT_GT(gained->get_fillPercentage(), 0.4);
  EXPECT_LT(gained->get_fillPercentage(), 0.6);
  EXPECT_DOUBLE_EQ(main->get_fillPercentage(), 0.4);
  EXPECT_EQ(completions, 0);
  at(0.5);
  EXPECT_DOUBLE_EQ(gained->get_fillPercentage(), 0.6);
  EXPECT_EQ(completions, 1);
}

// A loyalist loss from 0.6 to 0.4 leaves the lost overlay at 0.6 (137 * 0.6 = 82.2, cut to 82)
// while the main bar shrinks underneath it to 0.4.
TEST_F(OpinionWindowTest, ALossShrinksTheMainBarOverTheLostOverlayAtTheOldFill) {
  window->setOpFillbar(0.6);
  window->prepAlignmentTweenFill(0.4, -3, 0.5, counted());
  auto lost = window->m_loyalistNegativeFillbar;
  EXPECT_TRUE(drawn(lost));
  EXPECT_FALSE(drawn(window->m_loyalistPositiveFillbar));
  EXPECT_DOUBLE_EQ(lost->get_fillPercentage(), 0.6);
  auto bracket = window->m_loyalistDeltaFillbar;
  // Its right end meets the old fill's end (70 + 82).
  EXPECT_EQ(bracket->get_pos()->x + bracket->get_currentWidth(), 70 + 82);
  EXPECT_EQ(window->m_loyalistDeltaText->get_text(), "-3");
  at(0.5);
  EXPECT_DOUBLE_EQ(window->m_loyalistFillbar->get_fillPercentage(), 0.4);
  EXPECT_DOUBLE_EQ(lost->get_fillPercentage(), 0.6);
  EXPECT_EQ(completions, 1);
}

// Starting from 0, a target of 1.7 leaves the bracket's fill above 1, but its drawn width stops at
// the full 137.
TEST_F(OpinionWindowTest, TheBracketIsDrawnClampedWhateverTheDistance) {
  window->setPopFillbar(0);
  window->prepReputationTweenFill(1.7, 50, 0.5, nullptr);
  EXPECT_GT(window->m_rebelDeltaFillbar->get_fillPercentage(), 1);
  EXPECT_EQ(window->m_rebelDeltaFillbar->get_currentWidth(), 137);
}

// The desk waits on the completion before it goes on, so it comes exactly once whether or not
// the rebel bar has anything to animate.
TEST_F(OpinionWindowTest, TweenInOutCompletesExactlyOnce) {
  struct Case {
    const char* what;
    bool week;
    double rebelDelta;
    double rebelTarget;
    int atOnce;
    int afterwards;
  };
  // The callback runs at once when the rebels have no change, or when the fill would stay at 0.5.
  // It runs only after the tweens when the fill really moves, or when there is no weekly record at
  // all.
  for (const Case& c : {Case{"no rebel change", true, 0, 0.9, 1, 1},
                        Case{"a change and a new fill", true, 4, 0.9, 0, 1},
                        Case{"a change but the same fill", true, 4, 0.5, 1, 1},
                        Case{"no weekly record", false, 0, 0.9, 0, 1}}) {
    SCOPED_TRACE(c.what);
    // Pending tweens, the counter and the clock are reset at the start of each case, so no case
    // can finish or count on behalf of another.
    vesk::tween::Actuate::reset();
    completions = 0;
    clock.now = 0;
    window->setPopFillbar(0.5);
    if (c.week) week(c.rebelDelta, 2);
    else Profile::SetWeeklyData(nullptr);
    window->TweenInOut(0, c.rebelTarget, 0, 0.3, counted());
    EXPECT_EQ(completions, c.atOnce);
    at(0.5);
    at(1.0);
    EXPECT_EQ(completions, c.afterwards);
  }
}

// With a rebel delta of 0, the rebel bars and text stay put even though 0.9 is passed. The
// loyalists still animate from 0.2, with "+7", and their positive overlay ends at 0.3, the fourth
// argument.
TEST_F(OpinionWindowTest, NoRebelChangeLeavesTheRebelBarsButTheLoyalistsStillMove) {
  window->setOpFillbar(0.2);
  week(0, 7);
  window->TweenInOut(0, 0.9, 0, 0.3, counted());
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(window->m_rebelDeltaText->get_text(), "0");
  EXPECT_FALSE(drawn(window->m_rebelPositiveFillbar));
  EXPECT_EQ(window->m_loyalistDeltaText->get_text(), "+7");
  at(0.5);
  EXPECT_DOUBLE_EQ(window->m_loyalistPositiveFillbar->get_fillPercentage(), 0.3);
  EXPECT_DOUBLE_EQ(window->m_rebelFillbar->get_fillPercentage(), 0.5);
}

// Unlike the district bars, which show "0", this window writes a zero change as "+0" and still
// places it at 70 + 137 * 0.5.
TEST_F(OpinionWindowTest, TheSameFillStillShowsTheChange) {
  window->setPopFillbar(0.5);
  window->prepReputationTweenFill(0.5, 0, 0.5, nullptr);
  EXPECT_EQ(window->m_rebelDeltaText->get_text(), "+0");
  EXPECT_DOUBLE_EQ(window->m_rebelDeltaText->get_pos()->x, 70 + 137 * 0.5);
  EXPECT_FALSE(drawn(window->m_rebelPositiveFillbar));
}

// The holder's listener cuts positions toward zero, whether the whole vector is set or a single
// component: 10.75 becomes 10, -3.5 becomes -3 and 42.9 becomes 42. A whole value such as 8 is
// kept, and setting it does not loop back on itself.
TEST_F(OpinionWindowTest, MovingTheWindowsEntityKeepsItOnWholePixelsWithoutFeedingItself) {
  holder->set_pos(Vector::create(10.75, -3.5));
  EXPECT_EQ(holder->get_pos()->x, 10);
  EXPECT_EQ(holder->get_pos()->y, -3);
  holder->get_pos()->set_x(42.9);
  EXPECT_EQ(holder->get_pos()->x, 42);
  holder->get_pos()->set_y(8);
  EXPECT_EQ(holder->get_pos()->y, 8);
}

// With the "bar_large_lost" bundle removed, adding a new window throws a runtime_error whose
// message names that bundle.
TEST_F(OpinionWindowTest, AMissingAtlasIsReportedByName) {
  ParcelManager::CREATED_BUNDLES.erase("bar_large_lost");
  auto other = vesk::Entity::create(rt::Record::make({{"name", "other"}}));
  try {
    other->add(std::make_shared<OpinionWindow>());
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("bar_large_lost"), std::string::npos) << e.what();
  }
}

}  // namespace

namespace {

// Fixture that hangs OpinionSmall on a 120x48 "opinion_small" sprite at depth 10, with only the
// small-bar atlas installed.
class OpinionSmallTest : public UITest {
 public:
  vesk::SpritePtr corner;
  std::shared_ptr<components::desk::OpinionSmall> panel;

  void SetUp() override {
    UITest::SetUp();
    Profile::Reset(true);
    widgets_support::installBarAtlas("bar_small_normal");
    corner = widgets_support::sprite("opinion_small", 120, 48);
    corner->set_depth(10);
    panel = std::make_shared<components::desk::OpinionSmall>();
    corner->add(panel);
  }
  void TearDown() override {
    ParcelManager::CREATED_BUNDLES.clear();
    Profile::Reset(true);
    UITest::TearDown();
  }
};

// Both bars sit at x 24 with a max width of 78, start full, are at depth 12 and are parented to
// the corner sprite; the pop bar is at y 18 and the op bar at y 33. The week label reads "Week "
// plus the current week, at x 50 and depth 11.
TEST_F(OpinionSmallTest, BuiltFullOnItsSpriteWithTheWeekLabel) {
  for (auto [bar, name, y] : {std::tuple{panel->m_popBar, "opinion_small_pop_bar", 18},
                              std::tuple{panel->m_opBar, "opinion_small_op_bar", 33}}) {
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->get_name(), name);
    EXPECT_EQ(bar->get_pos()->y, y);
    EXPECT_EQ(bar->get_pos()->x, 24);
    EXPECT_EQ(bar->get_maxWidth(), 78);
    EXPECT_DOUBLE_EQ(bar->get_fillPercentage(), 1);
    EXPECT_EQ(bar->get_depth(), 12);
    EXPECT_EQ(bar->parent.lock(), corner);
  }
  EXPECT_EQ(panel->m_weekText->get_text(), "Week " + std::to_string(WeekManager::getWeek()));
  EXPECT_EQ(panel->m_weekText->get_pos()->x, 50);
  EXPECT_EQ(panel->m_weekText->depth, 11);
}

// Fills are clamped only when drawn: 1.3 draws all 78 pixels, -0.2 draws 0, and 0.5 draws 39.
TEST_F(OpinionSmallTest, FractionsAreDrawnClamped) {
  struct Case {
    double pop, op;
    int popWidth, opWidth;
  };
  for (Case c : {Case{1.3, -0.2, 78, 0}, Case{0.5, 0.5, 39, 39}}) {
    panel->setPopBarFill(c.pop);
    panel->setOpBarFill(c.op);
    EXPECT_EQ(panel->m_popBar->get_currentWidth(), c.popWidth) << c.pop;
    EXPECT_EQ(panel->m_opBar->get_currentWidth(), c.opWidth) << c.op;
  }
}

// On a plain entity nothing is built, and setPopBarFill on the unbuilt panel returns without
// throwing before the null checks run.
TEST_F(OpinionSmallTest, OnAnEntityThatIsNoSpriteNothingIsBuilt) {
  auto plain = vesk::Entity::create(rt::Record::make({{"name", "plain"}}));
  auto loose = std::make_shared<components::desk::OpinionSmall>();
  plain->add(loose);
  loose->setPopBarFill(0.5);
  EXPECT_EQ(loose->m_popBar, nullptr);
  EXPECT_EQ(loose->m_weekText, nullptr);
}

}  // namespace
