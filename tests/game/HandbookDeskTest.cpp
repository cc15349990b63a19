// The closed handbook on the desk: up out of view on "hide", back to the top edge on "show";
// neither stops the other, so the later slide decides where the book rests.
#include <gtest/gtest.h>

#include "game/layout/HandbookDesk.h"
#include "tests/game/SlideTestSupport.h"

namespace {

using components::desk::HandbookDesk;

class HandbookDeskTest : public SlideTest {
 public:
  void SetUp() override {
    SlideTest::SetUp();
    book->add(std::make_shared<HandbookDesk>());
  }
};

// Hidden, the book lies one scaled height (2 x 30) above y 0.
TEST_F(HandbookDeskTest, SlidesAlongYOnly) {
  struct Step {
    double t;
    const char* event;
    double y;
  } steps[] = {{0, "hide", 100}, {0.2, nullptr, -60}, {0.3, "hide", -60},
               {0.5, nullptr, -60}, {0.6, "show", -60}, {0.8, nullptr, 0},
               {0.9, "show", 0},    {1.1, nullptr, 0}};
  for (const auto& s : steps) {
    now = s.t;
    if (s.event) fire(s.event);
    at(s.t);
    EXPECT_EQ(y(), s.y) << s.t;
    EXPECT_EQ(x(), 900) << s.t;
  }
}

TEST_F(HandbookDeskTest, TheLaterSlideDecides) {
  fire("show");
  at(0.1);
  fire("hide");
  at(0.2);
  at(0.3);
  EXPECT_NEAR(y(), -60, 1e-9);
}

TEST_F(HandbookDeskTest, TheHiddenPlaceFollowsTheRatioAtTheTime) {
  utility::Resolution::initialize(calvane::Vector::create(480, 320),
                                  calvane::Vector::create(1440, 960));
  fire("hide");
  at(0.3);
  EXPECT_EQ(y(), -90);
}

}  // namespace
