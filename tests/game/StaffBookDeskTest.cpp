// The closed staff book on the desk: out to the right on "hide", back to the right edge on
// "show", and a show stops a hide still sliding while a hide lets a show run on.
#include <gtest/gtest.h>

#include "game/layout/EmployeesDesk.h"
#include "tests/game/SlideTestSupport.h"

namespace {

using components::desk::EmployeesDesk;

class StaffBookDeskTest : public SlideTest {
 public:
  void SetUp() override {
    SlideTest::SetUp();
    book->add(std::make_shared<EmployeesDesk>());
  }
};

// The right edge is 960; hidden, the book lies one scaled width (2 x 40) beyond it.
TEST_F(StaffBookDeskTest, SlidesAlongXOnly) {
  struct Step {
    double t;
    const char* event;  // fired at t, before the frame
    double x;
  } steps[] = {{0, "hide", 900}, {0.2, nullptr, 1040}, {0.3, "show", 1040},
               {0.5, nullptr, 960}, {0.6, "show", 960}, {0.8, nullptr, 960}};
  for (const Step& s : steps) {
    now = s.t;
    if (s.event) fire(s.event);
    at(s.t);
    EXPECT_EQ(x(), s.x) << s.t;
    EXPECT_EQ(y(), 100) << s.t;
  }
}

TEST_F(StaffBookDeskTest, AShowStopsAHideStillSliding) {
  fire("hide");
  at(0.1);
  const double midway = x();
  EXPECT_GT(midway, 900);
  EXPECT_LT(midway, 1040);
  fire("show");
  at(0.2);  // the hide would have ended here
  EXPECT_LT(x(), 1040);
  at(0.3);
  EXPECT_EQ(x(), 960);
  at(0.5);
  EXPECT_EQ(x(), 960);
}

TEST_F(StaffBookDeskTest, AHideLetsAShowRunOnAndEndsLast) {
  fire("show");
  at(0.1);
  fire("hide");
  at(0.2);
  at(0.3);
  EXPECT_NEAR(x(), 1040, 1e-9);
}

TEST_F(StaffBookDeskTest, OnlyASpriteCarriesIt) {
  auto plain = vesk::Entity::create(rt::Record::make({{"name", "plain"}}));
  EXPECT_THROW(plain->add(std::make_shared<EmployeesDesk>()), std::runtime_error);
}

}  // namespace
