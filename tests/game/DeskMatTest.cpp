// The desk mat: what each dropped object opens, who stops taking input, the tray's top paper,
// the page dragged off the layout paper, and what a drop that cannot open anything leaves.
#include "game/desk/DeskMat.h"

#include "engine/scene/Scene.h"
#include "game/desk/LetterTray.h"
#include "tests/game/DeskLetterTestSupport.h"

namespace {

using components::desk::DeskMat;
using namespace desk_letters_support;
using desk_fakes::FakeFolder;
using desk_fakes::FakeLayout;

class DeskMatTest : public DeskLetterTest {
 public:
  SpritePtr mat;
  std::shared_ptr<DeskMat> component;
  SpritePtr article;
  std::shared_ptr<FakeFolder> folder;
  Log folderTold;

  void SetUp() override {
    DeskLetterTest::SetUp();
    mat = target("deskmat", 480, 320, 400, 300);
    component = std::make_shared<DeskMat>();
    attach(mat, component);
    article = hidden("article");
    folder = std::make_shared<FakeFolder>(&folderTold);
    attach(named("article_folder"), folder);
    named("cursor");
    weekArticles(6);
  }

  // Who was told "inactivate", in scene order.
  Log inactivated() { return only(takeTold(), "inactivate:"); }
  // Every named entity but `spared`, as "inactivate:<name>".
  Log everyoneBut(const std::string& spared) {
    Log out;
    for (const auto& e : scene->_members)
      if (e->name != spared) out.push_back("inactivate:" + e->name);
    return out;
  }
};

TEST_F(DeskMatTest, APaperOpensItsArticleAndEveryoneElseStopsTakingInput) {
  EXPECT_EQ(component->get_LastArticleIndex(), -1);
  folder->open = true;
  auto paper = identified("paper_3", "paper", 100, 100);
  MouseEventHandler::DropFromTo(paper, mat);
  EXPECT_EQ(component->get_LastArticleIndex(), 3);
  Log heard = takeTold();
  EXPECT_EQ(only(heard, "show:article"), Log{"show:article"});
  EXPECT_EQ(only(heard, "fill_article:"), Log{"fill_article:article(a3)"});
  EXPECT_TRUE(article->visible);
  EXPECT_TRUE(article->active);
  // Exactly once each, the mat's own entity and the dragged paper included; not the view.
  Log expected = everyoneBut("article");
  EXPECT_EQ(only(heard, "inactivate:"), expected);
  EXPECT_EQ(played, Log{"play:put_article_on_desk"});
  EXPECT_EQ(folderTold, Log{"folder closed"});

  // A closed folder stays closed and is not told again.
  MouseEventHandler::DropFromTo(identified("paper_1", "paper"), mat);
  EXPECT_EQ(component->get_LastArticleIndex(), 1);
  EXPECT_EQ(folderTold, Log{"folder closed"});
}

TEST_F(DeskMatTest, APaperNameWithoutANumberReopensTheLastArticle) {
  struct Case {
    const char* name;
    int last;      // LastArticleIndex before the drop
    const char* filled;  // "" when nothing opens
  } cases[] = {
      {"paper_2", -1, "a2"},   {"paper_2_old", -1, "a2"}, {"paper", 4, "a4"},
      {"paper_x", 5, "a5"},    {"paper_", 1, "a1"},       {"paper_3x", 0, "a0"},
      // Before any article was opened there is nothing to reopen, nor beyond the week's.
      {"paper", -1, ""},       {"paper_9", -1, ""},
  };
  for (const Case& c : cases) {
    component->m_lastArticleIndex = c.last;
    article->set_visible(false);
    takeTold();
    component->onDropPaper(named(c.name), nullptr);
    const Log fills = only(takeTold(), "fill_article:");
    if (*c.filled) {
      EXPECT_EQ(fills, Log{std::string("fill_article:article(") + c.filled + ")"}) << c.name;
      EXPECT_EQ("a" + std::to_string(component->get_LastArticleIndex()), c.filled) << c.name;
    } else {
      EXPECT_TRUE(fills.empty()) << c.name;
      EXPECT_EQ(component->get_LastArticleIndex(), c.last) << c.name;
      EXPECT_FALSE(article->visible) << c.name;
    }
  }
}

TEST_F(DeskMatTest, EachPickedUpObjectOpensItsOwnView) {
  struct Case {
    const char* id;
    const char* view;
  } cases[] = {{"handbook", "handbook_picked_up"},
               {"report", "reportbook_picked_up"},
               {"checkbook", "checkbook_picked_up"},
               {"layout_paper", "layout_paper_picked_up"},
               {"employees", "employees_picked_up"}};
  for (const Case& c : cases) hidden(c.view);
  for (const Case& c : cases) {
    auto dragged = identified(std::string("desk_") + c.id, c.id);
    takeTold();
    MouseEventHandler::DropFromTo(dragged, mat);
    auto view = std::dynamic_pointer_cast<vesk::Sprite>(scene->get(c.view));
    EXPECT_TRUE(view->visible && view->active) << c.id;
    const Log heard = takeTold();
    EXPECT_EQ(only(heard, "show:"), Log{std::string("show:") + c.view}) << c.id;
    EXPECT_EQ(only(heard, "inactivate:"), everyoneBut(c.view)) << c.id;
    view->set_visible(false);
  }
  EXPECT_TRUE(played.empty());
}

TEST_F(DeskMatTest, ALetterOpensItsLargeSheet) {
  named("letter7");
  auto small = identified("letter7:small", "letter_rebel");
  MouseEventHandler::DropFromTo(small, mat);
  const Log heard = takeTold();
  EXPECT_EQ(only(heard, "show:"), Log{"show:letter7"});
  EXPECT_EQ(only(heard, "inactivate:"), everyoneBut("letter7"));
}

TEST_F(DeskMatTest, TheTraysTopPaperOpensWithoutTheMatsSound) {
  installDeskPack(deskFrames());
  auto traySprite = target("letter_tray", 100, 500, 100, 60);
  auto tray = std::make_shared<components::desk::LetterTray>();
  attach(traySprite, tray);
  tray->push(named("paper_2"));
  tray->push(named("paper_5"));
  takePlayed();
  // Pressed on the tray, dragged past the threshold, let go over the mat.
  moveTo(100, 500);
  press(100, 500);
  moveTo(300, 300);
  moveTo(480, 320);
  release(480, 320);
  EXPECT_EQ(component->get_LastArticleIndex(), 5);
  EXPECT_EQ(tray->m_paperQueue.size(), 1u);
  const Log heard = takeTold();
  EXPECT_EQ(only(heard, "fill_article:"), Log{"fill_article:article(a5)"});
  EXPECT_EQ(only(heard, "cursor.hide:"), Log{"cursor.hide:cursor"});
  EXPECT_EQ(takePlayed(), Log{"play:paper-sound_2"});  // the tray's drag, not the mat

  tray->m_paperQueue.clear();
  MouseEventHandler::DropFromTo(traySprite, mat);
  EXPECT_EQ(component->get_LastArticleIndex(), 5);
  EXPECT_TRUE(only(takeTold(), "fill_article:").empty());
}

TEST_F(DeskMatTest, APageOffTheLayoutPaperOpensItsArticleAndLeavesTheLayoutInCharge) {
  Log layoutTold;
  auto layout = std::make_shared<FakeLayout>(&layoutTold);  // page 2 holds article 5
  auto layoutView = hidden("layout_paper_picked_up");
  attach(layoutView, layout);
  auto page = identified("page_miniature", "layout_page");
  // Without the article's paper nothing changes.
  MouseEventHandler::DropFromTo(page, mat);
  EXPECT_TRUE(layoutTold.empty());
  EXPECT_EQ(component->get_LastArticleIndex(), -1);

  named("paper_5");
  takeTold();
  MouseEventHandler::DropFromTo(page, mat);
  EXPECT_EQ(layoutTold, Log{"clear page"});
  EXPECT_EQ(component->get_LastArticleIndex(), 5);
  const Log heard = takeTold();
  EXPECT_EQ(only(heard, "fill_article:"), Log{"fill_article:article(a5)"});
  // The article view stops the layout paper, then the layout paper takes input back from it.
  EXPECT_EQ(count(heard, "inactivate:layout_paper_picked_up"), 1);
  EXPECT_EQ(count(heard, "inactivate:article"), 1);
  EXPECT_EQ(count(heard, "inactivate:deskmat"), 2);

  // An empty page gives nothing back.
  layout->page = 1;
  MouseEventHandler::DropFromTo(page, mat);
  EXPECT_EQ(layoutTold, Log{"clear page"});
}

TEST_F(DeskMatTest, WhatTheMatCannotOpenIsIgnored) {
  auto plain = target("plain", 10, 10, 5, 5);
  MouseEventHandler::DropFromTo(plain, mat);
  MouseEventHandler::DropFromTo(identified("odd", "paper_page"), mat);
  EXPECT_TRUE(only(takeTold(), "inactivate:").empty());
  EXPECT_TRUE(played.empty());
  // Missing views are named once in the log and open nothing.
  scene->remove(scene->get("article"));
  MouseEventHandler::DropFromTo(identified("paper_1", "paper"), mat);
  MouseEventHandler::DropFromTo(identified("hb", "handbook"), mat);
  EXPECT_TRUE(only(takeTold(), "inactivate:").empty());
  EXPECT_EQ(component->get_LastArticleIndex(), -1);
  EXPECT_NE(std::find(traces.begin(), traces.end(), "scene has no entity \"article\""),
            traces.end());
}

TEST_F(DeskMatTest, ItIsMadeByName) {
  auto made = rt::ClassRegistry::instance().create("components.desk.DeskMat", {});
  auto mat2 = std::dynamic_pointer_cast<DeskMat>(made);
  ASSERT_TRUE(mat2);
  EXPECT_EQ(mat2->name, "DeskMat");
  EXPECT_EQ(mat2->type_info().find_property("LastArticleIndex")->get(*mat2).as_number(), -1);
}

}  // namespace
