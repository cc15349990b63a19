#pragma once
// The sales board on the headless core: a 960 x 540 screen over the 480 x 270 layout (ratio 2),
// a tween clock moved by hand, a "desk" atlas holding the board's, the rows' and the
// explanation's frames, and a profile whose last week and this week differ in every district.
#include <memory>
#include <vector>

#include "UITestSupport.h"
#include "WidgetsSupport.h"
#include "game/distribution/Sales.h"
#include "game/distribution/SalesDistrictPanel.h"
#include "game/model/GlobalVars.h"
#include "game/model/Profile.h"
#include "game/model/WeekManager.h"
#include "game/utility/ActionList.h"
#include "game/utility/ReportOnce.h"
#include "game/utility/Resolution.h"
#include "tests/game/ModelTestSupport.h"

namespace sales_support {

// Row width, board size and the explanation's frame widths.
constexpr double ROW_W = 200;
constexpr double BG_W = 300;
constexpr double BG_H = 260;
constexpr double CALLOUT_W = 60;
constexpr double POINTER_W = 10;

inline void installDeskAtlas(bool withSalesBoard = true) {
  if (!withSalesBoard) {
    widgets_support::installAtlas("desk", 512, 512, {{"non_distributed_bar", 0, 0, ROW_W, 30}});
    return;
  }
  widgets_support::installAtlas(
      "desk", 1024, 512,
      {{"sales_bg", 0, 200, BG_W, BG_H},
       {"non_distributed_bar", 0, 0, ROW_W, 30},
       {"distributed_bar", 0, 40, ROW_W, 30},
       {"sold_bar", 0, 80, ROW_W, 30},
       {"bar_edge", 300, 0, 2, 30},
       {"sold", 310, 0, 12, 10},
       {"distributed", 330, 0, 14, 10},
       {"tutorials/tutorial_popularity", 400, 0, CALLOUT_W, 20},
       {"tutorials/tutorial_opinion", 400, 20, CALLOUT_W, 20},
       {"tutorials/tutorial_sales", 400, 40, CALLOUT_W, 20},
       {"tutorials/tutorial_container", 400, 60, CALLOUT_W, 20},
       {"tutorials/tutorial_light_bar", 400, 80, CALLOUT_W, 20},
       {"tutorials/tutorial_red_bar", 400, 100, CALLOUT_W, 20},
       {"tutorials/tutorial_pointer_down", 500, 0, POINTER_W, 12},
       {"tutorials/tutorial_pointer", 500, 20, POINTER_W, 12}});
  widgets_support::installBarAtlas("bar_small_normal");
}

}  // namespace sales_support

class SalesTest : public UITest {
 public:
  widgets_support::ScreenCore screen;
  widgets_support::TweenClock clock;
  std::shared_ptr<action::ActionList> actions = std::make_shared<action::ActionList>();
  int completions = 0;
  double savedScale = GlobalVars::TWEEN_SCALE;

  void SetUp() override {
    UITest::SetUp();
    resetModel();
    GlobalVars::TWEEN_SCALE = 1;
    screen.start();
    clock.start();
    utility::forgetReports();
    utility::Resolution::initialize(calvane::Vector::create(480, 270),
                                    calvane::Vector::create(960, 540));
    sales_support::installDeskAtlas();
    // Last week (entries 4 to 7) and this week (0 to 3).
    for (int i = 0; i < 4; ++i) {
      Profile::SetDistrictPopularity(i + 4, 0.1 * (i + 1));
      Profile::SetDistrictOpinion(i + 4, 0.5);
      Profile::SetDistrictPopularity(i, 0.2 * (i + 1));
      Profile::SetDistrictOpinion(i, 0.25);
    }
    auto week = std::make_shared<WeeklyData>();
    week->distributedNorth = 0.5;
    week->distributedWest = 0.4;
    week->distributedEast = 0.3;
    week->distributedSouth = 0.6;
    week->soldNorth = 0.25;
    week->soldWest = 0.2;
    week->soldEast = 0.1;
    week->soldSouth = 0.3;
    Profile::SetWeeklyData(week);
    setWeek(3);
  }
  void TearDown() override {
    GlobalVars::TWEEN_SCALE = savedScale;
    widgets_support::TweenClock::stop();
    ParcelManager::CREATED_BUNDLES.clear();
    screen.stop();
    resetModel();
    utility::forgetReports();
    UITest::TearDown();
  }

  static void setWeek(int week) { WeekManager::instance()->m_currentWeek = week; }

  std::shared_ptr<components::distribution::Sales> board() {
    return std::make_shared<components::distribution::Sales>(100, actions);
  }
  std::function<void()> counted() {
    return [this] { ++completions; };
  }
  // Moves the clock to `t` in frames of a sixtieth of a second, so chained tweens start as
  // their predecessors end.
  void runTo(double t) {
    for (double now = clock.now; now < t;) {
      now = std::min(t, now + 1.0 / 60);
      clock.at(now);
    }
  }
};
