// The letter stack at the top of the desk: fanning out under the pointer and back, where the
// sheets and the open area go, a held button keeping it closed, a dragged sheet leaving the
// row and coming back, and the stack switched off.
#include "game/desk/LetterDeskBundle.h"

#include "engine/scene/Scene.h"
#include "tests/game/DeskLetterTestSupport.h"

namespace {

using components::desk::LetterDeskBundle;
using namespace desk_letters_support;

class LetterBundleTest : public LetterDeskTest {
 public:
  std::shared_ptr<LetterDeskBundle> bundle;
  // The stack point: 38 % of 480, on the top edge.
  static constexpr double PX = 182;

  void SetUp() override {
    LetterDeskTest::SetUp();
    documents.text(std::string(Sounds::DOCUMENT),
                   "Event ( in-game );Sound;Volume\nhover_over_letters;hover_over_letters.wav;1\n");
    Sounds::Drop();
  }
  void TearDown() override {
    bundle = nullptr;
    LetterDeskTest::TearDown();
  }
  // A bundle of n plain letters (small sheets 40 wide).
  void make(int n) {
    std::string rows;
    for (int i = 1; i <= n; ++i) rows += "letter;" + std::to_string(i) + ";H;text;;;;;;;\n";
    documents.text(LetterManager::DOCUMENT, rows);
    LetterManager::Reset();
    bundle = LetterDeskBundle::create();
    for (size_t i = 0; i < bundle->m_letters.size(); ++i) hear(small(i));
  }
  SpritePtr small(size_t i) {
    return std::dynamic_pointer_cast<components::desk::Letter>(
               bundle->m_letters.at(i)->get("Letter"))
        ->get_smallLetter();
  }
  // Moves the pointer, runs the dispatcher and the bundle for one frame.
  void pointAt(double x, double y) {
    moveTo(x, y);
    bundle->update(1.0 / 60);
  }
  static double left(const SpritePtr& s) { return s->get_pos()->x - s->get_origin()->x; }
  static double right(const SpritePtr& s) { return left(s) + s->size->x; }
};

TEST_F(LetterBundleTest, TheRowFansOutAroundTheStackPoint) {
  struct Case {
    int letters;
    std::vector<double> xs;  // relative to the stack point
    double areaLeft, areaRight;
  } cases[] = {
      {3, {-30, 10, 50}, -30, 90},
      {2, {-40, 0}, -40, 40},
      // A single sheet: the open area covers the sheet itself, so it never closes under it.
      {1, {0}, 0, 40},
  };
  for (const Case& c : cases) {
    scene->empty();
    make(c.letters);
    EXPECT_FALSE(bundle->isOpen);
    pointAt(PX + 5, 20);
    EXPECT_TRUE(bundle->isOpen) << c.letters;
    at(now + 0.2);
    for (size_t i = 0; i < c.xs.size(); ++i) {
      EXPECT_EQ(small(i)->get_pos()->x, PX + c.xs[i]) << c.letters << " " << i;
      EXPECT_EQ(small(i)->get_pos()->y, 40) << c.letters << " " << i;
    }
    EXPECT_EQ(left(bundle->m_bundleOpenArea), PX + c.areaLeft) << c.letters;
    EXPECT_EQ(right(bundle->m_bundleOpenArea), PX + c.areaRight) << c.letters;
  }
  EXPECT_EQ(count(played, "play:hover_over_letters"), 3);
}

TEST_F(LetterBundleTest, ASingleLetterStaysOpenAllAcrossItsSheet) {
  make(1);
  pointAt(PX + 5, 20);
  at(0.2);
  for (double x : {PX + 5, PX + 25, PX + 38, PX + 30, PX + 2}) {
    pointAt(x, 60);
    EXPECT_TRUE(bundle->isOpen) << x;
  }
  EXPECT_EQ(count(played, "play:hover_over_letters"), 1);
  // Leaving the open area closes the row and the sheets go back onto the stack, switched off.
  takeTold();
  pointAt(PX + 5, 200);
  EXPECT_FALSE(bundle->isOpen);
  at(0.6);
  EXPECT_EQ(small(0)->get_pos()->x, PX);
  EXPECT_EQ(small(0)->get_pos()->y, 0);
  EXPECT_EQ(count(takeTold(), "inactivate:letter1:small"), 1);
}

TEST_F(LetterBundleTest, AHeldButtonKeepsTheStackClosedUntilReleased) {
  make(2);
  target("desk", 240, 135, 480, 270, -1);  // what lies under the stack
  target("paper_1", 400, 200, 40, 40);
  pointAt(400, 200);
  press(400, 200);
  pointAt(300, 100);
  pointAt(PX + 5, 20);  // dragging over the stack
  EXPECT_FALSE(bundle->isOpen);
  release(PX + 5, 20);
  pointAt(PX + 5, 20);
  EXPECT_TRUE(bundle->isOpen);
}

TEST_F(LetterBundleTest, WithoutLettersThereIsNothingToOpen) {
  make(0);
  EXPECT_EQ(bundle->m_bundleClosedArea->size->x, 0);
  EXPECT_EQ(bundle->m_bundleOpenArea->size->x, 0);
  pointAt(PX, 0);
  EXPECT_FALSE(bundle->isOpen);
  EXPECT_TRUE(played.empty());
}

TEST_F(LetterBundleTest, SwitchedOffItNeitherOpensNorCloses) {
  make(2);
  bundle->events->fire("inactivate");
  pointAt(PX + 5, 20);
  EXPECT_FALSE(bundle->isOpen);
  bundle->events->fire("activate");
  pointAt(PX + 5, 20);
  EXPECT_TRUE(bundle->isOpen);
  bundle->events->fire("inactivate");
  pointAt(PX + 5, 250);
  EXPECT_TRUE(bundle->isOpen);
}

TEST_F(LetterBundleTest, ADraggedSheetLeavesTheRowUntilItIsShownAgain) {
  make(3);
  pointAt(PX + 5, 20);
  at(0.2);
  auto sheet = small(1);
  sheet->events->fire("mouse.on_drag", rt::Value(sheet));
  EXPECT_FALSE(sheet->visible);
  EXPECT_EQ(sheet->get_pos()->x, PX);
  EXPECT_EQ(sheet->get_pos()->y, 0);
  EXPECT_FALSE(bundle->isOpen);
  at(0.5);
  EXPECT_EQ(small(2)->get_pos()->x, PX);  // the others went back onto the stack
  // Returned by a drop target while the row is open, it takes its place in the row again.
  pointAt(PX + 5, 20);
  ASSERT_TRUE(bundle->isOpen);
  sheet->events->fire("show", rt::Value(sheet));
  EXPECT_TRUE(sheet->visible);
  EXPECT_TRUE(sheet->active);
  at(0.8);
  EXPECT_EQ(sheet->get_pos()->x, PX + 10);
  EXPECT_EQ(sheet->get_pos()->y, 40);
}

TEST_F(LetterBundleTest, APointedSheetLiftsAndOneLeftWhileClosedGoesBackToTheStack) {
  make(2);
  pointAt(PX + 5, 20);
  at(0.2);
  auto sheet = small(0);
  auto over = rt::Value(rt::Record::make({{"from", rt::Value()}, {"to", rt::Value(sheet)}}));
  bundle->onHoverLetterEnter(over);
  at(0.4);
  EXPECT_EQ(sheet->get_pos()->y, 50);
  bundle->onHoverLetterExit(over);
  at(0.6);
  EXPECT_EQ(sheet->get_pos()->y, 40);
  pointAt(PX + 5, 250);
  ASSERT_FALSE(bundle->isOpen);
  takeTold();
  bundle->onHoverLetterExit(over);
  at(0.9);
  EXPECT_EQ(sheet->get_pos()->x, PX);
  EXPECT_EQ(sheet->get_pos()->y, 0);
  EXPECT_EQ(count(takeTold(), "inactivate:letter1:small"), 1);
}

}  // namespace
