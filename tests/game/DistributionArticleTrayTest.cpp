// The drawer of article miniatures: one miniature per journalist holding an article, hover
// opening and closing, sliding out for the distribution view, the first-week hint, and a
// second fill that leaves nothing of the first behind.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/components/ObjectIdentifier.h"
#include "game/distribution/ArticleTray.h"
#include "game/layout/LayoutPage.h"
#include "engine/core/Events.h"
#include "engine/visuals/Text.h"
#include "tests/game/DistributionFlowSupport.h"

namespace {

using components::distribution::ArticleTray;
using flow_test::TRAY_W;

class DistributionArticleTrayTest : public flow_test::FlowTest {
 public:
  // Over the strip of the closed tray, and far from the open tray.
  static constexpr double STRIP_X = 30, STRIP_Y = 200;
  static constexpr double AWAY_X = 450, AWAY_Y = 60;

  std::shared_ptr<ArticleTray> tray;
  std::vector<std::string> drags;

  std::shared_ptr<ArticleTray> makeTray() {
    tray = ArticleTray::make(200);
    tray->createArticles([this](const rt::Value&) { drags.push_back("drag"); });
    return tray;
  }
  void hoverAt(double x, double y) {
    pointerAt(x, y);
    tray->update(0.016);
  }
  bool inScene(const std::shared_ptr<vesk::Entity>& e) const {
    const auto& members = scene->_members;
    return std::find(members.begin(), members.end(), e) != members.end();
  }
};

TEST_F(DistributionArticleTrayTest, OneMiniaturePerJournalistHoldingAnArticleRightToLeft) {
  giveArticle(0, 1);
  giveArticle(2, 0);
  makeTray();
  ASSERT_EQ(tray->m_layoutPages.size(), 2u);
  struct Expect {
    const char* name;
    double x;
    int index;
    const char* tag;
  } expected[] = {{"article_small_1", TRAY_W - 95, 1, "name_tags/tag_anne"},
                  {"article_small_0", TRAY_W - 170, 0, "name_tags/tag_phil"}};
  for (size_t i = 0; i < 2; ++i) {
    const auto& mini = tray->m_layoutPages[i];
    EXPECT_EQ(mini->name, expected[i].name);
    EXPECT_DOUBLE_EQ(mini->get_pos()->x, expected[i].x);
    auto id = std::dynamic_pointer_cast<components::ObjectIdentifier>(mini->get("ObjectIdentifier"));
    ASSERT_TRUE(id);
    EXPECT_EQ(id->m_id, "layout_page");
    auto page = std::dynamic_pointer_cast<components::LayoutPage>(mini->get("LayoutPage"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->m_data->get("articleIndex").as_int(), expected[i].index);
    ASSERT_TRUE(page->m_tag);
    auto tagFrame = ParcelManager::findTexturePackerBundle("desk")->packData->frame(expected[i].tag);
    EXPECT_EQ(page->m_tag->size->x, tagFrame->size->x);
    EXPECT_EQ(page->m_tag->transform->parent.lock(), mini->transform);
  }
  tray->m_layoutPages[1]->events->fire("mouse.on_drag");
  EXPECT_EQ(drags, std::vector<std::string>{"drag"});
}

TEST_F(DistributionArticleTrayTest, NameTags) {
  struct Case {
    const char* name;
    const char* tag;
  } cases[] = {{"Anne", "tag_anne"}, {"Julie", "tag_julie"}, {"anne", "tag_"}, {"Zed", "tag_"}};
  for (const Case& c : cases) EXPECT_EQ(ArticleTray::nameTag(c.name), c.tag) << c.name;
}

TEST_F(DistributionArticleTrayTest, FillingAgainLeavesNoOrphans) {
  giveArticle(0, 0);
  giveArticle(1, 1);
  makeTray();
  tray->show();
  start();  // the miniatures set their headlines and bars
  std::vector<std::weak_ptr<vesk::Entity>> first;
  for (const auto& mini : tray->m_layoutPages) {
    auto page = std::dynamic_pointer_cast<components::LayoutPage>(mini->get("LayoutPage"));
    first.push_back(mini);
    first.push_back(page->m_tag);
    ASSERT_TRUE(page->m_headline);
    first.push_back(page->m_headline);
    for (const auto& bar : page->m_fakeTexts) first.push_back(bar);
  }
  ASSERT_GE(first.size(), 6u);
  tray->createArticles([](const rt::Value&) {});
  EXPECT_EQ(tray->m_layoutPages.size(), 2u);
  for (const auto& weak : first) {
    auto e = weak.lock();
    if (!e) continue;
    EXPECT_TRUE(e->destroyed) << e->name;
    EXPECT_FALSE(inScene(e)) << e->name;
  }
}

TEST_F(DistributionArticleTrayTest, HoverOpensAndClosesOnceEach) {
  week(1);
  makeTray();
  const double closed = tray->m_trayClosedPosition->x;
  EXPECT_DOUBLE_EQ(closed, (31 - TRAY_W) * 1);
  EXPECT_DOUBLE_EQ(tray->get_pos()->x, closed);
  EXPECT_TRUE(tray->m_layoutPages.empty());  // no article handed out: an empty tray still opens

  hoverAt(STRIP_X, STRIP_Y);
  hoverAt(STRIP_X + 5, STRIP_Y);
  EXPECT_TRUE(tray->m_isOpen);
  EXPECT_EQ(takePlayed(), std::vector<std::string>{"drawer_open"});
  run(0.5);
  EXPECT_DOUBLE_EQ(tray->get_pos()->x, 0);

  hoverAt(AWAY_X, AWAY_Y);
  hoverAt(AWAY_X, AWAY_Y + 5);
  EXPECT_FALSE(tray->m_isOpen);
  EXPECT_EQ(takePlayed(), std::vector<std::string>{"drawer_close"});
  run(0.5);
  EXPECT_DOUBLE_EQ(tray->get_pos()->x, closed);
}

TEST_F(DistributionArticleTrayTest, OutOfSightOrInactiveTheTrayIgnoresTheHover) {
  week(1);
  makeTray();
  tray->tweenOut();
  run(0.3);
  EXPECT_DOUBLE_EQ(tray->get_pos()->x, -TRAY_W);
  hoverAt(STRIP_X, STRIP_Y);
  EXPECT_FALSE(tray->m_isOpen);

  tray->tweenIn();
  utility::fire(tray, "inactivate");
  hoverAt(STRIP_X, STRIP_Y);
  EXPECT_FALSE(tray->m_isOpen);
  utility::fire(tray, "activate");
  hoverAt(STRIP_X, STRIP_Y);
  EXPECT_TRUE(tray->m_isOpen);
}

TEST_F(DistributionArticleTrayTest, TheFirstWeekHintBobsAndGoesWithTheTrayUntilItFirstOpens) {
  makeTray();
  ASSERT_TRUE(tray->m_tutorialArticles);
  ASSERT_TRUE(tray->m_tutorialPointer);
  const double start = tray->m_tutorialPointer->get_pos()->x;
  run(0.4);
  EXPECT_NEAR(tray->m_tutorialPointer->get_pos()->x, start - 7, 1e-6);
  // On its way back (the turn takes a frame of the simulated clock), and never past its start.
  run(0.4);
  EXPECT_GT(tray->m_tutorialPointer->get_pos()->x, start - 4);
  EXPECT_LE(tray->m_tutorialPointer->get_pos()->x, start + 1e-6);
  // Out of sight with the tray for the distribution view (it would stand over the edition
  // panel there), back with it.
  tray->tweenOut();
  EXPECT_FALSE(tray->m_tutorialArticles->visible);
  EXPECT_FALSE(tray->m_tutorialPointer->visible);
  tray->tweenIn();
  EXPECT_TRUE(tray->m_tutorialArticles->visible);
  EXPECT_TRUE(tray->m_tutorialPointer->visible);
  run(0.5);
  hoverAt(STRIP_X, STRIP_Y);
  EXPECT_FALSE(tray->m_tutorialArticles->visible);
  EXPECT_FALSE(tray->m_tutorialPointer->get_active());
  // Retired by the opening, it does not come back with the tray.
  tray->tweenOut();
  tray->tweenIn();
  EXPECT_FALSE(tray->m_tutorialArticles->visible);
  EXPECT_FALSE(tray->m_tutorialPointer->visible);

  auto later = [this] {
    week(1);
    return ArticleTray::make(200);
  }();
  EXPECT_FALSE(later->m_tutorialArticles);
  EXPECT_FALSE(later->m_tutorialPointer);
}

}  // namespace
