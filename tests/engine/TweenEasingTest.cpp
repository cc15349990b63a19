/*
 * Checks the quad and linear curves: calculate(k) maps progress to a fraction and ease(t, begin,
 * change, duration) scales it. For example, ease-in at half of any duration gives 10 + 20 * 0.25 =
 * 15. It also checks that inputs are not clamped, that zero durations give NaN or infinity, and
 * that each getter returns a new object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/tween/easing/Easing.h"

using namespace vesk::tween::easing;

namespace {
struct Row {
  const char* name;
  IEasingPtr easing;
  // ease_half is 10 + 20 * at_half, the value expected at half of any duration.
  double at_half, at_quarter, at_three_quarters, ease_half;  // ease(d/2, 10, 20, d)
};
std::vector<Row> rows() {
  return {{"linear", Linear::get_easeNone(), 0.5, 0.25, 0.75, 20},
          {"in", Quad::get_easeIn(), 0.25, 0.0625, 0.5625, 15},
          {"out", Quad::get_easeOut(), 0.75, 0.4375, 0.9375, 25},
          {"inout", Quad::get_easeInOut(), 0.5, 0.125, 0.875, 20}};
}
}  // namespace

TEST(TweenEasing, ValuesAtKeyPoints) {
  for (const Row& r : rows()) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.easing->calculate(0), 0);
    EXPECT_EQ(r.easing->calculate(1), 1);
    EXPECT_EQ(r.easing->calculate(0.5), r.at_half);
    EXPECT_EQ(r.easing->calculate(0.25), r.at_quarter);
    EXPECT_EQ(r.easing->calculate(0.75), r.at_three_quarters);
    // Three durations give the same result, so only t/d matters.
    for (double d : {2.0, 3.0, 0.5})
      EXPECT_DOUBLE_EQ(r.easing->ease(d / 2, 10, 20, d), r.ease_half);
    EXPECT_DOUBLE_EQ(r.easing->ease(4, 10, 20, 4), 30);
  }
}

TEST(TweenEasing, InputsAreNotClampedAndZeroDurationIsNotGuarded) {
  // k=2 on ease-out lands back at 0 and k=-1 on ease-in gives 1, so out-of-range progress is not
  // clamped.
  EXPECT_EQ(Quad::get_easeOut()->calculate(2), 0);
  EXPECT_EQ(Quad::get_easeIn()->calculate(-1), 1);
  // With d=0, t/d is 0/0 (NaN) or 1/0 (infinity).
  EXPECT_TRUE(std::isnan(Linear::get_easeNone()->ease(0, 10, 20, 0)));
  EXPECT_TRUE(std::isinf(Quad::get_easeIn()->ease(1, 10, 20, 0)));
  // A k that is not a number takes the second branch of the in-out curve.
  EXPECT_TRUE(std::isnan(Quad::get_easeInOut()->calculate(std::nan(""))));
}

TEST(TweenEasing, EachReadMakesANewInterchangeableObject) {
  IEasingPtr a = Quad::get_easeOut(), b = Quad::get_easeOut();
  // Compares pointers: each call returns a distinct object, but both give equal outputs.
  EXPECT_NE(a, b);
  EXPECT_EQ(a->calculate(0.3), b->calculate(0.3));
}
