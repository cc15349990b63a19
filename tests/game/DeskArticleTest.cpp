// The open article sheet: striking and restoring body lines with presses and releases of the
// engine mouse, swapping the headline, the point sums written into the shared records, the red
// lines, hovering, and closing.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Events.h"
#include "engine/utils/GeometryUtils.h"
#include "engine/utils/Utils.h"
#include "engine/visuals/Sprite.h"
#include "engine/visuals/Text.h"
#include "game/desk/Article.h"
#include "game/desk/StaffBook.h"
#include "game/utility/EntityEvents.h"
#include "renderer/geometry/Geometry.h"
#include "renderer/math/Color.h"
#include "tests/game/DeskArticleSupport.h"

namespace {

using components::desk::Article;
using desk_support::DeskTest;

// Builds one line of article data with the given type, text and points; sensation defaults to 0.
std::shared_ptr<ArticleLineData> line(const std::string& type, const std::string& text,
                                      int rebel, int sensation = 0) {
  auto l = std::make_shared<ArticleLineData>();
  l->type = type;
  l->text = text;
  l->rebel = rebel;
  l->sensation = sensation;
  return l;
}

// Two headlines, two body lines and a note: each line's rebel points are a power of ten, so a
// sum shows at a glance which lines count and how often.
ArticlePtr sample() {
  // Indices 0 and 1 are headlines, 2 and 3 are body lines (content_0 and content_1), and 4 is the
  // note.
  auto a = std::make_shared<ArticleData>();
  a->content = {line("headline", "first title", 1), line("headline", "second title", 10),
                line("content", "aa bb", 100, 3), line("content", "cc dd", 1000),
                line("note", "ignored", 10000)};
  return a;
}

class DeskArticle : public DeskTest {
 public:
  std::shared_ptr<vesk::Sprite> sheet;
  std::shared_ptr<Article> article;

  void SetUp() override {
    DeskTest::SetUp();
    addFont("dunmarra_2");
    // At (0, 0) and not centered, the sheet's own coordinates coincide with the points the tests
    // click.
    sheet = vesk::Entity::create<vesk::Sprite>(
        rt::Record::make({{"name", "article"},
                          {"pos", calvane::Vector::create(0, 0)},
                          {"centered", false},
                          {"size", calvane::Vector::create(200, 400)},
                          {"depth", 20}}));
    // Normal strip at uv y 0, hover strip at uv y 30; the 1 x 2 red line is stretched in x to the
    // text width.
    article = std::make_shared<Article>(desk_support::atlas({{"headline_container", 0, 0, 220, 30},
                                                             {"headline_container_hover", 0, 30, 220, 30},
                                                             {"red_line", 0, 60, 1, 2}}));
    sheet->add(article);
    start();
  }

  // The article builds its text fields and sums only when this event reaches the sheet.
  void fill(const ArticlePtr& a) { utility::fire(sheet, "fill_article", rt::Value(a)); }

  // A point inside the outline of that text and no other.
  calvane::VectorPtr inside(const std::string& key) {
    const auto& outlines = article->outlines();
    auto found = outlines.find(key);
    EXPECT_NE(found, outlines.end()) << key;
    if (found == outlines.end()) return calvane::Vector::create(-1000, -1000);
    auto& geometry = *vesk::Vesk::utils->geometry;
    std::vector<calvane::VectorPtr> hits;
    // Scans the 200 x 400 sheet in steps of 4 in x and 2 in y.
    for (int y = 0; y < 400; y += 2)
      for (int x = 0; x < 200; x += 4) {
        calvane::Vector p(x, y);
        if (!geometry.point_in_geometry(p, *found->second)) continue;
        // Points that also fall inside another outline are dropped, so the click can only hit this
        // key.
        bool alone = true;
        for (const auto& [other, g] : outlines)
          if (other != key && geometry.point_in_geometry(p, *g)) alone = false;
        if (alone) hits.push_back(calvane::Vector::create(x, y));
      }
    EXPECT_FALSE(hits.empty()) << key;
    // Picks the middle hit in row-major order, which keeps it away from the first and last rows of
    // the outline.
    return hits.empty() ? calvane::Vector::create(-1000, -1000) : hits[hits.size() / 2];
  }
  void click(const std::string& key) {
    auto p = inside(key);
    down(p->x, p->y);
    up(p->x, p->y);
  }
};

TEST_F(DeskArticle, ClicksStrikeLinesSwapHeadlinesAndRewriteTheSums) {
  // Every body line is summed twice and each headline once (the desk's weighting); the note
  // once. Untouched: 1 + 10 + 2 * 100 + 2 * 1000 + 10000.
  struct Case {
    const char* name;
    std::vector<const char*> clicks;
    int rebelSum;
    int sensationSum;
    std::vector<bool> struck;  // lines 0 to 3
    std::vector<std::string> sounds;
    const char* shownHeadline;
  } cases[] = {
      {"untouched", {}, 12211, 6, {false, false, false, false}, {}, "headline_0"},
      {"strike a body line", {"content_0"}, 12011, 0, {false, false, true, false},
       {"red_line_short"}, "headline_0"},
      {"strike it again", {"content_0", "content_0"}, 12211, 6, {false, false, false, false},
       {"red_line_short", "erase"}, "headline_0"},
      {"strike both", {"content_0", "content_1"}, 10011, 0, {false, false, true, true},
       {"red_line_short", "red_line_short"}, "headline_0"},
      {"swap the headline", {"headline_0"}, 12210, 6, {true, false, false, false},
       {"paper-sound_2"}, "headline_1"},
      {"swap it back", {"headline_0", "headline_1"}, 12201, 6, {false, true, false, false},
       {"paper-sound_2", "paper-sound_2"}, "headline_0"},
  };
  for (const Case& c : cases) {
    // Fresh data for each case, since clicks write scratched flags and sums into it.
    auto a = sample();
    fill(a);
    // Drains any sounds made while filling, so only the clicks' sounds are compared.
    takePlayed();
    for (const char* key : c.clicks) click(key);
    EXPECT_EQ(a->rebelSum, c.rebelSum) << c.name;
    EXPECT_EQ(a->sensationSum, c.sensationSum) << c.name;
    for (size_t i = 0; i < c.struck.size(); ++i)
      EXPECT_EQ(a->content[i]->scratched, c.struck[i]) << c.name << " line " << i;
    EXPECT_EQ(takePlayed(), c.sounds) << c.name;
    EXPECT_TRUE(article->fields().count(c.shownHeadline)) << c.name;
    // Clears the sheet so the next case's fill starts from nothing.
    article->clear();
  }
}

TEST_F(DeskArticle, TheSwappedHeadlineShowsInCapitals) {
  fill(sample());
  // The stored headline text is lower case; the field shows it upper-cased.
  EXPECT_EQ(article->fields().at("headline_0")->get_text(), "FIRST TITLE");
  click("headline_0");
  ASSERT_TRUE(article->fields().count("headline_1"));
  EXPECT_EQ(article->fields().at("headline_1")->get_text(), "SECOND TITLE");
  EXPECT_FALSE(article->fields().count("headline_0"));
}

TEST_F(DeskArticle, AReleaseOffTheLineTogglesNothingUntilALaterReleaseOverIt) {
  auto a = sample();
  fill(a);
  auto first = inside("content_0"), second = inside("content_1");
  // Press on content_0, release on content_1: neither line toggles.
  down(first->x, first->y);
  up(second->x, second->y);
  EXPECT_FALSE(a->content[2]->scratched);
  EXPECT_FALSE(a->content[3]->scratched);
  // The earlier press still counts for the first line.
  down(second->x, second->y);
  up(first->x, first->y);
  EXPECT_TRUE(a->content[2]->scratched);
  EXPECT_FALSE(a->content[3]->scratched);
}

TEST_F(DeskArticle, RedLinesCrossEveryWrappedLineOfAStruckText) {
  auto a = std::make_shared<ArticleData>();
  // 170 wide at 16 per character: ten characters to a line, so this wraps to three lines.
  a->content = {line("headline", "t", 0), line("content", "aaaa bb cc dd ee ff gg", 5)};
  fill(a);
  const auto& text = article->fields().at("content_0");
  const std::string wrapped = text->get_text();
  ASSERT_EQ(std::count(wrapped.begin(), wrapped.end(), '\n'), 2) << wrapped;
  EXPECT_EQ(article->singleLineHeight(), 16);
  click("content_0");
  const auto& lines = article->redLines().at("content_0");
  ASSERT_EQ(lines.size(), 3u);
  for (size_t j = 0; j < lines.size(); ++j) {
    // Red lines are 15 apart (0, 15, 30), although one text line is 16 high.
    EXPECT_EQ(lines[j]->get_pos()->y, 15.0 * j);
    EXPECT_EQ(lines[j]->get_origin()->y, Article::SCRATCHED_OFFSET);
    // The one-pixel-wide frame scaled by 170 spans the full wrap width.
    EXPECT_EQ(lines[j]->get_scale()->x, 170);
    // Parented to the text, so the lines move with it.
    EXPECT_EQ(lines[j]->transform->get_parent(), text->transform);
  }
  click("content_0");
  EXPECT_TRUE(article->redLines().at("content_0").empty());
}

TEST_F(DeskArticle, EveryRedLineHasItsOwnNameInTheScene) {
  auto a = std::make_shared<ArticleData>();
  a->content = {line("headline", "t", 0), line("content", "aaaa bb cc dd ee ff gg", 5),
                line("content", "hhhh ii jj kk", 7)};
  fill(a);
  click("content_0");
  click("content_1");
  std::set<std::string> names;
  size_t total = 0;
  for (const auto& [key, lines] : article->redLines())
    for (const auto& red : lines) {
      ++total;
      names.insert(red->get_name());
      ASSERT_TRUE(red->get_scene());
      // Reachable by its name: a shared name would hand back only the newest line.
      EXPECT_EQ(red->get_scene()->get(red->get_name()), red) << red->get_name();
    }
  // Three lines for the wrapped first text plus two for "hhhh ii jj" / "kk".
  EXPECT_EQ(total, 5u);
  EXPECT_EQ(names.size(), total);
  // Taken back and struck again, the names are free once more: no clash with the old lines.
  click("content_0");
  click("content_0");
  for (const auto& red : article->redLines().at("content_0"))
    EXPECT_EQ(red->get_scene()->get(red->get_name()), red) << red->get_name();
}

TEST_F(DeskArticle, OpeningTheArticleAgainShowsItsStrikes) {
  auto a = sample();
  fill(a);
  click("content_1");
  article->clear();
  // Refilling with the same data rebuilds the red lines from the scratched flags.
  fill(a);
  ASSERT_TRUE(article->redLines().count("content_1"));
  EXPECT_EQ(article->redLines().at("content_1").size(), 1u);
  EXPECT_FALSE(article->redLines().count("content_0"));
  EXPECT_EQ(a->rebelSum, 10211);
}

TEST_F(DeskArticle, BothHeadlinesStruckLeaveTheStripEmptyAndTheBodyAtTheTop) {
  auto a = sample();
  // Preset before fill, so neither headline gets a field.
  a->content[0]->scratched = a->content[1]->scratched = true;
  fill(a);
  EXPECT_FALSE(article->fields().count("headline_0"));
  EXPECT_FALSE(article->fields().count("headline_1"));
  // The body starts at y 15, where the headline strip would otherwise have been.
  EXPECT_EQ(article->fields().at("content_0")->get_pos()->y, 15);
  // Both headlines removed: 12211 - 1 - 10 = 12200.
  EXPECT_EQ(a->rebelSum, 12200);
}

TEST_F(DeskArticle, MouseInputBeforeAnArticleIsIgnored) {
  // No fill has run, so press, release and move must find no fields and make no sound.
  down(50, 60);
  up(50, 60);
  move(50, 60);
  EXPECT_TRUE(article->fields().empty());
  EXPECT_TRUE(takePlayed().empty());
}

TEST_F(DeskArticle, HoveringInksTheTextAndLiftsTheStrip) {
  fill(sample());
  auto p = inside("content_0");
  move(p->x, p->y);
  auto ink = [&](const char* key) { return article->fields().at(key)->color; };
  EXPECT_TRUE(desk_support::sameColor(ink("content_0"), Article::HOVERED_COLOR()));
  EXPECT_TRUE(desk_support::sameColor(ink("content_1"), Article::NORMAL_COLOR()));

  auto strip = article->headlineSprite();
  const double restY = strip->get_pos()->y;
  // The strip's top-left corner is at (15, 10) on the sheet.
  move(20, 20);
  EXPECT_EQ(strip->uv->y, 30);
  EXPECT_EQ(strip->get_pos()->y, restY - 3);
  // A move within the strip must not lift it a second time.
  move(20, 21);
  EXPECT_EQ(strip->get_pos()->y, restY - 3) << "lifted once";
  // The far corner of the sheet is outside every outline, so the strip and the ink both return to
  // rest.
  move(190, 390);
  EXPECT_EQ(strip->uv->y, 0);
  EXPECT_EQ(strip->get_pos()->y, restY);
  EXPECT_TRUE(desk_support::sameColor(ink("content_0"), Article::NORMAL_COLOR()));
}

TEST_F(DeskArticle, ClosingGivesThePointerBackAtOnceAndKeepsTheTextsUntilTheSlideEnds) {
  fill(sample());
  // Made after fill and named like the handbook; it counts the activate broadcasts it receives.
  auto other = vesk::Entity::create(rt::Record::make({{"name", "handbook"}}));
  int activated = 0;
  other->events->listen("activate", [&](const rt::Value&) { ++activated; });
  utility::fire(sheet, "hide");
  // Hiding sends exactly one activate at once, before any slide has run.
  EXPECT_EQ(activated, 1);
  EXPECT_EQ(takePlayed(), std::vector<std::string>{"pick_up_article_from_desk"});
  // The fields survive the hide, since they go only when the slide ends.
  EXPECT_FALSE(article->fields().empty());
}

TEST_F(DeskArticle, AMissingFrameIsNamedWhenTheSheetIsBuilt) {
  auto bare = vesk::Entity::create<vesk::Sprite>(
      rt::Record::make({{"name", "article2"}, {"size", calvane::Vector::create(10, 10)}}));
  // Only headline_container exists, so building the sheet must fail naming the missing hover
  // frame.
  bare->add(std::make_shared<Article>(desk_support::atlas({{"headline_container", 0, 0, 1, 1}})));
  try {
    // Initialising the scene and then the bare sprite forces the Article to build and look up its
    // frames.
    scene->init();
    bare->_init();
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("headline_container_hover"), std::string::npos)
        << e.what();
  }
}

}  // namespace
