// One district's popularity and opinion bars: how they are laid out under the district, the
// gain and loss animations with their change texts, show and hide, and the instant setters.
#include "UITestSupport.h"
#include "WidgetsSupport.h"
#include "engine/tween/Actuate.h"
#include "engine/tween/actuators/SimpleActuator.h"
#include "game/distribution/DistrictOpinionBars.h"
#include "renderer/math/Rectangle.h"
#include "renderer/spatial/Transform.h"

using calvane::Vector;
using widgets_support::drawn;
using components::distribution::DistrictOpinion;

namespace {

class DistrictOpinionTest : public UITest {
 public:
  double now = 0;
  int completions = 0;
  vesk::SpritePtr district;
  std::shared_ptr<DistrictOpinion> bars;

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

  void SetUp() override {
    UITest::SetUp();
    rt::Clock::set_override([this] { return now; });
    vesk::tween::Actuate::reset();
    vesk::tween::actuators::SimpleActuator::reset_statics();
    district = widgets_support::sprite("district_north", 200, 50);
    district->set_depth(20);
    bars = std::make_shared<DistrictOpinion>("north", skin(), skin(), skin(), skin(), skin(),
                                             skin(), district);
    district->add(bars);
  }
  void TearDown() override {
    vesk::tween::Actuate::reset();
    vesk::tween::actuators::SimpleActuator::reset_statics();
    UITest::TearDown();
  }
  void at(double t) {
    now = t;
    vesk::tween::actuators::SimpleActuator::on_internal_update(1.0 / 60);
  }
  DistrictOpinion::Done counted() {
    return [this] { ++completions; };
  }
};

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

TEST_F(DistrictOpinionTest, AnUnchangedValueAnimatesNothingButStillShowsAndAnswers) {
  bars->setReputationInstantFill(0.3);
  bars->setReputationTweenFill(0.3, 0, 1.0, counted());
  EXPECT_EQ(completions, 1);  // nothing to wait for
  EXPECT_FALSE(drawn(bars->m_popBarGain));
  EXPECT_FALSE(drawn(bars->m_popBarLose));
  EXPECT_EQ(bars->m_deltaPopText->get_text(), "0");
  EXPECT_DOUBLE_EQ(bars->m_deltaPopText->get_pos()->x, 71 + 87 * 0.3);
}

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
