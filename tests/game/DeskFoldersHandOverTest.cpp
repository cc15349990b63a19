// The staff book's folders: which journalists get one and how they fan out, the page a folder
// turns to, and what happens to an article dropped on a folder (placed, refused with the choice
// to force or give in, sent back when it is empty or the journalist already holds one) and to
// everything else dropped there. Drops go through the game's mouse dispatcher.
#include <gtest/gtest.h>

#include "engine/core/Events.h"
#include "engine/visuals/Sprite.h"
#include "engine/visuals/Text.h"
#include "game/components/ObjectIdentifier.h"
#include "game/desk/JournalistFolders.h"
#include "game/desk/NoContentPrompt.h"
#include "game/desk/RefusePrompt.h"
#include "game/model/ArticleManager.h"
#include "game/model/Journalist.h"
#include "game/ui/FillBar.h"
#include "game/ui/SpriteButton.h"
#include "game/ui/RegisterUITypes.h"
#include "game/utility/EntityEvents.h"
#include "renderer/spatial/Transform.h"
#include "tests/game/DeskArticleSupport.h"
#include "tests/game/DeskFakes.h"

namespace {

using components::desk::JournalistFolders;
using components::desk::NoContentPrompt;
using components::desk::RefusePrompt;
using EntityPtr = std::shared_ptr<vesk::Entity>;

class DeskFolders : public desk_support::DeskTest {
 public:
  desk_fakes::Log told;
  std::shared_ptr<JournalistFolders> book;
  std::shared_ptr<RefusePrompt> refuse;
  std::shared_ptr<NoContentPrompt> noContent;

  void SetUp() override {
    DeskTest::SetUp();
    registerUITypes();
    documents.text(ArticleManager::DOCUMENT, "");
    ParcelManager::CREATED_BUNDLES["desk"] = desk_support::atlas(
        {{"employees_folders/employees_closed", 0, 0, 60, 40},
         {"employees_folders/employee_book", 0, 40, 240, 260},
         {"employees_folders/employee_folder_front", 300, 0, 120, 80},
         {"employees_folders/employee_folder_back", 300, 80, 120, 80},
         {"employees/anne_portrait", 0, 300, 40, 40},
         {"employees/frank_portrait", 40, 300, 40, 40},
         {"employees/phil_portrait", 80, 300, 40, 40},
         {"employees/julie_portrait", 120, 300, 40, 40},
         {"refuse_prompt", 0, 400, 140, 80},
         {"force", 200, 400, 30, 12},
         {"give_in", 240, 400, 30, 12},
         {"no_content_prompt/no_content_prompt", 300, 400, 170, 70},
         {"no_content_prompt/OK", 300, 480, 20, 10}});
    ParcelManager::CREATED_BUNDLES["bar_small_normal"] =
        desk_support::atlas({{"start", 0, 0, 2, 4}, {"mid", 2, 0, 2, 4}, {"end", 4, 0, 2, 4}});
    for (const char* font : {"dunmarra_2", "handwritten_2", "pagenumber"}) addFont(font);
  }

  // The desk around the book: the article folder and desk mat stand-ins, both notes, the
  // cursor, then the book itself.
  void buildDesk() {
    vesk::Entity::create(rt::Record::make({{"name", "article_folder"}}))
        ->add(std::make_shared<desk_fakes::FakeFolder>(&told));
    vesk::Entity::create(rt::Record::make({{"name", "deskmat"}}))
        ->add(std::make_shared<desk_fakes::FakeDeskMat>());
    auto cursor = vesk::Entity::create(rt::Record::make({{"name", "cursor"}}));
    // Hiding the cursor goes into the same told log, next to any returned papers.
    cursor->events->listen("cursor.hide", [this](const rt::Value&) { told.push_back("cursor hidden"); });
    auto note = vesk::Entity::create<vesk::Sprite>(
        rt::Record::make({{"name", "refuse_prompt"}, {"size", calvane::Vector::create(140, 80)}}));
    refuse = std::make_shared<RefusePrompt>();
    note->add(refuse);
    noContent = NoContentPrompt::create();
    book = std::make_shared<JournalistFolders>();
    vesk::Entity::create(rt::Record::make({{"name", "employee_folders"}}))->add(book);
    // Both prompts are hidden after start, so each case begins with neither visible. Their
    // visibility afterwards shows what the drop did.
    start();
    refuse->hide();
    noContent->hide();
  }

  // The week's article i: `standing` unstruck lines and one struck, with the sums the opinion
  // test reads.
  static ArticlePtr weekArticle(int standing, int rebelSum, int politicalSum) {
    // Builds standing + 1 lines, headline first and the last one struck. Standing 2 leaves two
    // unstruck lines, standing 1 leaves only the headline, and standing 0 gives one struck
    // headline.
    auto a = std::make_shared<ArticleData>();
    for (int i = 0; i <= standing; ++i) {
      auto l = std::make_shared<ArticleLineData>();
      l->type = i == 0 ? "headline" : "content";
      l->scratched = i == standing;
      a->content.push_back(l);
    }
    a->rebelSum = rebelSum;
    a->politicalSum = politicalSum;
    return a;
  }
  static void setWeek(std::vector<ArticlePtr> articles) {
    // Replaces the whole active array, so an article's index is its position in this vector.
    ArticleManager::getActiveArticleArray() = std::move(articles);
  }
  static std::shared_ptr<vesk::Sprite> paper(int index) {
    // The number in paper_N is the article the paper stands for; every paper carries the same
    // plain paper identifier.
    auto p = vesk::Entity::create<vesk::Sprite>(rt::Record::make(
        {{"name", "paper_" + std::to_string(index)}, {"size", calvane::Vector::create(30, 20)}}));
    p->add(std::make_shared<components::ObjectIdentifier>("paper"));
    return p;
  }
  // One slot per journalist, null where the journalist has no folder.
  std::shared_ptr<vesk::Sprite> folder(int j) { return book->folders()[j]; }
  static std::shared_ptr<personality::Journalist> anne() { return JournalistManager::Get(0); }
};

TEST_F(DeskFolders, AnArticleDroppedOnAFolderIsPlacedRefusedOrSentBack) {
  // Anne's alignment is -10; the difference is |-10 - rebelSum| * politicalSum / 10.
  struct Case {
    const char* name;
    int standing, rebelSum, politicalSum;
    bool alreadyHolds;
    const char* outcome;  // "placed", "no content", "refused", "returned"
  } cases[] = {
      {"difference 25 is accepted", 2, 15, 10, false, "placed"},
      {"difference 26 is refused", 2, 16, 10, false, "refused"},
      {"one line left is empty", 1, 0, 0, false, "no content"},
      {"no line left is empty", 0, 0, 0, false, "no content"},
      {"a journalist holding one sends it back", 2, 16, 10, true, "returned"},
  };
  // Traced: |-10 - 15| * 10 / 10 = 25 is placed and |-10 - 16| * 10 / 10 = 26 is refused, so 25 is
  // the last accepted difference. The held-article case also has difference 26 yet is returned,
  // not refused, so that check comes first.
  for (const Case& c : cases) {
    // Article 0 is a two-line filler; paper_1 stands for article 1, which is the case's article.
    setWeek({weekArticle(2, 0, 0), weekArticle(c.standing, c.rebelSum, c.politicalSum)});
    // Journalist 0 holds article 0 before the desk is built.
    if (c.alreadyHolds) anne()->giveArticle(0);
    buildDesk();
    auto p = paper(1);
    told.clear();
    takePlayed();
    MouseEventHandler::DropFromTo(p, folder(0));
    const std::string outcome = c.outcome;
    EXPECT_EQ(book->articles()[0] == p, outcome == "placed") << c.name;
    // Placed means journalist 0 gets article 1. Otherwise the journalist keeps article 0 or stays
    // at -1, meaning none.
    EXPECT_EQ(anne()->get_articleIndex(), outcome == "placed" ? 1 : c.alreadyHolds ? 0 : -1)
        << c.name;
    const bool sentBack = outcome == "no content" || outcome == "returned";
    // Only an empty article or a journalist who already holds one sends the paper back; a refusal
    // does not send it back yet.
    EXPECT_EQ(told, sentBack ? desk_fakes::Log{"folder:paper_1"} : desk_fakes::Log{}) << c.name;
    EXPECT_EQ(noContent->visible, outcome == "no content") << c.name;
    // The refuse prompt counts as shown when its force button is visible.
    EXPECT_EQ(refuse->forceButton()->visible, outcome == "refused") << c.name;
    if (outcome == "no content") {
      // The no-content prompt is labelled with the journalist's name and a colon.
      EXPECT_EQ(noContent->label()->get_text(), "Anne:");
    }
    // Both sounds play whatever the outcome, refusals and sends back included.
    EXPECT_EQ(takePlayed(), (std::vector<std::string>{"paper-sound", "put_article_in_employee_folder"}))
        << c.name;
    if (outcome == "placed") {
      // A placed paper is reparented to the folder at (10, -28), with a depth 0.01 below the
      // folder's.
      EXPECT_EQ(p->transform->get_parent(), folder(0)->transform) << c.name;
      EXPECT_EQ(p->get_pos()->x, 10);
      EXPECT_EQ(p->get_pos()->y, -28);
      EXPECT_DOUBLE_EQ(p->depth, folder(0)->depth - 0.01);
    }
    scene->empty();
    // The model is reset between cases, since each case expects journalist 0 to hold nothing
    // unless alreadyHolds says so.
    resetModel();
  }
}

TEST_F(DeskFolders, ForcingPlacesThePaperAndGivingInSendsItBack) {
  for (bool force : {true, false}) {
    // The difference |-10 - 40| * 10 / 10 = 50 is over 25, so the drop is refused and the prompt's
    // two callbacks are set.
    setWeek({weekArticle(3, 40, 10)});
    buildDesk();
    auto p = paper(0);
    MouseEventHandler::DropFromTo(p, folder(0));
    ASSERT_TRUE(refuse->onForce && refuse->onGiveIn);
    told.clear();
    takePlayed();
    (force ? refuse->onForce : refuse->onGiveIn)();
    EXPECT_EQ(book->articles()[0] == p, force);
    EXPECT_EQ(anne()->get_articleIndex(), force ? 0 : -1);
    // Forcing places the paper with nothing logged; giving in returns it to the article folder.
    EXPECT_EQ(told, force ? desk_fakes::Log{} : desk_fakes::Log{"folder:paper_0"});
    EXPECT_TRUE(takePlayed().empty()) << "the placement itself is silent";
    scene->empty();
    resetModel();
  }
}

TEST_F(DeskFolders, TheOpenArticleAndTheTrayHandOverTheirPaper) {
  setWeek({weekArticle(2, 0, 0), weekArticle(2, 0, 0), weekArticle(2, 0, 0),
           weekArticle(2, 0, 0), weekArticle(2, 0, 0)});
  buildDesk();
  // The desk mat stand-in last opened article 4.
  auto four = paper(4);
  auto view = vesk::Entity::create(rt::Record::make({{"name", "article"}}));
  view->add(std::make_shared<components::ObjectIdentifier>("paper"));
  // The view stands for paper_4 through the mat, so journalist 1 gets article 4.
  MouseEventHandler::DropFromTo(view, folder(1));
  EXPECT_EQ(book->articles()[1], four);
  EXPECT_EQ(JournalistManager::Get(1)->get_articleIndex(), 4);

  auto two = paper(2);
  auto trayEntity = vesk::Entity::create(rt::Record::make({{"name", "letter_tray"}}));
  auto tray = std::make_shared<desk_fakes::FakeTray>();
  trayEntity->add(tray);
  // An empty tray makes the drop do nothing: the cursor is not hidden and no paper is returned.
  MouseEventHandler::DropFromTo(trayEntity, folder(2));
  EXPECT_TRUE(told.empty()) << "an empty tray gives nothing";
  tray->queue.push_back(two);
  // Now the tray pops paper_2 and hides the cursor, and journalist 2 gets the paper without it
  // being sent back.
  MouseEventHandler::DropFromTo(trayEntity, folder(2));
  EXPECT_EQ(book->articles()[2], two);
  EXPECT_EQ(told, desk_fakes::Log{"cursor hidden"});
}

TEST_F(DeskFolders, OtherDeskObjectsDroppedOnAFolderReappear) {
  setWeek({weekArticle(2, 0, 0)});
  buildDesk();
  for (const char* id : {"handbook", "report", "checkbook", "layout_paper", "employees"}) {
    auto object = vesk::Entity::create<vesk::Sprite>(rt::Record::make({{"name", id}}));
    object->add(std::make_shared<components::ObjectIdentifier>(id));
    int shown = 0;
    object->events->listen("show", [&](const rt::Value&) { ++shown; });
    // Hidden and deactivated first, so the checks below show that the drop brought the object
    // back.
    object->set_visible(false);
    object->set_active(false);
    MouseEventHandler::DropFromTo(object, folder(3));
    // Each object gets exactly one show event.
    EXPECT_EQ(shown, 1) << id;
    EXPECT_TRUE(object->visible && object->get_active()) << id;
  }
  // No drop handed an article over, so all four slots stay empty.
  EXPECT_EQ(book->articles(), std::vector<EntityPtr>(4, nullptr));
}

TEST_F(DeskFolders, LiftingAPlacedPaperOutTakesTheArticleBackAtOnce) {
  setWeek({weekArticle(2, 0, 0)});
  buildDesk();
  auto p = paper(0);
  MouseEventHandler::DropFromTo(p, folder(0));
  ASSERT_EQ(anne()->get_articleIndex(), 0);
  takePlayed();
  // Lifting is the drag event fired on the placed paper itself.
  utility::fire(p, "mouse.on_drag", rt::Value(std::static_pointer_cast<vesk::Entity>(p)));
  // The article is taken back at once, with no drop: index -1, no article, an empty slot and a
  // hidden paper.
  EXPECT_EQ(anne()->get_articleIndex(), -1);
  EXPECT_EQ(anne()->get_article(), nullptr);
  EXPECT_EQ(book->articles()[0], nullptr);
  EXPECT_FALSE(p->visible);
  // Lifting has its own sound, not the placing sounds.
  EXPECT_EQ(takePlayed(), std::vector<std::string>{"paper-sound_2"});
  // Placed again, it still hands over once per drop.
  MouseEventHandler::DropFromTo(p, folder(1));
  // Dropped on the next folder, the paper still stands for article 0, which now goes to journalist
  // 1.
  EXPECT_EQ(JournalistManager::Get(1)->get_articleIndex(), 0);
}

// A handed-over paper sticks out of its folder over the folder above it (at 960x540 it covers
// most of what shows of that folder), so drops often land on it rather than on a folder.
TEST_F(DeskFolders, ADropOnAHeldPaperIsADropOnTheFolderHoldingIt) {
  // Each case places paper_2 with one journalist, then drops paper_1 on paper_2 instead of on a
  // folder.
  struct Case {
    const char* name;
    int holder;      // the journalist the paper dropped on was handed to
    bool liftedOut;  // the paper dropped on was taken out of the folder again before the drop
    bool sentBack;   // the holder, who has an article already, sends the dropped one back
  } cases[] = {
      {"held by Anne", 0, false, true},
      {"held by Frank", 1, false, true},
      // The held paper is paper_2: its number must not pick journalist 2.
      {"lifted out of Anne's folder", 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Three articles, so paper_0 to paper_2 all stand for real ones.
    setWeek({weekArticle(2, 0, 0), weekArticle(2, 0, 0), weekArticle(2, 0, 0)});
    buildDesk();
    auto held = paper(2);
    MouseEventHandler::DropFromTo(held, folder(c.holder));
    ASSERT_EQ(book->articles()[c.holder], held);
    if (c.liftedOut)
      utility::fire(held, "mouse.on_drag", rt::Value(std::static_pointer_cast<vesk::Entity>(held)));
    told.clear();
    auto dropped = paper(1);
    // The target is the held paper. For a paper still held, this counts as a drop on its holder's
    // folder.
    MouseEventHandler::DropFromTo(dropped, held);
    // paper_1 lands in no folder: the holder already has paper_2, and a lifted paper stands for no
    // folder.
    for (int j = 0; j < 4; ++j) EXPECT_NE(book->articles()[j], dropped) << "journalist " << j;
    // Journalist 2 stays empty, so the 2 in paper_2 never picked a journalist.
    EXPECT_EQ(JournalistManager::Get(2)->get_articleIndex(), -1);
    // A holder sends paper_1 back to the article folder; after a lift, nothing is logged.
    EXPECT_EQ(told, c.sentBack ? desk_fakes::Log{"folder:paper_1"} : desk_fakes::Log{});
    scene->empty();
    resetModel();
  }
}

TEST_F(DeskFolders, AbsentAndResignedJournalistsHaveNoFolder) {
  setWeek({});
  // Absence this week or resignation takes away the journalist's folder.
  JournalistManager::Get(1)->set_weekAbsence(1);
  JournalistManager::Get(3)->set_resigned(true);
  buildDesk();
  const auto& folders = book->folders();
  // Four slots remain, one per journalist, with null where there is no folder.
  ASSERT_EQ(folders.size(), 4u);
  EXPECT_TRUE(folders[0] && folders[2]);
  EXPECT_FALSE(folders[1] || folders[3]);
  // Depth follows the journalist index, not the rank.
  EXPECT_EQ(folders[0]->depth, 25);
  // Depth is 25 minus the journalist index, so journalist 2 is at 23 even though journalist 1 has
  // no folder.
  EXPECT_EQ(folders[2]->depth, 23);
}

TEST_F(DeskFolders, TheAlignmentGaugeRunsFromMinusToPlusTwentyFive) {
  setWeek({});
  buildDesk();
  // Fill is (alignment + 25) / 50, so -25 gives 0, 0 gives 0.5 and 25 gives 1.
  for (auto [alignment, fill] : {std::pair{-25.0, 0.0}, {0.0, 0.5}, {25.0, 1.0}}) {
    JournalistManager::Get(2)->set_alignment(alignment);
    // Each reading is taken after turning to journalist 2's page.
    book->setEmployeePage(2);
    EXPECT_DOUBLE_EQ(book->alignmentBar()->get_fillPercentage(), fill) << alignment;
    EXPECT_EQ(book->nameText()->get_text(), "Phil");
  }
}

TEST_F(DeskFolders, PointingAtAFolderBackTurnsToItsPage) {
  setWeek({});
  buildDesk();
  // Folder backs are named by journalist index, so back 3 belongs to journalist 3.
  auto back = scene->get("employee_folder_back_3");
  ASSERT_TRUE(back);
  // Entering a folder back turns the book to that journalist's page, so the name shown becomes
  // Julie.
  utility::fire(back, "mouse.on_enter", rt::Value(rt::Record::make({{"to", rt::Value(back)}})));
  EXPECT_EQ(book->nameText()->get_text(), "Julie");
}

}  // namespace
