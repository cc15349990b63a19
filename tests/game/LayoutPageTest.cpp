// The article miniature: its first kept line at the top, bar rows grouped into paragraphs for
// the rest, and its parts hidden while carried and shown or hidden on request.
#include <gtest/gtest.h>

#include "engine/core/Events.h"
#include "engine/visuals/Sprite.h"
#include "engine/visuals/Text.h"
#include "game/layout/LayoutPage.h"
#include "renderer/math/Rectangle.h"
#include "tests/game/LayoutTestSupport.h"

namespace {

using components::LayoutPage;
using layout_test::article;

class LayoutPageTest : public layout_test::LayoutTest {
 public:
  std::shared_ptr<vesk::Sprite> tag;

  std::shared_ptr<vesk::Sprite> miniature(double height, bool withTag = true) {
    auto sprite = vesk::Entity::create<vesk::Sprite>(
        rt::Record::make({{"name", "article_small_0"},
                          {"size", calvane::Vector::create(40, height)},
                          {"depth", 5}}));
    tag = vesk::Entity::create<vesk::Sprite>(rt::Record::make({{"name", "tag"}}));
    auto data = rt::Record::make(
        {{"articleIndex", 0},
         {"fake_text", rt::Value(rt::Record::make({{"uv", calvane::Rectangle::create(0, 0, 1, 3)},
                                                   {"size", calvane::Vector::create(1, 3)}}))}});
    if (withTag) data->set("tag", rt::Value(tag));
    sprite->add(std::make_shared<LayoutPage>(data));
    sprite->_init();
    return sprite;
  }
  static std::shared_ptr<LayoutPage> component(const std::shared_ptr<vesk::Sprite>& s) {
    return std::dynamic_pointer_cast<LayoutPage>(s->get("LayoutPage"));
  }
};

// The miniature is 40 wide; the square font at point size 4 makes lines 4 high. The random
// draws are 0, so no paragraph ends early and each runs to four bars.
TEST_F(LayoutPageTest, TheFirstKeptLineAndParagraphsOfBars) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, bool>> lines;
    double height;
    const char* headline;
    double headlineY;
    std::vector<int> rows;  // the slots holding bars
    double firstSlotY;
  } cases[] = {
      {"first line kept", {{"Head", false}, {"sub", false}}, 60, "HEAD", 4, {0, 1, 2, 3, 5, 6}, 14},
      {"headline lines struck",
       {{"Head", true}, {"sub", true}, {"body", false}},
       60, "body", 4, {0, 1, 2, 3, 5, 6}, 14},
      {"every line struck", {{"Head", true}}, 60, "Hello", 0, {0, 1, 2, 3, 5, 6, 7, 8}, 6},
      // One slot under the headline would start a paragraph on the last slot.
      {"too short", {{"Head", false}}, 24, "HEAD", 4, {}, 14},
  };
  for (const Case& c : cases) {
    ArticleManager::getActiveArticleArray().clear();
    addArticle(article(c.lines));
    auto page = component(miniature(c.height));
    EXPECT_EQ(page->m_headline->get_text(), c.headline) << c.what;
    EXPECT_EQ(page->m_headline->get_pos()->y, c.headlineY) << c.what;
    EXPECT_EQ(page->m_headline->get_pos()->x, c.headlineY == 0 ? 0 : 3) << c.what;
    ASSERT_EQ(page->m_fakeTexts.size(), c.rows.size()) << c.what;
    for (size_t i = 0; i < c.rows.size(); ++i) {
      auto bar = page->m_fakeTexts[i];
      EXPECT_EQ(bar->name, std::string(c.headline) + "_fake_text_" + std::to_string(c.rows[i]))
          << c.what;
      EXPECT_EQ(bar->get_pos()->y, c.firstSlotY + 6 * c.rows[i]) << c.what;
      EXPECT_EQ(bar->get_pos()->x, 3) << c.what;
      // Full rows are 34 - 30 = 4 long; each case's last bar fills the last slot and is 40.
      EXPECT_EQ(bar->get_scale()->x, i + 1 == c.rows.size() ? 40 : 4) << c.what << " bar " << i;
    }
    scene->empty();
  }
}

TEST_F(LayoutPageTest, ParagraphsBreakOnTheRandomDraw) {
  // Every draw is 1: a paragraph breaks as soon as it has two bars, and the last slot would
  // start one.
  ModelRandom::setSource([] { return 0.9; });
  addArticle(article({{"Head", false}}));
  auto page = component(miniature(60));
  std::vector<std::string> names;
  for (auto& bar : page->m_fakeTexts) names.push_back(bar->name);
  EXPECT_EQ(names, (std::vector<std::string>{"HEAD_fake_text_0", "HEAD_fake_text_1",
                                             "HEAD_fake_text_3", "HEAD_fake_text_4"}));
}

TEST_F(LayoutPageTest, CarryingHidesThePartsAndShowBringsThemBack) {
  addArticle(article({{"Head", false}}));
  auto sprite = miniature(60);
  auto page = component(sprite);
  sprite->events->fire("mouse.on_drag");
  EXPECT_FALSE(sprite->visible);
  EXPECT_FALSE(sprite->get_active());
  EXPECT_FALSE(tag->visible);
  EXPECT_FALSE(page->m_headline->visible);
  EXPECT_TRUE(page->m_headline->get_active());
  EXPECT_FALSE(page->m_fakeTexts[0]->visible);
  EXPECT_TRUE(page->m_fakeTexts[0]->get_active());
  EXPECT_TRUE(takePlayed().empty());

  sprite->events->fire("show");
  EXPECT_TRUE(sprite->visible && sprite->get_active());
  EXPECT_TRUE(tag->visible);
  EXPECT_TRUE(page->m_headline->visible);
  EXPECT_TRUE(page->m_fakeTexts[0]->visible);
  EXPECT_EQ(takePlayed(), std::vector<std::string>{"paper-sound"});

  sprite->events->fire("hide");
  EXPECT_FALSE(page->m_headline->get_active());
  EXPECT_FALSE(tag->visible);
  EXPECT_EQ(takePlayed(), std::vector<std::string>{"paper-sound"});
}

TEST_F(LayoutPageTest, WithoutATagTheRestStillHides) {
  addArticle(article({{"Head", false}}));
  auto sprite = miniature(60, false);
  sprite->events->fire("hide");
  EXPECT_FALSE(sprite->visible);
  EXPECT_TRUE(tag->visible);
}

}  // namespace
