// The sales board at the start of a desk week: where it starts and leaves to, the rows animated
// in turn from last week's standing to this week's, the click steps it queues (with the
// explanation in week 1), the order against the desk's older steps, and the faults it guards
// against: a second start, and shares larger than a district.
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
