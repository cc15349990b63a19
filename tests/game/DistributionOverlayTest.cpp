// The distribution overlay on the headless core: built from the desk's own button, the two
// views and their buttons, the not-full prompt answered by a real click, the share rule, the
// district hover on the orientation bars, the end of the turn and the first-week hints.
#include <gtest/gtest.h>

#include "engine/core/States.h"
#include "engine/core/Events.h"
#include "engine/visuals/Text.h"
#include "game/distribution/ArticleTray.h"
#include "game/distribution/DistributionOverlay.h"
#include "game/distribution/DistrictDistribution.h"
#include "game/distribution/PaperOrientation.h"
#include "game/layout/LayoutNotFullPrompt.h"
#include "game/layout/LayoutPaper.h"
#include "game/screens/HandOver.h"
#include "game/ui/FillBar.h"
#include "game/ui/SpriteButton.h"
#include "game/utility/BoundsReport.h"
#include "game/utility/Resolution.h"
#include "renderer/math/Color.h"
#include "tests/game/DistributionFlowSupport.h"

namespace {

using components::distribution::DistributionOverlay;
using Overlay = std::shared_ptr<DistributionOverlay>;

// Stands in for the loading screen: keeps the hand-overs it is given.
class HandOvers : public vesk::State {
 public:
  // The name lets the overlay's end of turn enter this state, which records each hand-over payload
  // in `seen`.
  HandOvers() : vesk::State(rt::Record::make({{"name", "LoadingState"}})) {}
  std::vector<std::shared_ptr<screenstates::HandOver>> seen;
  void onenter(const rt::Value& payload) override {
    // Each payload is kept as a HandOver so tests can read to_load and show_load.
    seen.push_back(payload.object_as<screenstates::HandOver>());
  }
};

class DistributionOverlayTest : public flow_test::FlowTest {
 public:
  std::shared_ptr<vesk::States> machine;
  std::shared_ptr<HandOvers> loading;

  void SetUp() override {
    FlowTest::SetUp();
    machine = std::make_shared<vesk::States>();
    loading = std::make_shared<HandOvers>();
    machine->add(loading);
  }
  void TearDown() override {
    machine->destroy();
    FlowTest::TearDown();
  }

  // start() runs after the overlay exists, so the input dispatcher it starts includes the
  // overlay's buttons.
  Overlay build() {
    auto overlay = std::make_shared<DistributionOverlay>(200, machine);
    start();
    return overlay;
  }
  static std::shared_ptr<components::LayoutPaper> paperOf(const Overlay& o) {
    // Finds the paper by LayoutPaper::NAME. The cast gives null if that child is of another type.
    return std::dynamic_pointer_cast<components::LayoutPaper>(
        o->m_layoutPaperPickedUp->get(components::LayoutPaper::NAME));
  }
  // Lays the articles on the pages in order, as drops do.
  static void lay(const Overlay& o, std::initializer_list<int> articles) {
    auto paper = paperOf(o);
    for (int article : articles) {
      // Fills the current page and then turns to the next one, so {0, 1} puts article 0 on page 0
      // and article 1 on page 1.
      paper->fillCurrentPage(article);
      paper->nextPage();
    }
  }
  // The centre of an entity's window rectangle.
  static calvane::Vector centreOf(const std::shared_ptr<vesk::Entity>& e) {
    auto b = utility::BoundsReport::of(e);
    EXPECT_TRUE(b.has_value()) << e->name;
    // When there are no bounds, the expectation above fails and a zero vector is returned so the
    // test can go on.
    return b ? calvane::Vector(b->x + b->w / 2, b->y + b->h / 2) : calvane::Vector();
  }
  // Clicks inside the right end of the entity (buttons may stand partly off the left edge).
  void clickOn(const std::shared_ptr<vesk::Entity>& e) {
    auto b = utility::BoundsReport::of(e);
    ASSERT_TRUE(b.has_value()) << e->name;
    // The click lands at 90% of the width from the left and at half the height.
    clickAt(b->x + b->w * 0.9, b->y + b->h / 2);
  }
  static double x(const std::shared_ptr<vesk::Entity>& e) { return e->get_pos()->x; }
};

TEST_F(DistributionOverlayTest, BuiltFromTheDesksOwnButtonWhoseSceneItEmpties) {
  giveArticle(0, 0);
  auto print = vesk::Entity::create<ui::SpriteButton>(rt::Record::make(
      {{"name", "send_to_print"}, {"size", calvane::Vector::create(40, 20)},
       {"pos", calvane::Vector::create(100, 100)}}));
  Overlay overlay;
  // The overlay is built inside the button's up handler, and the handler fills `overlay` by
  // reference.
  print->set_onUp([&](const std::shared_ptr<ui::SpriteButton>&) {
    overlay = std::make_shared<DistributionOverlay>(200, machine);
  });
  start();
  clickOn(print);
  ASSERT_TRUE(overlay);
  // Building the overlay destroys the desk's button that created it.
  EXPECT_TRUE(print->destroyed);
  start();
  // The overlay's own buttons take the pointer from the new dispatcher.
  lay(overlay, {0});
  clickOn(overlay->m_distributionBtn);
  run(0.3);
  EXPECT_FALSE(overlay->m_distributionBtn->get_active());
  EXPECT_TRUE(overlay->m_layoutBtn->get_active());
}

TEST_F(DistributionOverlayTest, OpensOnTheLayoutViewAndSwitchesBothWays) {
  giveArticle(0, 0);
  giveArticle(2, 1);
  auto o = build();
  // Two given articles give two paper pages and two tray pages.
  EXPECT_EQ(o->m_numArticles, 2);
  EXPECT_EQ(paperOf(o)->get_paper()->pages.size(), 2u);
  EXPECT_EQ(o->m_articleTray->m_layoutPages.size(), 2u);
  // 100% across the screen is its right edge, so the district panels start out of view.
  const double out = utility::Resolution::PercentageToPos(100, 0)->x;
  for (const auto& panel : o->m_districts) EXPECT_DOUBLE_EQ(x(panel), out);
  EXPECT_TRUE(o->m_distributionBtn->get_active());
  EXPECT_GT(x(o->m_layoutBtn), utility::Resolution::PercentageToPos(100, 0)->x);
  // The fade starts clear; at ratio 1 it is twice the window on each side.
  EXPECT_EQ(o->m_fadeSprite->color->a, 0);
  EXPECT_DOUBLE_EQ(o->m_fadeSprite->size->x, 960);
  EXPECT_DOUBLE_EQ(o->m_fadeSprite->size->y, 540);

  lay(o, {0, 1});
  o->showDistribution();
  run(0.3);
  const double in = utility::Resolution::PercentageToPos(34, 0)->x;
  // At 34% across, the district panels are in view after the 0.3-second switch.
  for (const auto& panel : o->m_districts) EXPECT_DOUBLE_EQ(x(panel), in);
  EXPECT_DOUBLE_EQ(x(o->m_layoutPaperPickedUp), o->m_layoutPaperPickedUpOutPosition->x);
  EXPECT_DOUBLE_EQ(x(o->m_distributionBtn), o->m_distributionBtnOutPosition->x);
  EXPECT_FALSE(o->m_distributionBtn->get_active());
  EXPECT_TRUE(o->m_layoutBtn->get_active());
  EXPECT_DOUBLE_EQ(o->m_districtsMap->get_pos()->y, o->m_districtsMapInPosition->y);

  // Switching back takes longer, so the test waits 0.5 seconds here against 0.3 when switching to
  // distribution.
  o->showLayout();
  run(0.5);
  for (const auto& panel : o->m_districts) EXPECT_DOUBLE_EQ(x(panel), out);
  EXPECT_DOUBLE_EQ(x(o->m_layoutPaperPickedUp), o->m_layoutPaperPickedUpInPosition->x);
  EXPECT_TRUE(o->m_distributionBtn->get_active());
  EXPECT_FALSE(o->m_layoutBtn->get_active());
  EXPECT_DOUBLE_EQ(x(o->m_articleTray), o->m_articleTray->m_trayClosedPosition->x);
}

TEST_F(DistributionOverlayTest, ANotFullPaperAsksFirstAndYesSwitchesAnyway) {
  giveArticle(0, 0);
  giveArticle(1, 1);
  auto o = build();
  // Only one of the two pages is filled, so the paper is not full and the button opens the prompt.
  lay(o, {0});
  clickOn(o->m_distributionBtn);
  EXPECT_TRUE(o->m_layoutNotFullPrompt->visible);
  EXPECT_TRUE(o->m_distributionBtn->get_active());  // still the layout view
  // Restarted so the prompt's yes button, which became visible after the overlay's start, receives
  // the click.
  start();
  clickOn(o->m_layoutNotFullPrompt->m_yesBtn);
  EXPECT_FALSE(o->m_layoutNotFullPrompt->visible);
  run(0.3);
  EXPECT_FALSE(o->m_distributionBtn->get_active());
  EXPECT_DOUBLE_EQ(x(o->m_districts[0]), utility::Resolution::PercentageToPos(34, 0)->x);
}

TEST_F(DistributionOverlayTest, TheMovedSliderKeepsItsShareAndTheOthersGiveWay) {
  giveArticle(0, 0);
  auto o = build();
  // The starting shares sum to 0.8. Moving district 3 to 1.0 would make the total 1.8, so the
  // other districts must give way.
  const double start[] = {0.3, 0.3, 0.2, 0};
  for (size_t i = 0; i < 4; ++i) o->m_districts[i]->set_distributionValue(start[i]);
  o->m_districts[3]->set_distributionValue(1.0);
  // Clears the sounds recorded so far, so only the slider's sound is seen after the change.
  takePlayed();
  o->onSliderChange(o->m_districts[3]->get_slider());
  EXPECT_EQ(takePlayed(), std::vector<std::string>{"slide"});
  auto shares = o->shares();
  EXPECT_DOUBLE_EQ(shares[3], 1.0);
  EXPECT_LE(shares[0] + shares[1] + shares[2] + shares[3], 1.0);
  // Every cap bar shows what the others hold.
  EXPECT_NEAR(o->m_districts[0]->get_cap()->get_fillPercentage(), 1.0, 1e-9);
  EXPECT_NEAR(o->m_districts[3]->get_cap()->get_fillPercentage(), 0.0, 1e-9);
}

TEST_F(DistributionOverlayTest, HoveringADistrictDarkensTheBarsOfItsArticleTypes) {
  giveArticle(0, 0);
  auto o = build();
  o->showDistribution();
  run(0.3);
  // Builds one character per orientation bar: "D" when its red is below 0.5 (darkened), "-"
  // otherwise.
  auto bars = [&] {
    std::string s;
    for (const auto& bar : o->m_paperOrientation->m_orientationBars)
      s += bar->get_color()->r < 0.5 ? "D" : "-";
    return s;
  };
  // Sends a mouse move at the centre of the district's panel straight to the overlay.
  auto over = [&](int district) {
    auto p = o->m_districts[static_cast<size_t>(district)];
    auto c = centreOf(p);
    auto event = std::make_shared<vesk::MouseEvent>();
    event->pos = calvane::Vector::create(c.x, c.y);
    o->onmousemove(rt::Value(event));
  };
  over(0);
  EXPECT_EQ(o->m_lastEnteredDistrict, 0);
  EXPECT_EQ(bars(), "-DD-");
  over(3);
  EXPECT_EQ(bars(), "D--D");
  auto away = std::make_shared<vesk::MouseEvent>();
  // (1, 1) lies outside every district panel, so no district is entered and every bar is light
  // again.
  away->pos = calvane::Vector::create(1, 1);
  o->onmousemove(rt::Value(away));
  EXPECT_EQ(o->m_lastEnteredDistrict, -1);
  EXPECT_EQ(bars(), "----");
}

TEST_F(DistributionOverlayTest, SendToStoresEndsTheTurnOnlyWithSomethingToSell) {
  week(1);
  giveArticle(0, 0);
  auto o = build();
  // Nothing distributed: nothing happens.
  o->tryEndTurn();
  EXPECT_FALSE(o->endingTurn());
  // Distributed, but no page filled: nothing happens either.
  o->m_districts[2]->set_distributionValue(0.5);
  o->tryEndTurn();
  EXPECT_FALSE(o->endingTurn());

  lay(o, {0});
  takePlayed();
  // Ending the turn changes the paper token count, so the count shows whether the turn's sums were
  // computed.
  const int stock = Profile::GetPaperTokenCount();
  o->tryEndTurn();
  EXPECT_TRUE(o->endingTurn());
  EXPECT_NE(Profile::GetPaperTokenCount(), stock);
  EXPECT_EQ(takePlayed(), std::vector<std::string>{"envelope_sound"});
  // A second press during the fade computes nothing again.
  const int after = Profile::GetPaperTokenCount();
  o->tryEndTurn();
  EXPECT_EQ(Profile::GetPaperTokenCount(), after);
  EXPECT_TRUE(loading->seen.empty());
  // The hand-over reaches the loading state only after the fade, which here takes 2.1 seconds of
  // run time.
  run(2.1);
  ASSERT_EQ(loading->seen.size(), 1u);
  EXPECT_EQ(loading->seen[0]->to_load, "CoffeeState");
  EXPECT_EQ(loading->seen[0]->show_load, std::optional<bool>(false));
}

TEST_F(DistributionOverlayTest, TheFirstWeekHintsFollowThePlayersSteps) {
  giveArticle(0, 0);
  giveArticle(1, 1);
  auto o = build();
  // A missing hint counts as hidden; after the first week the hints are never created.
  auto shown = [](const DistributionOverlay::SpritePtr& s) { return s && s->visible; };
  EXPECT_TRUE(shown(o->m_tutorialSlider));
  EXPECT_FALSE(shown(o->m_putArticleTutorial));

  // Turning the page before any drag changes nothing; nor does turning back first.
  o->onPressedNext({});
  o->onPressedPrevious({});
  EXPECT_FALSE(shown(o->m_tutorialTurnPageBack));
  EXPECT_FALSE(shown(o->m_tutorialDistributionBtn));

  o->onDragLayoutPage({});
  EXPECT_TRUE(shown(o->m_putArticleTutorial));
  paperOf(o)->fillCurrentPage(0);  // the layout changes: turn the page
  // Recomputing the orientation after the page changed moves the hint from placing an article to
  // turning the page.
  o->calculatePaperOrientation();
  EXPECT_FALSE(shown(o->m_putArticleTutorial));
  EXPECT_TRUE(shown(o->m_tutorialTurnPage));
  EXPECT_TRUE(shown(o->m_tutorialTurnPagePointer));

  o->onPressedNext({});
  EXPECT_FALSE(shown(o->m_tutorialTurnPage));
  EXPECT_TRUE(shown(o->m_tutorialTurnPageBack));
  // The turn-forward step is done, so pressing next again leaves the hints as they are.
  o->onPressedNext({});  // the step is done: nothing new
  o->onPressedPrevious({});
  EXPECT_FALSE(shown(o->m_tutorialTurnPageBack));
  EXPECT_TRUE(shown(o->m_tutorialDistributionBtn));

  o->showDistribution();
  EXPECT_FALSE(shown(o->m_tutorialDistributionBtn));
  // Entering a district before any slider change shows nothing.
  o->onEnterDistrictSprite({});
  EXPECT_FALSE(shown(o->m_tutorialPaperOrientation));

  o->m_districts[0]->set_distributionValue(0.2);
  o->onSliderChange(o->m_districts[0]->get_slider());
  EXPECT_FALSE(shown(o->m_tutorialSlider));
  EXPECT_FALSE(shown(o->m_tutorialPointer));
  EXPECT_TRUE(shown(o->m_tutorialDistrictHover));
  // The district-hover hint is shown once; a second slider change does not take it away.
  o->onSliderChange(o->m_districts[0]->get_slider());
  EXPECT_TRUE(shown(o->m_tutorialDistrictHover));  // shown once, left alone after

  o->onEnterDistrictSprite({});
  EXPECT_FALSE(shown(o->m_tutorialDistrictHover));
  EXPECT_TRUE(shown(o->m_tutorialPaperOrientation));
  // A left mouse press closes the orientation hint together with its pointer.
  o->onLeftMousePressed();
  EXPECT_FALSE(shown(o->m_tutorialPaperOrientation));
  EXPECT_FALSE(shown(o->m_tutorialPaperOrientationPointer));
}

TEST_F(DistributionOverlayTest, NoHintsAfterTheFirstWeek) {
  week(1);
  giveArticle(0, 0);
  auto o = build();
  // After the first week no hint sprite exists at all.
  for (const auto& hint : {o->m_tutorialPointer, o->m_tutorialSlider, o->m_putArticleTutorial,
                           o->m_tutorialTurnPage, o->m_tutorialDistrictHover,
                           o->m_tutorialDistributionBtn, o->m_tutorialPaperOrientation})
    EXPECT_FALSE(hint);
  // The handlers below must cope with missing hints, and the shown-flag stays false.
  o->onDragLayoutPage({});
  EXPECT_FALSE(o->m_hasShownPutArticleTutorial);
  o->onPressedNext({});
  o->onPressedPrevious({});
  o->onEnterDistrictSprite({});
  o->onLeftMousePressed();
}

}  // namespace
