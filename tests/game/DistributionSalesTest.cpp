// The sales board at the start of a desk week: where it starts and leaves to, the rows animated
// in turn from last week's standing to this week's, the click steps it queues (with the
// explanation in week 1, with its bobbing pointers), a row with nothing sold, the order against
// the desk's older steps, and the faults it guards against: a second start, and shares larger
// than a district.
#include <stdexcept>
#include <string>

#include "DistributionSalesSupport.h"

using components::distribution::Sales;

namespace {

TEST_F(SalesTest, TheBoardStartsBelowTheScreenWithLastWeeksStandingAndAnEmptySoldBar) {
  auto sales = board();
  EXPECT_EQ(sales->m_bg->get_pos()->x, 480);
  EXPECT_EQ(sales->m_bg->get_pos()->y, 540 + sales_support::BG_H * 2);
  EXPECT_EQ(sales->m_bg->get_origin()->x, sales_support::BG_W / 2);
  EXPECT_EQ(sales->m_bg->get_origin()->y, sales_support::BG_H);
  EXPECT_EQ(sales->m_bg->depth, 100);
  ASSERT_EQ(sales->m_salesDistricts.size(), 4u);
  const double distributed[] = {0.5, 0.4, 0.3, 0.6};
  for (int i = 0; i < 4; ++i) {
    const auto& row = sales->m_salesDistricts[static_cast<size_t>(i)];
    EXPECT_EQ(row->get_pos()->y, 28 + 61 * i) << i;
    EXPECT_EQ(row->transform->get_parent(), sales->m_bg->transform) << i;
    EXPECT_EQ(row->depth, 95) << i;
    EXPECT_DOUBLE_EQ(row->get_distributedValue(), distributed[i]) << i;
    EXPECT_NEAR(row->get_popularityValue(), 0.1 * (i + 1), 1e-9) << i;
    EXPECT_DOUBLE_EQ(row->get_opinionValue(), 0.5) << i;
    EXPECT_EQ(row->get_soldValue(), 0) << i;
    EXPECT_FALSE(row->m_soldFlag->visible) << i;
    EXPECT_FALSE(row->active) << i;
  }
  EXPECT_EQ(sales->m_tutorialSales, nullptr);  // only week 1 explains the board
}

// One row after the other grows its sold bar and moves its bars to this week, holds, then
// hands on; with the tween scale at 2 every stage takes twice as long.
TEST_F(SalesTest, RowsAnimateInTurnAndTheBoardThenWaitsForOneClick) {
  for (double scale : {1.0, 2.0}) {
    GlobalVars::TWEEN_SCALE = scale;
    actions = std::make_shared<action::ActionList>();
    completions = 0;
    const double t0 = clock.now;
    auto at = [&](double t) { runTo(t0 + t * scale); };
    auto sales = board();
    const auto& rows = sales->m_salesDistricts;
    sales->tween(counted());
    at(0.5);
    EXPECT_GT(sales->m_bg->get_pos()->y, 540) << scale;
    EXPECT_FALSE(rows[0]->m_soldFlag->visible) << scale;
    at(1.5);
    EXPECT_EQ(sales->m_bg->get_pos()->y, 540) << scale;
    EXPECT_TRUE(rows[0]->m_soldFlag->visible) << scale;
    EXPECT_GT(rows[0]->get_soldValue(), 0) << scale;
    EXPECT_LT(rows[0]->get_soldValue(), 0.25) << scale;
    at(2.25);  // row 0 holds at its sold share, flags still up
    EXPECT_DOUBLE_EQ(rows[0]->get_soldValue(), 0.25) << scale;
    EXPECT_NEAR(rows[0]->get_popularityValue(), 0.2, 1e-9) << scale;
    EXPECT_DOUBLE_EQ(rows[0]->get_opinionValue(), 0.25) << scale;
    EXPECT_TRUE(rows[0]->m_soldFlag->visible) << scale;
    EXPECT_FALSE(rows[1]->m_soldFlag->visible) << scale;
    at(2.75);
    EXPECT_FALSE(rows[0]->m_soldFlag->visible) << scale;
    EXPECT_TRUE(rows[1]->m_soldFlag->visible) << scale;
    at(6.9);
    EXPECT_EQ(actions->get_size(), 0) << scale;
    EXPECT_FALSE(rows[3]->active) << scale;
    at(7.1);
    EXPECT_EQ(actions->get_size(), 1) << scale;
    const double sold[] = {0.25, 0.2, 0.1, 0.3};
    for (int i = 0; i < 4; ++i) {
      EXPECT_DOUBLE_EQ(rows[i]->get_soldValue(), sold[i]) << scale << " " << i;
      EXPECT_NEAR(rows[i]->get_popularityValue(), 0.2 * (i + 1), 1e-9) << scale << " " << i;
      EXPECT_TRUE(rows[i]->active) << scale << " " << i;
      EXPECT_FALSE(rows[i]->m_soldFlag->visible) << scale << " " << i;
    }
    at(9);
    EXPECT_EQ(completions, 0) << scale;  // waiting for the click
    actions->triggerNextAction();
    at(9.5);
    EXPECT_EQ(completions, 0) << scale;
    at(10.1);
    EXPECT_EQ(completions, 1) << scale;
  }
}

TEST_F(SalesTest, ClicksWhileRowsAnimateRunTheDesksOlderStepsAndTheBoardsStepsRunFirst) {
  std::vector<std::string> ran;
  actions->pushAction([&] { ran.push_back("older"); });
  actions->pushAction([&] { ran.push_back("newer"); });
  auto sales = board();
  sales->tween(counted());
  runTo(3);
  actions->triggerNextAction();
  EXPECT_EQ(ran, std::vector<std::string>{"newer"});
  runTo(7.1);
  EXPECT_EQ(actions->get_size(), 2);
  actions->triggerNextAction();  // the board's slide-out, before the desk's older step
  runTo(8.2);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(ran, std::vector<std::string>{"newer"});
  EXPECT_EQ(actions->get_size(), 1);
}

// A district the week sold nothing in still has its turn: the sold bar stays empty, the flags
// show for the whole row's time, hold included, and only then does the next row start.
TEST_F(SalesTest, ARowWithNothingSoldStillHoldsBeforeTheNextRow) {
  for (double scale : {1.0, 2.0}) {
    GlobalVars::TWEEN_SCALE = scale;
    Profile::GetWeeklyData()->soldNorth = 0;
    actions = std::make_shared<action::ActionList>();
    const double t0 = clock.now;
    auto at = [&](double t) { runTo(t0 + t * scale); };
    auto sales = board();
    const auto& rows = sales->m_salesDistricts;
    sales->tween(counted());
    at(1.5);
    EXPECT_TRUE(rows[0]->m_soldFlag->visible) << scale;
    EXPECT_EQ(rows[0]->get_soldValue(), 0) << scale;
    at(2.4);  // still holding: the bars have moved, the flags stay up
    EXPECT_TRUE(rows[0]->m_soldFlag->visible) << scale;
    EXPECT_NEAR(rows[0]->get_popularityValue(), 0.2, 1e-9) << scale;
    EXPECT_DOUBLE_EQ(rows[0]->get_opinionValue(), 0.25) << scale;
    EXPECT_FALSE(rows[1]->m_soldFlag->visible) << scale;
    at(2.6);
    EXPECT_FALSE(rows[0]->m_soldFlag->visible) << scale;
    EXPECT_TRUE(rows[1]->m_soldFlag->visible) << scale;
    EXPECT_EQ(rows[0]->m_sold->size->x, 0) << scale;
    at(7.1);
    EXPECT_EQ(actions->get_size(), 1) << scale;
  }
}

// In the second week the board explains itself once its rows are done: each click shows the
// next callout with its pointer and hides the one before, the two bar callouts stand over the
// middle of their bars, the rows take the pointer only after the last callout, and only the
// eighth click slides the board out.
TEST_F(SalesTest, InTheSecondWeekSevenClicksExplainTheBoardAndTheEighthSlidesItOut) {
  setWeek(1);
  auto sales = board();
  const auto& south = sales->m_salesDistricts[3];
  struct Callout {
    const char* name;
    vesk::SpritePtr callout, pointer;
  };
  const Callout callouts[] = {
      {"sales", sales->m_tutorialSales, sales->m_tutorialSalesPointer},
      {"container", sales->m_tutorialContainer, sales->m_tutorialContainerPointer},
      {"red bar", sales->m_tutorialRedBar, sales->m_tutorialRedBarPointer},
      {"light bar", sales->m_tutorialLightBar, sales->m_tutorialLightBarPointer},
      {"popularity", sales->m_tutorialPopularity, sales->m_tutorialPopularityPointer},
      {"opinion", sales->m_tutorialOpinion, sales->m_tutorialOpinionPointer},
  };
  auto shown = [&] {
    std::string names;
    for (const auto& c : callouts) {
      EXPECT_TRUE(c.callout && c.pointer) << c.name;
      if (!c.callout || !c.pointer) continue;
      EXPECT_EQ(c.callout->visible, c.pointer->visible) << c.name;
      if (c.callout->visible) names += std::string(names.empty() ? "" : ",") + c.name;
    }
    return names;
  };
  EXPECT_EQ(shown(), "");
  sales->tween(counted());
  runTo(6.9);
  EXPECT_EQ(actions->get_size(), 0);
  // Each stage starts on the frame after the one before ends: a few frames past 7 seconds.
  runTo(7.25);
  ASSERT_EQ(actions->get_size(), 8);
  EXPECT_FALSE(south->active);  // hovering waits for the explanation's end

  struct Step {
    const char* shown;
    bool soldBar, distributedBar, rowsActive;
  };
  const Step steps[] = {
      {"sales", true, true, false},       {"container", true, true, false},
      {"red bar", false, true, false},    {"light bar", true, false, false},
      {"popularity", true, true, false},  {"opinion", true, true, false},
      {"", true, true, true},
  };
  for (size_t i = 0; i < 7; ++i) {
    actions->triggerNextAction();
    runTo(clock.now + 0.5);
    EXPECT_EQ(shown(), steps[i].shown) << "step " << i + 1;
    EXPECT_EQ(south->m_sold->visible, steps[i].soldBar) << "step " << i + 1;
    EXPECT_EQ(south->m_distributed->visible, steps[i].distributedBar) << "step " << i + 1;
    for (const auto& row : sales->m_salesDistricts)
      EXPECT_EQ(row->active, steps[i].rowsActive) << "step " << i + 1;
    if (i == 2) {  // over the middle of the south's distributed share of 0.6
      EXPECT_DOUBLE_EQ(sales->m_tutorialRedBar->get_pos()->x,
                       0.6 * 0.5 * sales_support::ROW_W - 2);
    }
    if (i == 3) {  // over the middle of its sold share of 0.3
      EXPECT_DOUBLE_EQ(sales->m_tutorialLightBar->get_pos()->x,
                       0.3 * 0.5 * sales_support::ROW_W - 2);
    }
  }
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(actions->get_size(), 1);
  const double bottom = 540;
  EXPECT_EQ(sales->m_bg->get_pos()->y, bottom);
  actions->triggerNextAction();
  runTo(clock.now + 1.1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(sales->m_bg->get_pos()->y, bottom + 2 * sales_support::BG_H);
}

// The explanation's pointers bob for ever, 7 units towards what they point at and back, each
// way in 0.4 seconds times the tween scale: the downward ones up and down, the mirrored ones
// sideways. (Each swing starts on the frame after the last ended, so turns are read to within
// a few frames.)
TEST_F(SalesTest, TheExplanationsPointersBobBackAndForthAtTheTweenScale) {
  setWeek(1);
  for (double scale : {1.0, 2.0}) {
    GlobalVars::TWEEN_SCALE = scale;
    const double t0 = clock.now;
    auto sales = board();
    auto down = sales->m_tutorialPopularityPointer;  // from (8, 9), bobs along y
    auto side = sales->m_tutorialSalesPointer;       // from (w - 8, 9), bobs along x
    const double sideX = sales_support::CALLOUT_W - 8;
    // The turning points over three swings: when and where the pointer turned.
    std::vector<std::pair<double, double>> turns;
    double before = down->get_pos()->y, direction = -1;
    for (double t = t0; t < t0 + 1.3 * scale;) {
      t += 1.0 / 60;
      runTo(t);
      const double y = down->get_pos()->y;
      EXPECT_EQ(down->get_pos()->x, 8) << scale;
      EXPECT_EQ(side->get_pos()->y, 9) << scale;
      EXPECT_NEAR(side->get_pos()->x - sideX, y - 9, 1e-9) << scale;  // in step, sideways
      if ((y - before) * direction < 0) {
        turns.push_back({t - t0, before});
        direction = -direction;
      }
      before = y;
    }
    ASSERT_EQ(turns.size(), 3u) << scale;
    const double at[] = {0.4, 0.8, 1.2}, to[] = {2, 9, 2};
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(turns[i].first, at[i] * scale, 4.0 / 60) << scale << " turn " << i;
      EXPECT_NEAR(turns[i].second, to[i], 0.1) << scale << " turn " << i;
    }
    widgets_support::TweenClock::stop();
  }
}

// Starting the board a second time, while it runs or after it has left, changes nothing: no
// row is animated again, no step is queued twice and the desk is called back once.
TEST_F(SalesTest, ASecondStartIsIgnoredWhileTheBoardRunsAndAfterItLeft) {
  auto sales = board();
  const auto& rows = sales->m_salesDistricts;
  int secondCompletions = 0;
  auto second = [&] { ++secondCompletions; };
  sales->tween(counted());
  sales->tween(second);
  runTo(2.25);
  EXPECT_DOUBLE_EQ(rows[0]->get_soldValue(), 0.25);
  sales->tween(second);  // mid-way: the board neither drops back nor restarts its rows
  runTo(2.3);
  EXPECT_EQ(sales->m_bg->get_pos()->y, 540);
  EXPECT_DOUBLE_EQ(rows[0]->get_soldValue(), 0.25);
  EXPECT_TRUE(rows[0]->m_soldFlag->visible);
  runTo(7.1);
  EXPECT_EQ(actions->get_size(), 1);
  runTo(12);
  EXPECT_EQ(actions->get_size(), 1);
  actions->triggerNextAction();
  runTo(13.1);
  EXPECT_EQ(completions, 1);
  sales->tween(second);  // after it left
  runTo(22);
  EXPECT_EQ(sales->m_bg->get_pos()->y, 540 + 2 * sales_support::BG_H);
  EXPECT_EQ(actions->get_size(), 0);
  EXPECT_EQ(rows[0]->get_soldValue(), 0.25);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(secondCompletions, 0);
}

// A board still waiting for its click when the desk lets go of it (the player left for the
// menu) goes with its steps: the steps never hold the board.
TEST_F(SalesTest, ABoardLeftWaitingIsFreedAndItsStepThenDoesNothing) {
  for (int week : {3, 1}) {
    setWeek(week);
    actions = std::make_shared<action::ActionList>();
    completions = 0;
    auto sales = board();
    std::weak_ptr<Sales> weak = sales;
    sales->tween(counted());
    runTo(clock.now + 7.5);
    ASSERT_GT(actions->get_size(), 0) << week;
    sales = nullptr;
    widgets_support::TweenClock::stop();  // the bobbing pointers of week 1 hold their sprites
    EXPECT_TRUE(weak.expired()) << week;
    actions->triggerNextAction();
    runTo(clock.now + 1.1);
    EXPECT_EQ(completions, 0) << week;
  }
}

// The shares come from the week's sums; a district sent (or sold) more papers than it has
// people still draws its bars within its row, and a missing sale is an empty bar.
TEST_F(SalesTest, SharesBeyondTheDistrictStayWithinTheRow) {
  struct Case {
    double distributed, sold;
    double distributedWidth, soldWidth;
  };
  const Case cases[] = {{0.5, 0.25, 100, 50}, {1.6, 1.3, 200, 200}, {1.0, 1.0, 200, 200},
                        {-0.1, 0, 0, 0}};
  auto week = Profile::GetWeeklyData();
  double* distributed[] = {&week->distributedNorth, &week->distributedWest,
                           &week->distributedEast, &week->distributedSouth};
  double* sold[] = {&week->soldNorth, &week->soldWest, &week->soldEast, &week->soldSouth};
  for (int i = 0; i < 4; ++i) {
    *distributed[i] = cases[i].distributed;
    *sold[i] = cases[i].sold;
  }
  auto sales = board();
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(sales->m_salesDistricts[i]->m_distributed->size->x, cases[i].distributedWidth) << i;
  sales->tween(counted());
  runTo(7.1);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(sales->m_salesDistricts[i]->m_sold->size->x, cases[i].soldWidth) << i;
}

TEST_F(SalesTest, AMissingBoardFrameIsNamed) {
  sales_support::installDeskAtlas(false);
  try {
    board();
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("\"sales_bg\""), std::string::npos) << e.what();
  }
}

}  // namespace
