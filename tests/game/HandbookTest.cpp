// The open handbook: page turning by releases on the top corners, the slides in and out with
// their sounds, the pointer given back on "hide", and the first week's tutorial.
#include <gtest/gtest.h>

#include "engine/visuals/Sprite.h"
#include "game/layout/Handbook.h"
#include "game/model/WeekManager.h"
#include "renderer/math/Rectangle.h"
#include "tests/game/BooksTestSupport.h"

namespace {

using components::Handbook;
using layout_test::frameEntry;
using Log = std::vector<std::string>;

// Pages of 200 by 300 side by side; the book lies unscaled at (100, 50), so the next-page
// corner covers x 280 to 300 and the previous-page corner x 100 to 120, both y 50 to 67.
const std::string PAGES = frameEntry("handbook/page_1", 0, 0, 200, 300) + "," +
                          frameEntry("handbook/page_2", 200, 0, 200, 300) + "," +
                          frameEntry("handbook/page_3", 400, 0, 200, 300);
const std::string TUTORIAL = frameEntry("tutorials/tutorial_turn_page", 0, 300, 60, 40) + "," +
                             frameEntry("tutorials/tutorial_pointer", 60, 300, 10, 10);

class HandbookTest : public books_test::BooksTest {
 public:
  std::shared_ptr<vesk::Sprite> bookEntity;
  std::shared_ptr<Handbook> book;

  void SetUp() override {
    BooksTest::SetUp();
    WeekManager::instance()->m_currentWeek = 0;
  }

  void build(const std::string& frames = PAGES + "," + TUTORIAL) {
    pack("desk", frames);
    documents.publish();
    bookEntity = bookSprite("handbook_picked_up", 100, 50, 200, 300);
    book = std::make_shared<Handbook>(
        rt::Value(ParcelManager::findTexturePackerBundle("desk")->packData));
    bookEntity->add(book);
    scene->init();
    takePlayed();
  }
  double pageX() const { return bookEntity->uv->x; }
  double y() const { return bookEntity->get_pos()->y; }
  bool tutorialShown() const {
    return book->get_tutorialHandbook()->visible && book->get_tutorialHandbookPointer()->visible;
  }
};

TEST_F(HandbookTest, ReleasesOnTheCornersTurnThePagesWithoutWrapping) {
  build();
  EXPECT_EQ(pageX(), 0);
  struct Release {
    double x, y;
    int button;
    int page;  // after the release
    Log played;
  } releases[] = {
      {110, 60, 1, 0, {"page_turn"}},  // previous on the first page: heard, no turn
      {290, 60, 1, 1, {"page_turn"}},  {290, 60, 3, 2, {"page_turn"}},  // any button
      {295, 55, 1, 2, {"page_turn"}},  // next on the last page: heard, no turn
      {200, 200, 1, 2, {}},            // the middle of the page
      {290, 80, 1, 2, {}},             // just below the corner
      {110, 60, 1, 1, {"page_turn"}},  {115, 65, 2, 0, {"page_turn"}},
  };
  for (const Release& r : releases) {
    up(r.x, r.y, r.button);
    EXPECT_EQ(book->get_currentPage(), r.page) << r.x << "," << r.y;
    EXPECT_EQ(pageX(), 200.0 * r.page) << r.x << "," << r.y;
    EXPECT_EQ(takePlayed(), r.played) << r.x << "," << r.y;
  }
}

TEST_F(HandbookTest, TheCornersFollowTheBook) {
  build();
  bookEntity->set_pos(calvane::Vector::create(500, 300));
  up(290, 60);
  EXPECT_EQ(book->get_currentPage(), 0);
  up(690, 310);
  EXPECT_EQ(book->get_currentPage(), 1);
}

TEST_F(HandbookTest, ReleasesAreNotHeardOnceRemoved) {
  build();
  bookEntity->remove(Handbook::NAME);
  up(290, 60);
  EXPECT_EQ(book->get_currentPage(), 0);
  EXPECT_TRUE(takePlayed().empty());
}

TEST_F(HandbookTest, ShowSlidesToTheMiddleAndHideBelowTheScreen) {
  build();
  bookEntity->events->fire("show");
  EXPECT_EQ(takePlayed(), Log{"open_handbook"});
  EXPECT_TRUE(book->get_isShowing());
  at(0.1);
  at(0.2);
  EXPECT_EQ(y(), 320);
  EXPECT_EQ(bookEntity->get_pos()->x, 100);
  now = 0.3;
  bookEntity->events->fire("hide");
  EXPECT_EQ(takePlayed(), Log{"close_handbook"});
  EXPECT_FALSE(book->get_isShowing());
  at(0.5);
  // The bottom edge plus half the book's height at ratio 2.
  EXPECT_EQ(y(), 640 + 300);
  EXPECT_TRUE(bookEntity->visible) << "the slide alone takes the book away";
}

TEST_F(HandbookTest, AShowStopsTheSlideOutAndAHideLetsTheSlideInRunOn) {
  build();
  bookEntity->events->fire("hide");
  at(0.1);
  bookEntity->events->fire("show");
  at(0.2);  // the hide would have ended here
  at(0.3);
  EXPECT_NEAR(y(), 320, 1e-9);
  at(0.5);
  EXPECT_NEAR(y(), 320, 1e-9);

  bookEntity->events->fire("show");
  at(0.6);
  bookEntity->events->fire("hide");
  at(0.7);
  at(0.8);
  EXPECT_NEAR(y(), 940, 1e-9) << "the later slide ends later";
}

TEST_F(HandbookTest, HideGivesEveryEntityItsPointerBackAndShowTakesNone) {
  build();
  Log heard;
  auto other = vesk::Entity::create(rt::Record::make({{"name", "report"}}));
  other->set_active(false);
  for (const char* e : {"activate", "inactivate"})
    other->events->listen(e, [&heard, e](const rt::Value&) { heard.push_back(e); });
  bookEntity->events->fire("show");
  EXPECT_TRUE(heard.empty());
  bookEntity->events->fire("hide");
  EXPECT_EQ(heard, Log{"activate"});
}

TEST_F(HandbookTest, TheFirstWeeksTutorialShowsTwoSecondsAfterTheSlideIn) {
  build();
  EXPECT_FALSE(book->get_tutorialHandbook()->visible);
  EXPECT_FALSE(book->get_tutorialHandbookPointer()->visible);
  bookEntity->events->fire("show");
  at(0.2);
  at(2.1);
  EXPECT_FALSE(tutorialShown());
  at(2.2);
  EXPECT_TRUE(tutorialShown());
  // Hiding the book hides the tutorial; the next show offers it again.
  bookEntity->events->fire("hide");
  EXPECT_FALSE(book->get_tutorialHandbook()->visible);
  EXPECT_FALSE(book->get_tutorialHandbookPointer()->visible);
}

TEST_F(HandbookTest, TheFirstTurnToTheNextPageEndsTheTutorialForGood) {
  build();
  bookEntity->events->fire("show");
  at(0.2);
  at(1.0);
  up(290, 330);  // during the wait, the book now at the middle of the screen
  EXPECT_TRUE(book->get_pressedNext());
  at(2.2);
  EXPECT_FALSE(tutorialShown());
  now = 3;
  bookEntity->events->fire("hide");
  at(3.2);
  now = 4;
  bookEntity->events->fire("show");
  at(4.2);
  at(6.5);
  EXPECT_FALSE(tutorialShown());
}

TEST_F(HandbookTest, ASecondShowWithinTheWaitRestartsIt) {
  build();
  bookEntity->events->fire("show");
  at(0.2);  // the wait runs to 2.2
  now = 1.0;
  bookEntity->events->fire("show");
  at(1.25);  // this slide has ended: a new wait runs to 3.25
  at(2.5);
  EXPECT_FALSE(tutorialShown());
  at(3.3);
  EXPECT_TRUE(tutorialShown());
}

TEST_F(HandbookTest, NoTutorialAfterTheFirstWeek) {
  build();
  WeekManager::instance()->m_currentWeek = 1;
  bookEntity->events->fire("show");
  at(0.2);
  at(2.2);
  at(5);
  EXPECT_FALSE(tutorialShown());
}

TEST_F(HandbookTest, AMissingFrameIsNamedWhenTheBookIsBuilt) {
  const std::string frames[] = {"handbook/page_1", "handbook/page_2", "handbook/page_3",
                                "tutorials/tutorial_turn_page", "tutorials/tutorial_pointer"};
  for (const std::string& missing : frames) {
    std::string entries;
    int i = 0;
    for (const std::string& f : frames)
      if (f != missing) entries += (entries.empty() ? "" : ",") + frameEntry(f, 0, 20 * i++, 200, 20);
    ParcelManager::reset();
    documents = MemoryDocuments{};
    pack("desk", entries);
    documents.publish();
    auto entity = bookSprite("handbook_picked_up", 0, 0, 200, 300);
    entity->add(std::make_shared<Handbook>(
        rt::Value(ParcelManager::findTexturePackerBundle("desk")->packData)));
    try {
      entity->_init();
      ADD_FAILURE() << missing << " was not missed";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("\"" + missing + "\""), std::string::npos)
          << e.what();
    }
    entity->destroy();
  }
}

}  // namespace
