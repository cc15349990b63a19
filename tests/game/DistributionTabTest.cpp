// The printing room's side tab: the sheet, the four district rows with their bars and the
// stock below, where the bars open, the week's change animation with its whole-point texts,
// and hiding and showing with the row highlight.
#include <string>

#include "DistributionTestSupport.h"
#include "WidgetsSupport.h"
#include "game/components/Lookup.h"
#include "game/distribution/DistributionTab.h"
#include "game/distribution/DistrictOpinionBars.h"
#include "game/distribution/PapersInStock.h"
#include "game/model/Profile.h"
#include "game/ui/SpriteButton.h"
#include "game/utility/GameEvents.h"
#include "renderer/spatial/Transform.h"

using components::distribution::DistributionTab;
using components::distribution::DistrictOpinion;
using widgets_support::drawn;

namespace {

// Used both as the width of the fake sheet frames and as the tab's expected width, so the stock
// sits at half of it, x 75.
constexpr double SHEET_W = 150;

class DistributionTabTest : public DistributionTest {
 public:
  widgets_support::TweenClock clock;
  std::shared_ptr<vesk::Entity> owner;

  void SetUp() override {
    DistributionTest::SetUp();
    clock.start();
    // The model is reset on both sides of each test, so that the popularity and opinion set below
    // and any weekly record do not leak between tests.
    resetModel();
    distribution_support::fakePack("print", {{"papers_10000", 20, 6},
                                             {"papers_1000", 16, 5},
                                             {"papers_100", 12, 4},
                                             {"district_opinion_bg", SHEET_W, 260},
                                             {"district_opinion_stats", SHEET_W, 260},
                                             {"district_opinion_hover", 140, 40}});
    for (const char* bar : {"bar_small_gained", "bar_small_lost"})
      distribution_support::fakePack(bar, {{"start", 2, 8}, {"mid", 4, 8}, {"end", 2, 8}});
    // Popularity 0.1, 0.2, 0.3 and 0.4 with opinion 0.6 everywhere: these are the fills expected
    // when the bars open from the profile.
    for (int i = 0; i < 4; ++i) {
      Profile::SetDistrictPopularity(i, 0.1 * (i + 1));
      Profile::SetDistrictOpinion(i, 0.6);
    }
  }
  void TearDown() override {
    widgets_support::TweenClock::stop();
    resetModel();
    DistributionTest::TearDown();
  }

  // The owner is kept as a member so that tests can fire "show" and "hide" on it. The scale is
  // applied to the owner, not to the tab.
  std::shared_ptr<DistributionTab> tab(bool setToWeeklyData, double scale = 1) {
    owner = vesk::Entity::create(rt::Record::make(
        {{"name", "distribution_tab"}, {"scale", calvane::Vector::create(scale, scale)}}));
    auto made = std::make_shared<DistributionTab>(setToWeeklyData);
    owner->add(made);
    return made;
  }
  static std::shared_ptr<ui::SpriteButton> row(const std::string& district) {
    return std::dynamic_pointer_cast<ui::SpriteButton>(
        components::sceneEntity("district_opinion_hover_" + district));
  }
  // The bars are a DistrictOpinion component named per district, held on that district's row
  // entity.
  static std::shared_ptr<DistrictOpinion> bars(const std::string& district) {
    return components::sceneComponent<DistrictOpinion>("district_opinion_hover_" + district,
                                                       "district_opinion_" + district);
  }
  static void record(std::vector<double> pop, std::vector<double> op) {
    Profile::SetWeeklyData(Profile::createWeeklyData(std::move(pop), std::move(op)));
  }
};

TEST_F(DistributionTabTest, TheSheetHoldsFourTransparentRowsWithHiddenBarsAndTheStockBelow) {
  // The owner is scaled by 2, yet the width and the positions below stay in unscaled sheet units.
  auto t = tab(false, 2);
  EXPECT_EQ(t->width, SHEET_W);
  // Children come in a fixed order: background, overlay, then one row per district in DISTRICTS
  // order.
  ASSERT_EQ(t->m_children.size(), 6u);
  EXPECT_EQ(t->m_children[0], t->m_bg);
  EXPECT_EQ(t->m_children[1], t->m_overlay);
  EXPECT_EQ(t->m_bg->depth, 53);
  EXPECT_EQ(t->m_overlay->depth, 55);
  for (int i = 0; i < 4; ++i) {
    const std::string district = DistributionTab::DISTRICTS[i];
    auto button = row(district);
    ASSERT_NE(button, nullptr) << district;
    EXPECT_EQ(t->m_children[static_cast<size_t>(2 + i)], button) << district;
    EXPECT_EQ(button->get_pos()->x, 1) << district;
    // Rows step down by 43 from 14, at y 14, 57, 100 and 143.
    EXPECT_EQ(button->get_pos()->y, 14 + 43 * i) << district;
    EXPECT_EQ(button->depth, 54) << district;
    EXPECT_EQ(button->transform->get_parent(), owner->transform) << district;
    // Rows start fully transparent and only light up under the pointer.
    EXPECT_EQ(button->color->a, 0) << district;
    ASSERT_NE(bars(district), nullptr) << district;
    EXPECT_FALSE(drawn(bars(district)->m_popBar)) << district;
  }
  // In the owner's own units, whatever its scale.
  EXPECT_EQ(t->m_tokenEntity->name, "district_amount_distribution");
  // The stock is centered horizontally on the sheet at y 236.
  EXPECT_EQ(t->m_tokenEntity->get_pos()->x, SHEET_W / 2);
  EXPECT_EQ(t->m_tokenEntity->get_pos()->y, 236);
  EXPECT_EQ(t->m_tokenEntity->transform->get_parent(), owner->transform);
  auto stock = std::dynamic_pointer_cast<components::distribution::PapersInStock>(
      t->m_tokenEntity->get(components::distribution::PapersInStock::NAME));
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(stock->m_depth, 54);
}

TEST_F(DistributionTabTest, TheBarsOpenAtTheProfileOrAtTheWeeksRecord) {
  // The record holds only two districts, so the third and fourth districts are expected to read 0.
  record({0.3, 0.2}, {0.9, 0.8});  // a short record: the missing districts read 0
  struct Case {
    bool fromRecord;
    double pop[4], op[4];
  };
  for (Case c : {Case{false, {0.1, 0.2, 0.3, 0.4}, {0.6, 0.6, 0.6, 0.6}},
                 Case{true, {0.3, 0.2, 0, 0}, {0.9, 0.8, 0, 0}}}) {
    // The scene is emptied between cases so that name lookups find this case's rows, not the
    // previous tab's.
    scene->empty();
    tab(c.fromRecord);
    for (int i = 0; i < 4; ++i) {
      auto b = bars(DistributionTab::DISTRICTS[i]);
      EXPECT_NEAR(b->m_popBar->get_fillPercentage(), c.pop[i], 1e-9) << c.fromRecord << i;
      EXPECT_NEAR(b->m_opBar->get_fillPercentage(), c.op[i], 1e-9) << c.fromRecord << i;
    }
  }
}

TEST_F(DistributionTabTest, HideThenShowBringsRowsBackTransparentUntilThePointerEnters) {
  auto t = tab(false);
  // Showing then hiding must leave rows, stock and bars all switched off.
  owner->events->fire("show");
  owner->events->fire("hide");
  auto north = row("north");
  EXPECT_FALSE(north->visible);
  EXPECT_FALSE(north->active);
  EXPECT_FALSE(t->m_tokenEntity->active);
  EXPECT_FALSE(drawn(bars("north")->m_popBar));
  owner->events->fire("show");
  for (const auto& child : t->m_children) {
    EXPECT_TRUE(child->active) << child->name;
    EXPECT_TRUE(std::dynamic_pointer_cast<vesk::Sprite>(child)->visible) << child->name;
  }
  EXPECT_TRUE(t->m_tokenEntity->active);
  EXPECT_TRUE(drawn(bars("north")->m_popBar));
  EXPECT_EQ(north->color->a, 0);
  // Entering lights only that row (alpha 1) while the others stay at 0, and exiting returns it to
  // 0.
  north->onEventEnter({});
  EXPECT_EQ(north->color->a, 1);
  EXPECT_EQ(row("west")->color->a, 0);
  north->onEventExit({});
  EXPECT_EQ(north->color->a, 0);
}

}  // namespace
