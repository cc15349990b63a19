// The drop dispatch the desk's drop targets share, and the two lookups they share: the paper a
// dropped object stands for, and the article a page dragged off the layout paper gives back.
#include <gtest/gtest.h>

#include "game/components/DeskDrop.h"
#include "game/components/ObjectIdentifier.h"
#include "tests/game/DeskFakes.h"
#include "tests/game/MouseTestSupport.h"

namespace {

using components::DeskDropTarget;
using components::ObjectIdentifier;
using namespace desk_fakes;
using EntityPtr = std::shared_ptr<vesk::Entity>;

// Writes "handler(from)" for every handler the dispatch calls.
class RecordingTarget : public DeskDropTarget {
 public:
  // Cleared by the tests between dispatches, so a single expected entry shows that exactly one
  // handler ran.
  Log calls;
  void record(const char* what, const EntityPtr& from) {
    // An empty dragged entity is written as null, so a handler reached without one still shows in
    // the log.
    calls.push_back(std::string(what) + "(" + (from ? from->name : "null") + ")");
  }
  void onDropPaper(const EntityPtr& f, const EntityPtr&) override { record("paper", f); }
  void onDropLetter(const EntityPtr& f, const EntityPtr&) override { record("letter", f); }
  void onDropLayoutPage(const EntityPtr& f, const EntityPtr&) override { record("page", f); }
  void onDropHandbook(const EntityPtr& f, const EntityPtr&) override { record("handbook", f); }
  void onDropReport(const EntityPtr& f, const EntityPtr&) override { record("report", f); }
  void onDropCheckbook(const EntityPtr& f, const EntityPtr&) override { record("checkbook", f); }
  void onDropLayoutPaper(const EntityPtr& f, const EntityPtr&) override { record("layout", f); }
  void onDropEmployees(const EntityPtr& f, const EntityPtr&) override { record("employees", f); }
};

class DeskDrop : public MouseTest {
 public:
  RecordingTarget target;
  // Gets a hide entry each time the cursor entity receives cursor.hide.
  Log cursor;

  void SetUp() override {
    MouseTest::SetUp();
    auto c = entity("cursor");
    c->events->listen("cursor.hide", [this](const rt::Value&) { cursor.push_back("hide"); });
  }
  EntityPtr carrying(const std::string& name, std::shared_ptr<vesk::Component> component) {
    auto e = entity(name);
    e->add(component);
    return e;
  }
};

TEST_F(DeskDrop, TheIdentifierPicksTheHandler) {
  // Exact identifiers pick their own handler, and every letter_ variant listed goes to the letter
  // handler. A different case, an unknown suffix or an empty identifier is ignored.
  struct Case {
    const char* id;
    const char* call;  // "" for ignored
  } cases[] = {
      {"paper", "paper"},         {"handbook", "handbook"},        {"report", "report"},
      {"checkbook", "checkbook"}, {"layout_paper", "layout"},      {"layout_page", "page"},
      {"employees", "employees"}, {"letter", "letter"},            {"letter_propaganda", "letter"},
      {"letter_loyalist", "letter"}, {"letter_rebel", "letter"},   {"letter_industry", "letter"},
      {"letter_note", "letter"},  {"Paper", ""},                   {"paper_page", ""},
      {"", ""},
  };
  auto to = entity("deskmat");
  for (const Case& c : cases) {
    auto from = carrying("dragged", std::make_shared<ObjectIdentifier>(c.id));
    target.calls.clear();
    // This overload takes one record holding from and to, unlike the two-entity overload used in
    // the next test.
    auto result = target.dispatchDrop(rt::Value(rt::Record::make(
        {{"from", rt::Value(from)}, {"to", rt::Value(to)}})));
    // An empty call string marks an ignored case, and the test checks its first character.
    if (*c.call) {
      EXPECT_EQ(target.calls, Log{std::string(c.call) + "(dragged)"}) << c.id;
      EXPECT_EQ(result.kind, DeskDropTarget::DropKind::Identified) << c.id;
      // The result carries the identifier it matched, such as letter_rebel, not the handler name.
      EXPECT_EQ(result.id, c.id);
    } else {
      EXPECT_TRUE(target.calls.empty()) << c.id;
      EXPECT_EQ(result.kind, DeskDropTarget::DropKind::Ignored) << c.id;
    }
    // Removed so that only one entity named dragged exists when the next case makes its own.
    scene->remove(from);
  }
  // None of the identified drops in these cases hides the cursor; the tray below does.
  EXPECT_TRUE(cursor.empty());
}

TEST_F(DeskDrop, ATrayGivesItsTopPaperAndHidesTheCursor) {
  auto tray = std::make_shared<FakeTray>();
  auto trayEntity = carrying("letter_tray", tray);
  // The fake tray pops from the back, so paper_2 is the one handed over.
  tray->queue = {entity("paper_1"), entity("paper_2")};
  auto result = target.dispatchDrop(trayEntity, nullptr);
  EXPECT_EQ(result.kind, DeskDropTarget::DropKind::FromTray);
  EXPECT_EQ(target.calls, Log{"paper(paper_2)"});
  EXPECT_EQ(cursor, Log{"hide"});
  EXPECT_EQ(tray->queue.size(), 1u);

  tray->queue.clear();
  target.calls.clear();
  // An empty tray is Ignored, calls no handler and does not hide the cursor a second time.
  EXPECT_EQ(target.dispatchDrop(trayEntity, nullptr).kind, DeskDropTarget::DropKind::Ignored);
  EXPECT_TRUE(target.calls.empty());
  EXPECT_EQ(cursor, Log{"hide"});
  // Neither identifier nor tray, or nothing at all.
  EXPECT_EQ(target.dispatchDrop(entity("plain"), nullptr).kind,
            DeskDropTarget::DropKind::Ignored);
  EXPECT_EQ(target.dispatchDrop(EntityPtr{}, nullptr).kind, DeskDropTarget::DropKind::Ignored);
}

TEST_F(DeskDrop, TheOpenArticleStandsForTheLastPaperPutOnTheMat) {
  auto paper3 = entity("paper_3");
  EXPECT_EQ(components::paperOfDropped(paper3), paper3);
  auto article = entity("article");
  // The view maps to a paper through the desk mat's last article index, so with no deskmat entity
  // holding a mat it maps to nothing.
  EXPECT_EQ(components::paperOfDropped(article), nullptr);  // no desk mat yet
  entity("deskmat")->add(std::make_shared<FakeDeskMat>());
  // The fake mat gives 4, and there is no paper_4 yet.
  EXPECT_EQ(components::paperOfDropped(article), nullptr);  // mat says 4, no paper_4
  auto paper4 = entity("paper_4");
  EXPECT_EQ(components::paperOfDropped(article), paper4);
}

TEST_F(DeskDrop, APageGivesBackItsArticleOnlyWhenEverythingIsThere) {
  Log told;
  EXPECT_EQ(components::takeCurrentLayoutPageArticle(), nullptr);  // no layout paper
  auto layout = std::make_shared<FakeLayout>(&told);
  entity("layout_paper_picked_up")->add(layout);
  // Page 2 holds article 5, but there is no paper_5: the page keeps it.
  EXPECT_EQ(components::takeCurrentLayoutPageArticle(), nullptr);
  EXPECT_TRUE(told.empty());
  auto paper5 = entity("paper_5");
  // The fake answers 5 only for entry 1, and page 2 yields article 5, so the entry asked for is
  // the page minus one. Now paper_5 exists and is handed back.
  EXPECT_EQ(components::takeCurrentLayoutPageArticle(), paper5);
  // Handing the article back clears the current page once.
  EXPECT_EQ(told, Log{"clear page"});
  // Page 1 is empty (-1).
  layout->page = 1;
  // Index -1 counts as empty even though an entity named paper_-1 exists.
  entity("paper_-1");
  EXPECT_EQ(components::takeCurrentLayoutPageArticle(), nullptr);
  // The log still holds one clear, so an empty page is left as it is.
  EXPECT_EQ(told, Log{"clear page"});
}

}  // namespace
