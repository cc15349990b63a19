// The layout paper: how an article's kept lines and the grey bars fill a page, page turning,
// drops on and off the paper, and showing and hiding its visuals.
#include <gtest/gtest.h>

#include "engine/core/Events.h"
#include "engine/visuals/Sprite.h"
#include "engine/visuals/Text.h"
#include "game/components/DeskDrop.h"
#include "game/components/MouseEvents.h"
#include "game/components/ObjectIdentifier.h"
#include "game/layout/LayoutPaper.h"
#include "game/ui/SpriteButton.h"
#include "game/utility/EntityEvents.h"
#include "renderer/math/Color.h"
#include "renderer/math/Rectangle.h"
#include "tests/game/DeskFakes.h"
#include "tests/game/LayoutTestSupport.h"

namespace {

using components::LayoutPaper;
using layout_test::article;
using Log = std::vector<std::string>;

// The paper is a 200 by 300 sprite with mouse events, the "layout_paper" identifier and a
// four-page LayoutPaper. The fixture counts layout changes and logs page-turn events and miniature
// show and hide events in one list.
class LayoutPaperTest : public layout_test::LayoutTest {
 public:
  std::shared_ptr<vesk::Sprite> paperEntity;
  std::shared_ptr<LayoutPaper> paper;
  int layoutChanges = 0;
  Log events;

  // Gives the uv and size of page one and page two and of the grey bar. Page two's 190 by 290 size
  // is the origin seen after a turn.
  static rt::RecordPtr frames() {
    auto frame = [](double x, double y, double w, double h) {
      return rt::Value(rt::Record::make({{"uv", calvane::Rectangle::create(x, y, w, h)},
                                         {"size", calvane::Vector::create(w, h)}}));
    };
    return rt::Record::make({{"p1", frame(0, 0, 200, 300)},
                             {"p2", frame(200, 0, 190, 290)},
                             {"fake_text", frame(0, 300, 1, 3)}});
  }

  void SetUp() override {
    LayoutTest::SetUp();
    paperEntity = vesk::Entity::create<vesk::Sprite>(
        rt::Record::make({{"name", "layout_paper_picked_up"},
                          {"size", calvane::Vector::create(200, 300)},
                          {"depth", 10}}));
    paperEntity->add(std::make_shared<components::MouseEvents>());
    paperEntity->add(std::make_shared<components::ObjectIdentifier>("layout_paper"));
    paper = std::make_shared<LayoutPaper>(frames());
    paperEntity->add(paper);
    // Four pages make the page counter read "n/4".
    paper->initPages(4);
    // The hook is set after the component is added, so only changes made by the tests are counted.
    paper->onLayoutChanged = [this] { ++layoutChanges; };
    for (const char* e : {"next_page", "previous_page"})
      paperEntity->events->listen(e, [this, e](const rt::Value&) { events.push_back(e); });
  }

  // Each article has two kept headline lines and one body line, and its first line is numbered so
  // that shown texts can tell articles apart.
  LayoutPaperTest& withArticles(int count) {
    for (int i = 0; i < count; ++i) addArticle(article({{"Head " + std::to_string(i), false},
                                                       {"sub", false},
                                                       {"body", false}}));
    return *this;
  }
  // Takes a page number from 1, so page(1) is the record at index 0, and at() throws past the last
  // page.
  const components::LayoutPageRecord& page(int number) {
    return paper->get_paper()->pages.at(static_cast<size_t>(number - 1));
  }
  // The miniature's name ends in its article index, which the drop test sees reappear as the
  // page's index.
  std::shared_ptr<vesk::Sprite> miniature(int index) {
    auto mini = vesk::Entity::create<vesk::Sprite>(rt::Record::make(
        {{"name", "article_small_" + std::to_string(index)}, {"size", calvane::Vector::create(20, 30)}}));
    mini->add(std::make_shared<components::ObjectIdentifier>("layout_page"));
    for (const char* e : {"show", "hide"})
      mini->events->listen(e, [this, e](const rt::Value&) { events.push_back(std::string("mini ") + e); });
    return mini;
  }
  // A press followed by a release counts as one click of the button.
  void clickHotSpot(const std::shared_ptr<ui::SpriteButton>& button) {
    button->onEventPress({});
    button->onEventRelease({});
  }
  std::vector<std::string> shownTexts() {
    std::vector<std::string> out;
    for (auto& t : paper->m_texts) out.push_back(t->get_text());
    return out;
  }
};

// Page one's area is 183 by 210 at (11, 67); the square font makes a character as wide and a
// line as high as the point size (16 for headline lines, 4 for body lines).
TEST_F(LayoutPaperTest, AnArticleFillsThePageHeadlineFirstAndBarsShareTheRest) {
  const std::string longHeadline =
      "abcdefghij abcdefghij abcdefghij abcdefghij abcdefghij abcdefghij abcdefghij "
      "abcdefghij abcdefghij abcdefghij abcdefghij abcdefghij abcdefghij abcdefghij";
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, bool>> lines;
    std::vector<std::string> texts;
    std::vector<double> ys;
    int fakesPerText;
    size_t bars;
  } cases[] = {
      // 40 pixels of text leave 28 bar rows for the three blocks after the headline.
      {"third line struck",
       {{"Head line", false}, {"sub", false}, {"gone", true}, {"four", false}, {"five", false}},
       {"HEAD LINE", "SUB", "four", "five"},
       {67, 83, 99 + 54, 103 + 108},
       9,
       27},
      {"both headline lines struck",
       {{"Head", true}, {"sub", true}, {"\t>> body", false}, {"more", false}},
       {"body", "more"},
       {67, 71},
       33,
       33},
      {"one line kept", {{"Head", false}, {"sub", true}}, {"HEAD"}, {67}, 0, 0},
      {"every line struck", {{"Head", true}, {"sub", true}}, {}, {}, 0, 0},
      // 14 lines of headline make 248 pixels for a 210-pixel area: the later blocks move up.
      {"taller than the page",
       {{"a", false}, {longHeadline, false}, {"b", false}, {"c", false}},
       {"A", "", "b", "c"},
       {67, 83, 307 - 12, 311 - 24},
       -2,
       0},
  };
  // The bar rows are (210 - text height) / 6, shared evenly by the blocks after the first. In the
  // first case 210 - 40 = 170 gives 28 rows, and 28 / 3 = 9 per block gives 27 bars. In the last
  // case (210 - 248) / 6 = -6 and -6 / 3 = -2, so each later block moves up 12 pixels and no bars
  // are built.
  for (const Case& c : cases) {
    ArticleManager::getActiveArticleArray().clear();
    addArticle(article(c.lines));
    // Resetting the pages and calling clear() after each case lets every case start on an empty
    // page one.
    paper->initPages(4);
    ASSERT_TRUE(paper->fillCurrentPage(0)) << c.what;
    const auto& p = page(1);
    EXPECT_TRUE(p.filled) << c.what;
    EXPECT_EQ(p.index, 0) << c.what;
    EXPECT_EQ(p.fakesPerText, c.fakesPerText) << c.what;
    ASSERT_EQ(p.texts.size(), c.texts.size()) << c.what;
    for (size_t i = 0; i < c.texts.size(); ++i) {
      // The wrapped long headline's text is not compared; only its place is checked.
      if (!c.texts[i].empty()) {
        EXPECT_EQ(p.texts[i].text, c.texts[i]) << c.what;
      }
      // In the first case SUB sits at 83 and is 16 high with 9 bars of 6 below it, so "four" lands
      // at 99 + 54 = 153, and "five" 4 + 54 lower.
      EXPECT_EQ(p.texts[i].y, c.ys[i]) << c.what << " record " << i;
      EXPECT_EQ(p.texts[i].x, 11) << c.what;
      EXPECT_EQ(p.texts[i].w, 183) << c.what;
    }
    EXPECT_EQ(paper->m_texts.size(), c.texts.size()) << c.what;
    EXPECT_EQ(paper->m_fakeTexts.size(), c.bars) << c.what;
    paper->clear();
  }
}

TEST_F(LayoutPaperTest, TheStyleFollowsTheRecordsPlaceNotTheLine) {
  addArticle(article({{"Head", false}, {"sub", false}, {"body", false}}));
  addArticle(article({{"Head", true}, {"sub", true}, {"body", false}, {"more", false}}));
  ASSERT_TRUE(paper->fillCurrentPage(0));
  auto headlineFont = ParcelManager::findFont("dunmarraheadline");
  auto articleFont = ParcelManager::findFont("dunmarraarticle");
  // The second headline line keeps its font, case and 16-pixel block but is shown as body.
  const auto& second = page(1).texts[1];
  EXPECT_EQ(second.font, headlineFont);
  EXPECT_EQ(second.h, 16);
  auto shown = paper->m_texts[1];
  // Body lines are left-aligned, at the body point size and a grey colour with red 81/255. The
  // first record is centred, black and parented to the paper.
  EXPECT_EQ(shown->get_align(), 0);
  EXPECT_EQ(shown->get_point_size(), LayoutPaper::SIZE_TEXT);
  EXPECT_NEAR(shown->color->r, 81.0 / 255, 1e-9);
  auto headline = paper->m_texts[0];
  EXPECT_EQ(headline->get_align(), 2);
  EXPECT_EQ(headline->get_point_size(), LayoutPaper::SIZE_HEADLINE);
  EXPECT_EQ(headline->color->r, 0);
  EXPECT_EQ(headline->transform->get_parent(), paperEntity->transform);

  // A body line in first place is measured as body and shown as a headline.
  clickHotSpot(paper->m_nextPageButton);
  ASSERT_TRUE(paper->fillCurrentPage(1));
  const auto& first = page(2).texts[0];
  EXPECT_EQ(first.text, "body");
  EXPECT_EQ(first.font, articleFont);
  EXPECT_EQ(first.h, 4);
  EXPECT_EQ(paper->m_texts[0]->get_point_size(), LayoutPaper::SIZE_HEADLINE);
  EXPECT_EQ(paper->m_texts[0]->get_align(), 2);
}

// With 16 + 16 + 4 = 36 pixels of text, (210 - 36) / 6 = 29 rows, split 29 / 2 = 14 per block.
TEST_F(LayoutPaperTest, BarsSitUnderTheirBlockAndEndShort) {
  addArticle(article({{"Head", false}, {"sub", false}, {"body", false}}));
  ASSERT_TRUE(paper->fillCurrentPage(0));
  // 36 pixels of text leave 29 rows: 14 under each of the two blocks after the headline.
  ASSERT_EQ(page(1).fakesPerText, 14);
  ASSERT_EQ(paper->m_fakeTexts.size(), 28u);
  for (size_t j = 0; j < 14; ++j) {
    auto bar = paper->m_fakeTexts[j];
    // The name's 1 is the block the bars follow, and j is the bar's place under it.
    EXPECT_EQ(bar->name, "layout_paper_fake_text_1_" + std::to_string(j));
    EXPECT_EQ(bar->get_pos()->y, 83 + 16 + 6 * static_cast<double>(j));
    // The random draws are 0: full rows are the area less 20, the last one 40.
    EXPECT_EQ(bar->get_scale()->x, j == 13 ? 40 : 163) << j;
    EXPECT_EQ(bar->transform->get_parent(), paperEntity->transform);
  }
  // The third block starts under the second block's bars, and its own follow it.
  EXPECT_EQ(page(1).texts[2].y, 83 + 16 + 14 * 6);
  EXPECT_EQ(paper->m_fakeTexts[14]->get_pos()->y, 83 + 16 + 14 * 6 + 4);
}

// A second fill of page one returns false and keeps the same text objects alive, and the page
// still holds article 0.
TEST_F(LayoutPaperTest, AFilledPageRefusesAnotherArticle) {
  withArticles(2);
  ASSERT_TRUE(paper->fillCurrentPage(0));
  auto texts = paper->m_texts;
  EXPECT_FALSE(paper->fillCurrentPage(1));
  EXPECT_EQ(paper->m_texts, texts);
  EXPECT_EQ(page(1).index, 0);
  EXPECT_FALSE(texts[0]->destroyed);
}

// Pages one and three are filled and page two is skipped, so two pages count as filled and page
// two holds no article.
TEST_F(LayoutPaperTest, FilledPagesAndTheArticlesTheyHold) {
  withArticles(3);
  ASSERT_TRUE(paper->fillCurrentPage(0));
  clickHotSpot(paper->m_nextPageButton);
  clickHotSpot(paper->m_nextPageButton);
  ASSERT_TRUE(paper->fillCurrentPage(2));
  EXPECT_EQ(paper->get_filledPages(), 2);
  EXPECT_TRUE(paper->containsArticleIndex(0));
  EXPECT_TRUE(paper->containsArticleIndex(2));
  EXPECT_FALSE(paper->containsArticleIndex(1));
  // Through the interface the drop targets use: the index as it is, -1 for an empty page.
  components::LayoutPages& pages = *paper;
  EXPECT_EQ(pages.pageArticleIndex(0), 0);
  EXPECT_EQ(pages.pageArticleIndex(1), -1);
  EXPECT_EQ(pages.pageArticleIndex(2), 2);
  EXPECT_EQ(pages.pageArticleIndex(7), -1);
}

// Building an empty page creates no visuals and leaves the page-one area inactive. The area
// becomes active only once the page is filled, and clearing turns it off and resets the record.
TEST_F(LayoutPaperTest, OnlyAFilledCurrentPageCanBePickedUp) {
  withArticles(1);
  paper->constructCurrentPage();
  EXPECT_TRUE(paper->m_texts.empty());
  EXPECT_TRUE(paper->m_fakeTexts.empty());
  EXPECT_FALSE(paper->m_pageOneSprite->get_active());
  ASSERT_TRUE(paper->fillCurrentPage(0));
  EXPECT_TRUE(paper->m_pageOneSprite->get_active());
  EXPECT_FALSE(paper->m_pageTwoSprite->get_active());
  paper->clearCurrentPageData();
  EXPECT_FALSE(paper->m_pageOneSprite->get_active());
  EXPECT_EQ(page(1).index, -1);
  EXPECT_FALSE(page(1).filled);
  EXPECT_TRUE(paper->m_texts.empty());
  EXPECT_EQ(layoutChanges, 1);
}

// Page two shows the p2 frame: its uv starts at x 200, the origin becomes its 190 by 290 size, and
// the counter sits 9 above its bottom.
TEST_F(LayoutPaperTest, HotSpotsTurnPagesWithinTheBook) {
  withArticles(1);
  ASSERT_TRUE(paper->fillCurrentPage(0));
  clickHotSpot(paper->m_nextPageButton);
  EXPECT_EQ(paper->get_currentPage(), 2);
  EXPECT_EQ(paper->m_pageText->get_text(), "2/4");
  EXPECT_EQ(paperEntity->uv->x, 200);
  EXPECT_EQ(paperEntity->get_origin()->x, 190);
  EXPECT_EQ(paperEntity->get_origin()->y, 290);
  EXPECT_EQ(paper->m_pageText->get_pos()->y, 290 - 9);
  EXPECT_TRUE(paper->m_texts.empty());  // page 2 is empty
  EXPECT_EQ(takePlayed(), Log{"page_turn"});

  clickHotSpot(paper->m_nextPageButton);
  clickHotSpot(paper->m_nextPageButton);
  takePlayed();
  events.clear();
  // A press on the last page plays no sound and fires no event.
  clickHotSpot(paper->m_nextPageButton);  // already on the last page
  EXPECT_EQ(paper->get_currentPage(), 4);
  EXPECT_TRUE(takePlayed().empty());
  EXPECT_TRUE(events.empty());

  clickHotSpot(paper->m_previousPageButton);
  clickHotSpot(paper->m_previousPageButton);
  clickHotSpot(paper->m_previousPageButton);
  EXPECT_EQ(paper->get_currentPage(), 1);
  EXPECT_EQ(events, (Log{"previous_page", "previous_page", "previous_page"}));
  EXPECT_EQ(paperEntity->uv->x, 0);
  EXPECT_EQ(paperEntity->get_origin()->x, 200);
  // Back on page 1 its article is built again.
  EXPECT_EQ(shownTexts(), (std::vector<std::string>{"HEAD 0", "SUB", "body"}));
  takePlayed();
  // Likewise, a press on page one does nothing.
  clickHotSpot(paper->m_previousPageButton);
  EXPECT_EQ(paper->get_currentPage(), 1);
  EXPECT_TRUE(takePlayed().empty());
}

// Eight articles are added so that index 7, read from the miniature's name, exists.
TEST_F(LayoutPaperTest, AMiniatureDroppedOnThePaperIsLaidOrSentBack) {
  for (int i = 0; i < 8; ++i) withArticles(1);
  auto mini = miniature(7);
  MouseEventHandler::DropFromTo(mini, paperEntity);
  EXPECT_EQ(page(1).index, 7);
  EXPECT_FALSE(mini->visible);
  EXPECT_FALSE(mini->get_active());
  EXPECT_EQ(events, Log{"mini hide"});
  EXPECT_EQ(takePlayed(), Log{"paper-sound"});
  EXPECT_EQ(layoutChanges, 1);

  events.clear();
  auto other = miniature(3);
  other->set_visible(false);
  // Page one is already filled, so this miniature is sent back: it is shown and made active again,
  // and the layout change is still counted.
  MouseEventHandler::DropFromTo(other, paper->m_pageOneSprite);
  EXPECT_EQ(page(1).index, 7);
  EXPECT_TRUE(other->visible);
  EXPECT_TRUE(other->get_active());
  EXPECT_EQ(events, Log{"mini show"});
  EXPECT_EQ(layoutChanges, 2);
}

// Dragging the page area off destroys its visuals but keeps the page record filled. Dropping it
// back on the paper builds the same texts again.
TEST_F(LayoutPaperTest, APageDraggedOffAndDroppedBackIsRebuilt) {
  withArticles(1);
  ASSERT_TRUE(paper->fillCurrentPage(0));
  takePlayed();
  auto area = paper->m_pageOneSprite;
  auto firstTexts = paper->m_texts;
  utility::fire(area, "mouse.on_drag", rt::Value(area));
  EXPECT_TRUE(paper->m_texts.empty());
  EXPECT_TRUE(paper->m_fakeTexts.empty());
  EXPECT_TRUE(firstTexts[0]->destroyed);
  EXPECT_TRUE(page(1).filled);
  EXPECT_EQ(takePlayed(), Log{"paper-sound"});

  MouseEventHandler::DropFromTo(area, paperEntity);
  EXPECT_EQ(shownTexts(), (std::vector<std::string>{"HEAD 0", "SUB", "body"}));
  ASSERT_FALSE(paper->m_fakeTexts.empty());
  EXPECT_EQ(paper->m_fakeTexts[0]->name, "fake_text_1_0");
  EXPECT_EQ(layoutChanges, 1);
}

// An entity without a tray component, and a tray with nothing queued, both leave page one empty. A
// tray with a queued miniature fills page one from it, hides the cursor once and counts no layout
// change.
TEST_F(LayoutPaperTest, DropsFromTheLetterTrayAndFromNowhere) {
  withArticles(2);
  auto cursor = vesk::Entity::create(rt::Record::make({{"name", "cursor"}}));
  int cursorHides = 0;
  cursor->events->listen("cursor.hide", [&](const rt::Value&) { ++cursorHides; });

  auto stranger = vesk::Entity::create(rt::Record::make({{"name", "stray"}}));
  MouseEventHandler::DropFromTo(stranger, paperEntity);
  EXPECT_FALSE(page(1).filled);

  auto trayEntity = vesk::Entity::create(rt::Record::make({{"name", "tray"}}));
  auto tray = std::make_shared<desk_fakes::FakeTray>();
  trayEntity->add(tray);
  MouseEventHandler::DropFromTo(trayEntity, paperEntity);  // empty tray
  EXPECT_FALSE(page(1).filled);
  EXPECT_EQ(cursorHides, 0);

  tray->queue.push_back(miniature(1));
  MouseEventHandler::DropFromTo(trayEntity, paperEntity);
  EXPECT_EQ(page(1).index, 1);
  EXPECT_EQ(cursorHides, 1);
  EXPECT_EQ(layoutChanges, 0);
}

// Hiding removes the page's visuals, hides the counter and takes the page-one area out of the
// scene. Showing rebuilds them, and each of the two events plays paper_in_envelope.
TEST_F(LayoutPaperTest, ShowAndHideRebuildTheCurrentPage) {
  withArticles(1);
  ASSERT_TRUE(paper->fillCurrentPage(0));
  takePlayed();
  utility::fire(paperEntity, "hide");
  EXPECT_TRUE(paper->m_texts.empty());
  EXPECT_FALSE(paper->m_pageText->visible);
  EXPECT_FALSE(scene->get("layoutpaper_page_one"));
  utility::fire(paperEntity, "show");
  EXPECT_TRUE(paper->m_pageText->visible);
  EXPECT_EQ(shownTexts(), (std::vector<std::string>{"HEAD 0", "SUB", "body"}));
  EXPECT_EQ(scene->get("layoutpaper_page_one"), paper->m_pageOneSprite);
  EXPECT_EQ(takePlayed(), (Log{"paper_in_envelope", "paper_in_envelope"}));
}

// A second show destroys the texts and bars built by the first and keeps the page-one area in the
// scene only once.
TEST_F(LayoutPaperTest, ShowingTwiceLeavesNoGhostText) {
  withArticles(1);
  ASSERT_TRUE(paper->fillCurrentPage(0));
  utility::fire(paperEntity, "show");
  auto first = paper->m_texts;
  auto firstBars = paper->m_fakeTexts;
  utility::fire(paperEntity, "show");
  EXPECT_EQ(paper->m_texts.size(), first.size());
  for (auto& t : first) EXPECT_TRUE(t->destroyed);
  for (auto& b : firstBars) EXPECT_TRUE(b->destroyed);
  size_t areas = 0;
  for (auto& [name, e] : scene->entities)
    if (e == paper->m_pageOneSprite) ++areas;
  EXPECT_EQ(areas, 1u);
}

// With no fonts published, adding the paper throws and names the headline font. After the
// fixture's documents are published again, a frames record with an empty p1 throws as well.
TEST_F(LayoutPaperTest, AMissingFontIsNamedWhenThePaperIsBuilt) {
  ParcelManager::reset();
  MemoryDocuments bare;
  bare.publish();
  auto sprite = vesk::Entity::create<vesk::Sprite>(
      rt::Record::make({{"name", "p"}, {"size", calvane::Vector::create(10, 10)}}));
  try {
    sprite->add(std::make_shared<LayoutPaper>(frames()));
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "LayoutPaper:: font \"dunmarraheadline\" is not loaded");
  }
  documents.publish();
  EXPECT_THROW(LayoutPaper(rt::Record::make({{"p1", rt::Value()}})), std::runtime_error);
}

// The shared give-back of a page dragged off the paper, against the real paper.
TEST_F(LayoutPaperTest, APageTakenOffGivesItsArticlesPaperBack) {
  withArticles(3);
  auto paper2 = vesk::Entity::create(rt::Record::make({{"name", "paper_2"}}));
  clickHotSpot(paper->m_nextPageButton);
  EXPECT_EQ(components::takeCurrentLayoutPageArticle(), nullptr);  // empty page
  ASSERT_TRUE(paper->fillCurrentPage(2));
  EXPECT_EQ(components::takeCurrentLayoutPageArticle(), paper2);
  EXPECT_FALSE(page(2).filled);
}

}  // namespace
