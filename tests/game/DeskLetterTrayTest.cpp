// The letter tray: papers stacked and taken off the top, its two frames, the open article
// standing for its paper, the drag cursor, and the desk objects it puts back.
#include "game/desk/LetterTray.h"

#include "engine/scene/Scene.h"
#include "game/desk/DeskMat.h"
#include "tests/game/DeskLetterTestSupport.h"

namespace {

using components::desk::DeskMat;
using components::desk::LetterTray;
using namespace desk_letters_support;
using desk_fakes::FakeLayout;

// Each test starts with a tray sprite and a desk mat that the pointer dispatcher serves, a hidden
// "article" sprite whose fill_article events show which paper was opened, a "cursor" entity that
// logs cursor events, and the week's articles a0 to a5.
class LetterTrayTest : public DeskLetterTest {
 public:
  SpritePtr traySprite;
  std::shared_ptr<LetterTray> tray;
  SpritePtr mat;
  std::shared_ptr<DeskMat> matComponent;

  void SetUp() override {
    DeskLetterTest::SetUp();
    traySprite = target("letter_tray", 100, 500, 100, 60);
    tray = std::make_shared<LetterTray>();
    attach(traySprite, tray);
    mat = target("deskmat", 480, 320, 400, 300);
    matComponent = std::make_shared<DeskMat>();
    attach(mat, matComponent);
    // Hidden and inactive, so the "show:" entries checked later come only from the objects a drop
    // puts back.
    hidden("article");
    named("cursor");
    // Six articles, so a paper numbered 5 opens a5 and a paper numbered 2 opens a2.
    weekArticles(6);
  }
  // The x of the tray's frame: 0 full, 50 empty.
  double frameX() { return traySprite->uv->x; }
  // Keeps only the fill_article entries and empties the rest of the told log.
  Log opened() { return only(takeTold(), "fill_article:"); }
};

TEST_F(LetterTrayTest, PapersComeOffTheTopAndTheFrameFollows) {
  // Each paper dropped on the tray plays paper-sound and then put_article_in_denied_articles, so
  // two drops log four plays in that order.
  MouseEventHandler::DropFromTo(identified("paper_2", "paper"), traySprite);
  MouseEventHandler::DropFromTo(identified("paper_5", "paper"), traySprite);
  EXPECT_EQ(takePlayed(), (Log{"play:paper-sound", "play:put_article_in_denied_articles",
                               "play:paper-sound", "play:put_article_in_denied_articles"}));
  EXPECT_EQ(frameX(), 0);
  takeTold();

  // The tray dropped on the mat takes the last paper pushed: paper_5 goes first, and paper_2 stays
  // at index 0.
  MouseEventHandler::DropFromTo(traySprite, mat);
  EXPECT_EQ(opened(), Log{"fill_article:article(a5)"});
  EXPECT_EQ(tray->m_paperQueue.size(), 1u);
  EXPECT_EQ(tray->m_paperQueue[0]->name, "paper_2");
  EXPECT_EQ(frameX(), 0);
  MouseEventHandler::DropFromTo(traySprite, mat);
  EXPECT_EQ(opened(), Log{"fill_article:article(a2)"});
  // With the last paper gone the frame switches to letter_tray_empty at uv x 50, and a pop on the
  // empty tray returns null and keeps that frame.
  EXPECT_TRUE(tray->isEmpty());
  EXPECT_EQ(frameX(), 50);
  EXPECT_EQ(tray->pop(), nullptr);
  EXPECT_EQ(frameX(), 50);
}

TEST_F(LetterTrayTest, DraggingShowsAPaperOnlyWhenThereIsOne) {
  // An empty tray gives neither a cursor event nor a sound when dragged.
  traySprite->events->fire("mouse.on_drag");
  EXPECT_TRUE(only(takeTold(), "cursor.").empty());
  EXPECT_TRUE(played.empty());
  // An empty tray let go anywhere moves nothing.
  MouseEventHandler::DropFromTo(traySprite, mat);
  MouseEventHandler::DropFromTo(traySprite, traySprite);
  EXPECT_TRUE(opened().empty());
  EXPECT_TRUE(tray->isEmpty());

  // The push plays its own sound, which is cleared here so that only the drag's sound is checked.
  tray->push(named("paper_1"));
  takePlayed();
  traySprite->events->fire("mouse.on_drag");
  EXPECT_EQ(only(takeTold(), "cursor."), Log{"cursor.paper:cursor"});
  EXPECT_EQ(played, Log{"play:paper-sound_2"});
  EXPECT_EQ(tray->m_paperQueue.size(), 1u);  // still there until the drop
}

TEST_F(LetterTrayTest, TheTrayDroppedOnItselfPutsItsTopPaperBack) {
  tray->push(named("paper_1"));
  tray->push(named("paper_4"));
  takePlayed();
  // A drop on the tray itself keeps both papers with paper_4 on top, plays the drag sound and then
  // the put-back sound, and hides the cursor.
  MouseEventHandler::DropFromTo(traySprite, traySprite);
  ASSERT_EQ(tray->m_paperQueue.size(), 2u);
  EXPECT_EQ(tray->m_paperQueue.back()->name, "paper_4");
  // The drag's paper sound, then the paper going back on.
  EXPECT_EQ(takePlayed(), (Log{"play:paper-sound_2", "play:paper-sound"}));
  EXPECT_EQ(only(takeTold(), "cursor.hide"), Log{"cursor.hide:cursor"});
}

TEST_F(LetterTrayTest, TheOpenArticleStacksTheLastPaperPutOnTheMat) {
  named("paper_3");
  // The mat records 3 as its last article index; the open article, once it carries the "paper" id,
  // stacks an entity named paper_3 from that index.
  MouseEventHandler::DropFromTo(identified("paper_3", "paper"), mat);
  ASSERT_EQ(matComponent->get_LastArticleIndex(), 3);
  auto view = scene->get("article");
  attach(view, std::make_shared<components::ObjectIdentifier>("paper"));
  MouseEventHandler::DropFromTo(view, traySprite);
  ASSERT_EQ(tray->m_paperQueue.size(), 1u);
  EXPECT_EQ(tray->m_paperQueue[0]->name, "paper_3");
}

TEST_F(LetterTrayTest, OtherDeskObjectsGoBackToTheirPlaces) {
  struct Case {
    const char* id;
    const char* sprite;
  } cases[] = {{"handbook", "handbook"},
               {"report", "report"},
               {"checkbook", "checkbook"},
               {"layout_paper", "layout_paper"},
               {"employees", "employees"}};
  for (const Case& c : cases) {
    auto own = hidden(c.sprite);
    takeTold();
    // Each object is shown and activated again by the sprite whose name matches its id; nothing
    // goes into the tray and no sound plays.
    MouseEventHandler::DropFromTo(identified(std::string("dragged_") + c.id, c.id), traySprite);
    EXPECT_TRUE(own->visible && own->active) << c.id;
    EXPECT_EQ(only(takeTold(), "show:"), Log{std::string("show:") + c.sprite}) << c.id;
  }
  // A letter goes back into its bundle by its small sheet, whichever sheet was dropped.
  named("letter4:small");
  auto large = identified("letter4", "letter_note");
  MouseEventHandler::DropFromTo(large, traySprite);
  // The show event goes to the small sheet's entity and carries that sheet, whether the large or
  // the small sheet was dropped.
  EXPECT_EQ(only(takeTold(), "show:"), Log{"show:letter4:small(letter4:small)"});
  auto small = identified("letter9:small", "letter");
  MouseEventHandler::DropFromTo(small, traySprite);
  EXPECT_EQ(only(takeTold(), "show:"), Log{"show:letter9:small(letter9:small)"});
  EXPECT_TRUE(tray->isEmpty());
  EXPECT_TRUE(played.empty());
}

TEST_F(LetterTrayTest, APageOffTheLayoutPaperStacksItsArticle) {
  Log layoutTold;
  auto layout = std::make_shared<FakeLayout>(&layoutTold);  // page 2 holds article 5
  attach(named("layout_paper_picked_up"), layout);
  auto page = identified("page_miniature", "layout_page");
  // With no paper_5 in the scene, the drop stacks nothing and the layout is not told to clear its
  // page.
  MouseEventHandler::DropFromTo(page, traySprite);
  EXPECT_TRUE(tray->isEmpty());  // no paper_5: the page keeps its article
  EXPECT_TRUE(layoutTold.empty());
  named("paper_5");
  MouseEventHandler::DropFromTo(page, traySprite);
  ASSERT_EQ(tray->m_paperQueue.size(), 1u);
  EXPECT_EQ(tray->m_paperQueue[0]->name, "paper_5");
  EXPECT_EQ(layoutTold, Log{"clear page"});
  // An empty page stacks nothing more.
  layout->page = 1;  // empty
  MouseEventHandler::DropFromTo(page, traySprite);
  EXPECT_EQ(tray->m_paperQueue.size(), 1u);
}

TEST_F(LetterTrayTest, ADeskPackWithoutTheTrayFramesIsNamedWhenTheTrayIsAdded) {
  installDeskPack({{"letter_tray", 0, 0, 50, 30}});
  auto sprite = target("letter_tray_2", 0, 0, 10, 10);
  try {
    // The missing empty frame is reported when the component is added, before any init runs.
    sprite->add(std::make_shared<LetterTray>());
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()),
              "assets/textures/packs/desk: the atlas has no frame \"letter_tray_empty\"");
  }
}

}  // namespace
