// The print folder: desk objects dropped on it come back where they belong, a page dragged off
// the layout paper gives its article back, and the layout paper starts a new week.
#include <gtest/gtest.h>

#include "engine/core/Events.h"
#include "engine/visuals/Sprite.h"
#include "game/components/MouseEvents.h"
#include "game/components/ObjectIdentifier.h"
#include "game/layout/PrintFolder.h"
#include "tests/game/DeskFakes.h"
#include "tests/game/MouseTestSupport.h"

namespace {

using components::ObjectIdentifier;
using components::PrintFolder;
using namespace desk_fakes;

// Each test starts from a folder entity named "print_folder" whose PrintFolder component is
// initialised before anything is dropped on it. `told` gathers, in order, the notes from the
// hidden objects' "show" listeners and from FakeLayout.
class PrintFolderTest : public MouseTest {
 public:
  std::shared_ptr<vesk::Entity> folder;
  Log told;

  void SetUp() override {
    MouseTest::SetUp();
    folder = entity("print_folder");
    folder->add(std::make_shared<PrintFolder>());
    folder->_init();
  }
  // A hidden, inactive sprite in the scene that notes "show" in `told`.
  std::shared_ptr<vesk::Sprite> hiddenObject(const std::string& name) {
    auto e = vesk::Entity::create<vesk::Sprite>(rt::Record::make({{"name", name}}));
    e->set_visible(false);
    e->set_active(false);
    // A shared_ptr captured in the lambda would be held by the sprite's own event list and keep
    // the sprite alive. The weak pointer avoids that cycle.
    std::weak_ptr<vesk::Sprite> weak = e;
    e->events->listen("show", [this, weak, name](const rt::Value&) {
      // Visibility is read at the moment "show" fires, so "(hidden)" proves the object was told
      // before the folder made it visible.
      told.push_back("show " + name + (weak.lock()->visible ? " (visible)" : " (hidden)"));
    });
    return e;
  }
  // The tests vary only this id and the entity name to choose which case the folder handles.
  std::shared_ptr<vesk::Entity> dragged(const std::string& name, const std::string& id) {
    auto e = vesk::Entity::create(rt::Record::make({{"name", name}}));
    e->add(std::make_shared<ObjectIdentifier>(id));
    return e;
  }
};

TEST_F(PrintFolderTest, ReturnedObjectsAreToldBeforeTheyShow) {
  int newWeeks = 0;
  // The global event bus may not exist yet, and the listener needs it before the layout paper's
  // drop sends "on_new_week".
  if (!vesk::Vesk::events) vesk::Vesk::events = std::make_shared<vesk::Events>();
  vesk::Vesk::events->listen("on_new_week", [&](const rt::Value&) { ++newWeeks; });
  struct Case {
    const char* id;
    const char* object;
  } cases[] = {{"handbook", "handbook"},
               {"report", "report"},
               {"checkbook", "checkbook"},
               {"layout_paper", "layout_paper"}};
  // Each identified object comes back hidden-then-shown: one "show" note while it is still hidden,
  // then it is visible and active.
  for (const Case& c : cases) {
    auto object = hiddenObject(c.object);
    told.clear();
    MouseEventHandler::DropFromTo(dragged("dragged", c.id), folder);
    EXPECT_EQ(told, Log{std::string("show ") + c.object + " (hidden)"}) << c.id;
    EXPECT_TRUE(object->visible) << c.id;
    EXPECT_TRUE(object->get_active()) << c.id;
  }
  // Of the four drops, only the layout paper starts a week.
  EXPECT_EQ(newWeeks, 1);
}

// A dragged "paper" brings back the deskmat's last article, paper_4. A paper sprite dropped on its
// own comes back visible. Neither path fires "show", so `told` stays empty.
TEST_F(PrintFolderTest, PapersComeBackWithoutBeingTold) {
  auto mat = entity("deskmat");
  mat->add(std::make_shared<FakeDeskMat>());  // last article 4
  auto paper4 = hiddenObject("paper_4");
  auto opened = dragged("article", "paper");
  MouseEventHandler::DropFromTo(opened, folder);
  EXPECT_TRUE(paper4->visible);
  EXPECT_TRUE(paper4->get_active());

  auto paper1 = hiddenObject("paper_1");
  paper1->add(std::make_shared<ObjectIdentifier>("paper"));
  MouseEventHandler::DropFromTo(paper1, folder);
  EXPECT_TRUE(paper1->visible);
  EXPECT_TRUE(told.empty());
}

TEST_F(PrintFolderTest, APageOffTheLayoutGivesItsOwnArticleBack) {
  auto layoutEntity = entity("layout_paper_picked_up");
  auto layout = std::make_shared<FakeLayout>(&told);  // page 2 holds article 5
  layoutEntity->add(layout);
  auto paper5 = hiddenObject("paper_5");
  auto paper6 = hiddenObject("paper_6");
  // Page 2 gives article 5 back: paper_5 shows, paper_6 stays hidden, and the layout is told to
  // clear that page.
  MouseEventHandler::DropFromTo(dragged("article_small_5", "layout_page"), folder);
  EXPECT_TRUE(paper5->visible);
  EXPECT_FALSE(paper6->visible);
  EXPECT_EQ(told, Log{"clear page"});

  told.clear();
  layout->page = 1;  // an empty page
  MouseEventHandler::DropFromTo(dragged("article_small_5", "layout_page"), folder);
  // An empty page returns nothing and clears nothing.
  EXPECT_TRUE(told.empty());
}

// A letter, the staff folder and an unidentified entity leave the hidden employees object alone.
// An empty tray leaves the cursor shown, while a tray with a queued paper shows that paper and
// hides the cursor once.
TEST_F(PrintFolderTest, LettersTraysAndStrangers) {
  auto cursorEntity = entity("cursor");
  int cursorHides = 0;
  cursorEntity->events->listen("cursor.hide", [&](const rt::Value&) { ++cursorHides; });
  auto employees = hiddenObject("employees");
  MouseEventHandler::DropFromTo(dragged("letter_1", "letter"), folder);
  MouseEventHandler::DropFromTo(dragged("staff", "employees"), folder);
  MouseEventHandler::DropFromTo(entity("stranger"), folder);
  EXPECT_FALSE(employees->visible);

  auto trayEntity = entity("tray");
  auto tray = std::make_shared<FakeTray>();
  trayEntity->add(tray);
  MouseEventHandler::DropFromTo(trayEntity, folder);
  EXPECT_EQ(cursorHides, 0);
  auto paper3 = hiddenObject("paper_3");
  tray->queue.push_back(paper3);
  MouseEventHandler::DropFromTo(trayEntity, folder);
  EXPECT_TRUE(paper3->visible);
  EXPECT_EQ(cursorHides, 1);
}

}  // namespace
