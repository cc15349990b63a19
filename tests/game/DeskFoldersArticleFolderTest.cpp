// The folder of the week's articles: one paper per active article with its first line, the
// area that keeps it open, taking a paper out and putting papers back (also the open article
// and letters dropped on it).
#include <gtest/gtest.h>

#include "engine/core/Events.h"
#include "engine/tween/actuators/SimpleActuator.h"
#include "engine/visuals/Sprite.h"
#include "engine/visuals/Text.h"
#include "game/components/ObjectIdentifier.h"
#include "game/desk/ArticleDeskFolder.h"
#include "game/model/ArticleManager.h"
#include "game/utility/EntityEvents.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Clock.h"
#include "tests/game/DeskArticleSupport.h"
#include "tests/game/DeskFakes.h"

namespace {

using components::desk::ArticleDeskFolder;
using EntityPtr = std::shared_ptr<vesk::Entity>;

class DeskArticleFolder : public desk_support::DeskTest {
 public:
  std::shared_ptr<ArticleDeskFolder> folder;
  std::shared_ptr<vesk::Sprite> front;
  double now = 0;  // the tweens' clock, where a test runs it

  void SetUp() override {
    DeskTest::SetUp();
    documents.text(ArticleManager::DOCUMENT, "");
    // Named sprite regions in the desk bundle, which the folder front, its back and the papers are
    // cut from.
    ParcelManager::CREATED_BUNDLES["desk"] =
        desk_support::atlas({{"folder_front", 0, 0, 140, 100},
                             {"folder_back", 0, 100, 140, 100},
                             {"article_folder", 0, 200, 60, 20},
                             {"article", 200, 0, 60, 40}});
    addFont("pagenumber");
  }

  // A folder over `count` articles whose first lines are "line 0", "line 1" ...
  void build(int count) {
    // Replaces the week's active articles in place, so the folder sees exactly count articles.
    auto& week = ArticleManager::getActiveArticleArray();
    week.clear();
    for (int i = 0; i < count; ++i) {
      auto a = std::make_shared<ArticleData>();
      auto l = std::make_shared<ArticleLineData>();
      l->text = "line " + std::to_string(i);
      a->content.push_back(l);
      week.push_back(a);
    }
    // The folder asks an entity named deskmat which article was last opened, and the fake answers
    // 4.
    vesk::Entity::create(rt::Record::make({{"name", "deskmat"}}))
        ->add(std::make_shared<desk_fakes::FakeDeskMat>());
    // Depth 9 is the base that the papers' depths count down from.
    front = vesk::Entity::create<vesk::Sprite>(
        rt::Record::make({{"name", "article_folder"}, {"depth", 9}}));
    folder = std::make_shared<ArticleDeskFolder>();
    front->add(folder);
    start();
  }
  std::vector<std::string> paperNames() const {
    std::vector<std::string> names;
    for (const auto& p : folder->papers()) names.push_back(p->name);
    return names;
  }
  void drag(const EntityPtr& paper) {
    utility::fire(paper, "mouse.on_drag", rt::Value(paper));
  }
};

TEST_F(DeskArticleFolder, EachArticleGetsAPaperLabelledWithItsFirstLine) {
  build(3);
  ASSERT_EQ(paperNames(), (std::vector<std::string>{"paper_0", "paper_1", "paper_2"}));
  for (size_t i = 0; i < 3; ++i) {
    const auto& paper = folder->papers()[i];
    ASSERT_EQ(paper->children.size(), 1u);
    auto label = std::dynamic_pointer_cast<vesk::Text>(paper->children[0]);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->get_text(), "line " + std::to_string(i));
    // paper_0 sits at depth 8 and each later paper 0.1 lower, so paper_2 is at 9 - 1 - 0.2 = 7.8.
    EXPECT_DOUBLE_EQ(paper->depth, 9 - 1 - 0.1 * static_cast<double>(i));
    // The papers hang from the front's transform, so they move with it.
    EXPECT_EQ(paper->transform->get_parent(), front->transform);
  }
}

TEST_F(DeskArticleFolder, TheOpenAreaGrowsWithThePapersButNotBelowTheHoverArea) {
  // The ratio is 1: 30 per paper and 40 more, at least the hover area's 140 once fanned out.
  struct Case {
    int papers;
    double before, after;
  } cases[] = {{3, 130, 140}, {5, 190, 190}, {0, 40, 140}};
  // Traced: 3 papers give 3 * 30 + 40 = 130, which is raised to 140 once laid out. 5 papers give
  // 190 both times, and no papers give 40, then 140.
  for (const Case& c : cases) {
    build(c.papers);
    EXPECT_EQ(folder->openArea()->size->y, c.before) << c.papers;
    folder->layoutOpenArticles();
    EXPECT_EQ(folder->openArea()->size->y, c.after) << c.papers;
    EXPECT_EQ(folder->articlesLeft(), c.papers);
    // Emptied so that the next build starts with no folder or papers left from this case.
    scene->empty();
  }
}

TEST_F(DeskArticleFolder, APaperTakenOutKeepsItsTintAndComesBackOnTop) {
  build(5);
  auto third = folder->papers()[2];
  // Drains the sounds from build, so the next check sees only the drag's sounds.
  takePlayed();
  drag(third);
  EXPECT_EQ(paperNames(),
            (std::vector<std::string>{"paper_0", "paper_1", "paper_3", "paper_4"}));
  // The paper taken out is both hidden and inactive.
  EXPECT_FALSE(third->visible || third->get_active());
  EXPECT_EQ(takePlayed(), std::vector<std::string>{"pick_up_article_from_articles_folder"});
  // The folder ignores a paper that is no longer in it.
  drag(third);
  EXPECT_TRUE(takePlayed().empty()) << "a paper no longer in the folder changes nothing";

  // Returning appends the paper at the end, the top of the fan, and the count goes back to 5.
  folder->returnArticle(third);
  EXPECT_EQ(paperNames().back(), "paper_2");
  EXPECT_EQ(folder->articlesLeft(), 5);
  // Its tint has red 0.75 and blue 0.6, and it sits at the indentation.
  EXPECT_DOUBLE_EQ(third->color->r, 0.75);
  EXPECT_DOUBLE_EQ(third->color->b, 0.6);
  EXPECT_EQ(third->get_pos()->x, ArticleDeskFolder::ARTICLE_INDENTATION);
  EXPECT_EQ(takePlayed(), std::vector<std::string>{"put_article_in_article_folder"});
}

TEST_F(DeskArticleFolder, ThePointerLeavingOrEnteringAPaperAsTheFolderClosesLeavesItWorking) {
  // The pointer leaves the open area straight from the top paper: the folder closes in the
  // hover test, and in the same frame the dispatcher tells the paper it was left.
  rt::Clock::set_override([this] { return now; });
  auto runTo = [this](double t) {
    // Steps the tween actuators at 60 frames a second until the clock reaches t.
    for (; now < t; now += 1.0 / 60)
      vesk::tween::actuators::SimpleActuator::on_internal_update(1.0 / 60);
  };
  for (const char* event : {"mouse.on_exit", "mouse.on_enter"}) {
    build(3);
    folder->openFolder();
    runTo(now + 1);
    ASSERT_TRUE(folder->isOpen() && !folder->inTween()) << event;
    auto top = folder->papers().back();
    // Closing starts the tween, and the pointer event reaches the top paper while the tween runs.
    folder->closeFolder();
    utility::fire(top, event,
                  rt::Value(rt::Record::make({{"from", rt::Value()}, {"to", rt::Value(top)}})));
    runTo(now + 1);
    EXPECT_FALSE(folder->inTween()) << event << ": the closing never ended";
    // The close must end with the paper back at y 0, and the folder must be able to open again.
    EXPECT_EQ(top->get_pos()->y, 0) << event << ": the paper did not go back into the folder";
    folder->openFolder();
    EXPECT_TRUE(folder->isOpen()) << event << ": the folder does not open again";
    scene->empty();
  }
}

TEST_F(DeskArticleFolder, TheOpenArticleDroppedOnTheFolderReturnsThePaperLastOpened) {
  build(5);
  auto four = folder->papers()[4];
  // paper_4 is the paper that the fake mat names as last opened.
  drag(four);
  auto view = vesk::Entity::create(rt::Record::make({{"name", "article"}}));
  view->add(std::make_shared<components::ObjectIdentifier>("paper"));
  auto tab = folder->smallTab();
  // The view has no number of its own. Through the mat's index 4 it returns paper_4 to the end of
  // the folder.
  MouseEventHandler::DropFromTo(view, tab);
  EXPECT_EQ(paperNames().back(), "paper_4");
  EXPECT_EQ(folder->articlesLeft(), 5);
}

TEST_F(DeskArticleFolder, ALetterDroppedOnTheFolderGoesBackToItsSmallSheet) {
  build(1);
  auto letter = vesk::Entity::create(rt::Record::make({{"name", "letter_3"}}));
  letter->add(std::make_shared<components::ObjectIdentifier>("letter_rebel"));
  // The sheet that must be shown is named after the letter, with :small appended.
  auto small = vesk::Entity::create(rt::Record::make({{"name", "letter_3:small"}}));
  EntityPtr shown;
  // Keeps the entity that the show event carries, which must be the small sheet.
  small->events->listen("show", [&](const rt::Value& v) { shown = v.object_as<vesk::Entity>(); });
  MouseEventHandler::DropFromTo(letter, folder->smallTab());
  EXPECT_EQ(shown, small);
}

}  // namespace
