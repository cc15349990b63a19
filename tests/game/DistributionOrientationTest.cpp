// The paper-orientation panel: four empty bars at their places, fills that tween to new values
// (a value above 1 draws a full bar), the panel's up and down places, and bar darkening.
#include "DistributionTestSupport.h"
#include "engine/tween/Actuate.h"
#include "engine/tween/actuators/SimpleActuator.h"
#include "game/distribution/PaperOrientation.h"

using components::distribution::PaperOrientation;

namespace {

class OrientationTest : public DistributionTest {
 public:
  // The time the overridden clock reports; only at() changes it, so each test sets exactly when
  // tweens are sampled.
  double now = 0;
  std::shared_ptr<PaperOrientation> panel;
  void SetUp() override {
    DistributionTest::SetUp();
    // rt::Clock reads `now` through this override, so tween progress follows what at() sets rather
    // than real time.
    rt::Clock::set_override([this] { return now; });
    // The bar pieces and the 160 x 110 "orientation" frame are what PaperOrientation::make reads;
    // the frame's height of 110 is the origin y checked in the first test.
    distribution_support::fakePack("bar_article_type",
                                   {{"bar_start", 6, 2}, {"bar_mid", 6, 4}, {"bar_end", 6, 2}});
    distribution_support::fakePack("desk", {{"orientation", 160, 110}});
    // The panel is made at depth 230; its bars end one above it, at 231.
    panel = PaperOrientation::make(230);
  }
  void TearDown() override {
    // Tween state is static, so it is cleared here; otherwise tweens from one test would keep
    // running in the next.
    vesk::tween::Actuate::reset();
    vesk::tween::actuators::SimpleActuator::reset_statics();
    DistributionTest::TearDown();
  }
  // Sets the clock to t, then advances the tweens by one 1/60 frame, so each call samples the
  // tweens at exactly t.
  void at(double t) {
    now = t;
    vesk::tween::actuators::SimpleActuator::on_internal_update(1.0 / 60);
  }
  double fill(size_t i) const { return panel->m_orientationBars[i]->get_fillPercentage(); }
};

TEST_F(OrientationTest, ANewPanelHasFourEmptyBarsAtTheirPlaces) {
  EXPECT_EQ(panel->name.rfind("paper_orientation", 0), 0u);
  // 270 * 0.475 = 128.25, and removing its fraction gives the expected y of 128.
  EXPECT_DOUBLE_EQ(panel->get_pos()->y, 270 * 0.475 - std::fmod(270 * 0.475, 1.0));
  EXPECT_DOUBLE_EQ(panel->get_origin()->y, 110);
  const double xs[] = {20, 54, 94, 128};
  for (size_t i = 0; i < 4; ++i) {
    const auto& bar = panel->m_orientationBars[i]->m_verticalBar;
    EXPECT_DOUBLE_EQ(bar->get_position()->x, xs[i]);
    EXPECT_DOUBLE_EQ(bar->get_position()->y, 98);
    EXPECT_EQ(bar->transform->get_parent(), panel->transform);
    EXPECT_DOUBLE_EQ(fill(i), 0);
    EXPECT_DOUBLE_EQ(bar->get_depth(), 231);
  }
}

// moveDown starts at t = 0 and is partway down by 0.1. updateFillbars then brings the panel back
// up within the next frame. The fills tween from 0, so bar 0 is between 0 and 0.5 at 0.3 and has
// reached every target by 0.6.
TEST_F(OrientationTest, NewFillsTweenOverFourTenthsAndBringThePanelUpAtOnce) {
  const double up = panel->get_pos()->y;
  panel->moveDown();
  at(0.1);
  EXPECT_GT(panel->get_pos()->y, up);
  panel->updateFillbars(0.5, 0, 1.2, 0.25);
  at(0.11);
  EXPECT_DOUBLE_EQ(panel->get_pos()->y, up);
  at(0.3);
  EXPECT_GT(fill(0), 0);
  EXPECT_LT(fill(0), 0.5);
  at(0.6);
  // The stored fill keeps 1.2 even though, as checked below, the drawn height stops at BAR_HEIGHT.
  const double want[] = {0.5, 0, 1.2, 0.25};
  for (size_t i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(fill(i), want[i]);
  // Above 1 the bar is drawn full, no higher.
  const auto& full = panel->m_orientationBars[2]->m_verticalBar;
  EXPECT_DOUBLE_EQ(full->get_currentHeight(), PaperOrientation::BAR_HEIGHT);
  EXPECT_DOUBLE_EQ(panel->get_pos()->y, up);
}

TEST_F(OrientationTest, DownThenUpChangesOnlyY) {
  const double x = panel->get_pos()->x, up = panel->get_pos()->y;
  panel->moveDown();
  at(1);
  // int(270 * 0.975) = int(263.25) = 263.
  EXPECT_DOUBLE_EQ(panel->get_pos()->y, int(270 * 0.975));
  panel->moveUp();
  at(2);
  EXPECT_DOUBLE_EQ(panel->get_pos()->y, up);
  EXPECT_DOUBLE_EQ(panel->get_pos()->x, x);
}

TEST_F(OrientationTest, DarkeningOneBarLeavesTheOthersAndHideShowKeepsFills) {
  // Bar 1 is filled before hide and show so the end of the test can check that the fill survives
  // both.
  panel->m_orientationBars[1]->set_fillPercentage(0.7);
  panel->startSelectedTween(2);
  panel->startSelectedTween(0);
  // A red of 0.3 marks a darkened bar. Bar 2 is still dark even after bar 0 was darkened too.
  EXPECT_DOUBLE_EQ(panel->m_orientationBars[2]->get_color()->r, 0.3);
  panel->stopSelectedTween(2);
  EXPECT_DOUBLE_EQ(panel->m_orientationBars[2]->get_color()->r, 1);
  EXPECT_DOUBLE_EQ(panel->m_orientationBars[0]->get_color()->r, 0.3);
  panel->startSelectedTween(7);  // no such bar: nothing happens
  panel->hide();
  EXPECT_FALSE(panel->visible);
  EXPECT_FALSE(panel->m_orientationBars[1]->m_verticalBar->m_barMid->visible);
  panel->show();
  EXPECT_TRUE(panel->m_orientationBars[1]->m_verticalBar->m_barMid->visible);
  EXPECT_DOUBLE_EQ(fill(1), 0.7);
}

}  // namespace
