/*
 * Checks the seeded minimal-standard generator and the Maths helpers. It pins exact states from
 * known seeds, the ranges each draw operation produces, and that twin generators with one seed
 * stay in step call for call. It also covers how reset and set_initial move the starting point,
 * reflection access by name, and the edge cases of the numeric helpers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/utils/Maths.h"
#include "engine/utils/Random.h"
#include "runtime/Reflect.h"

using vesk::utils::Maths;
using vesk::utils::Random;

TEST(Random, SeedOneGivesTheMinimalStandardSequence) {
  Random r(1);
  // get() answers the state divided by the modulus 2147483647 plus a fixed 2.33e-10 offset, so
  // seed 1 gives 16807/2147483647 + 2.33e-10 after one step.
  EXPECT_EQ(r.get(), 16807.0 / 2147483647.0 + 2.33e-10);
  EXPECT_EQ(r.seed(), 16807.0);
  r.get();
  // 16807 * 16807 = 282475249 is still below the modulus, so no reduction has happened yet.
  EXPECT_EQ(r.seed(), 16807.0 * 16807.0);
  r.get();
  // 282475249 * 16807 reduced modulo 2147483647 gives 1622650073: the third state is the first to
  // wrap.
  EXPECT_EQ(r.seed(), 1622650073.0);
  // The generator's well-known check value: the 10000th state from seed 1.
  Random check(1);
  for (int i = 0; i < 10000; ++i) check.get();
  EXPECT_EQ(check.seed(), 1043618065.0);
}

TEST(Random, SeedZeroStaysAtZero) {
  // Zero is a fixed point of the multiply, so the state never leaves it and every get() answers
  // only the offset.
  Random r(0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(r.get(), 2.33e-10);
  EXPECT_EQ(r.seed(), 0.0);
}

TEST(Random, RangesOfTheDrawOperations) {
  Random r(12345);
  std::set<int> six, dice;
  for (int i = 0; i < 2000; ++i) {
    // int_(6) covers 0..5 and int_(1, 7) covers 1..6, so the upper bound is exclusive; 2000 draws
    // are enough to see every face.
    six.insert(r.int_(6));
    dice.insert(r.int_(1, 7));
    const double f = r.float_(10);
    EXPECT_GE(f, 0);
    EXPECT_LT(f, 10);
    // A chance of 0 never comes up true and a chance of 1 always does, whatever the draw.
    EXPECT_FALSE(r.bool_(0));
    EXPECT_TRUE(r.bool_(1));
    const int s = r.sign();
    EXPECT_TRUE(s == 1 || s == -1);
  }
  EXPECT_EQ(six, (std::set<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(dice, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

TEST(Random, EachOperationDrawsOnceSoTwinGeneratorsAgree) {
  Random a(99), b(99);
  EXPECT_EQ(a.float_(3, 8), b.float_(3, 8));
  EXPECT_EQ(a.int_(100), b.int_(100));
  EXPECT_EQ(a.bool_(), b.bool_());
  EXPECT_EQ(a.bit(), b.bit());
  EXPECT_EQ(a.sign(0.3), b.sign(0.3));
  EXPECT_EQ(a.get(), b.get());
  // bool: true exactly when the draw falls below the chance.
  Random probe(7), twin(7);
  // bool_() with no chance compares one draw against 0.5, so it matches a twin's raw get() < 0.5.
  EXPECT_EQ(probe.bool_(), twin.get() < 0.5);
}

TEST(Random, ResetKeepsTheSequenceSetInitialRewinds) {
  Random r(1), untouched(1);
  r.get();
  r.get();
  untouched.get();
  untouched.get();
  // reset() makes the current state the new initial, so r continues with the same third value its
  // untouched twin produces.
  r.reset();
  EXPECT_EQ(r.initial, r.seed());
  EXPECT_EQ(r.get(), untouched.get());
  // set_initial returns the seed it set and rewinds to it, so the next value equals a fresh
  // Random(1)'s first.
  EXPECT_EQ(r.set_initial(1), 1);
  EXPECT_EQ(r.get(), Random(1).get());
}

TEST(Random, ReachableByName) {
  auto r = std::make_shared<Random>(1);
  EXPECT_EQ(rt::call(*r, "int", {6}).as_int(), rt::Convert<int>::from(Random(1).int_(6)));
  // Writing initial by name also moves the state, so seed reads 5 straight away.
  rt::set(*r, "initial", 5);
  EXPECT_EQ(rt::get(*r, "seed").as_number(), 5);
}

TEST(Maths, TableOfHelpers) {
  // Rounds up to a power of two: 5 becomes 8, exact powers stay, and 0 stays 0.
  EXPECT_EQ(Maths::nearest_power_of_two(5), 8);
  EXPECT_EQ(Maths::nearest_power_of_two(8), 8);
  EXPECT_EQ(Maths::nearest_power_of_two(1), 1);
  EXPECT_EQ(Maths::nearest_power_of_two(0), 0);
  EXPECT_EQ(Maths::wrap_angle(370, 0, 360), 10);
  EXPECT_EQ(Maths::wrap_angle(-10, 0, 360), 350);
  // The range is half-open, so 360 in [0, 360) wraps to 0, and 190 in [-180, 180) becomes -170.
  EXPECT_EQ(Maths::wrap_angle(360, 0, 360), 0);
  EXPECT_EQ(Maths::wrap_angle(190, -180, 180), -170);
  EXPECT_DOUBLE_EQ(Maths::fixed(3.14159, 2), 3.14);
  // -3.149 gives -3.14 rather than -3.15, so fixed cuts toward zero instead of rounding.
  EXPECT_DOUBLE_EQ(Maths::fixed(-3.149, 2), -3.14);
  // lerp clamps t to [0, 1]: 1.5 gives the end value and -1 the start value.
  EXPECT_EQ(Maths::lerp(0, 10, 1.5), 10);
  EXPECT_EQ(Maths::lerp(0, 10, -1), 0);
  EXPECT_EQ(Maths::lerp(0, 10, 0.25), 2.5);
  EXPECT_EQ(Maths::weighted_avg(0, 10, 1), 10);
  EXPECT_DOUBLE_EQ(Maths::weighted_avg(0, 10, 0), 1e9);
  EXPECT_EQ(Maths::smoothstep(0.5, 0, 1), 0.5);
  EXPECT_EQ(Maths::smoothstep(-1, 0, 1), 0);
  EXPECT_EQ(Maths::smoothstep(2, 0, 1), 1);
  // 6t^5 - 15t^4 + 10t^3 at t = 0.25 is 0.005859375 - 0.05859375 + 0.15625 = 0.103515625.
  EXPECT_EQ(Maths::smootherstep(0.25, 0, 1), 0.103515625);
  EXPECT_EQ(Maths::radians(180), 3.14159265358979);
  EXPECT_EQ(Maths::degrees(3.14159265358979), 180);
  // 5 is halfway across [0, 10], so it maps halfway across [100, 200], to 150.
  EXPECT_EQ(Maths::map_linear(5, 0, 10, 100, 200), 150);
  EXPECT_EQ(Maths::clamp(-1, 0, 1), 0);
  EXPECT_EQ(Maths::clamp(2, 0, 1), 1);
  EXPECT_EQ(Maths::clampi(5, 0, 3), 3);
  EXPECT_EQ(Maths::clamp_bottom(-2, 0), 0);
  // The lower bound counts as inside; 2.5 lies above the upper bound.
  EXPECT_TRUE(Maths::within_range(1, 1, 2));
  EXPECT_FALSE(Maths::within_range(2.5, 1, 2));
  EXPECT_EQ(Maths::sign(-3), -1);
  EXPECT_EQ(Maths::sign(0), 0);
  // NaN is neither above nor below zero, so its sign is 0.
  EXPECT_EQ(Maths::sign(std::nan("")), 0);
}

TEST(Maths, QuickRandomValuesStayInTheirRanges) {
  std::set<int> faces;
  for (int i = 0; i < 600; ++i) {
    // Unlike Random.int_, random_int includes its upper bound: 6 appears and 7 must not.
    faces.insert(Maths::random_int(1, 6));
    const double r16 = Maths::random16();
    EXPECT_GE(r16, 0);
    EXPECT_LT(r16, 1);
    const double f = Maths::random_float(-2, 3);
    EXPECT_GE(f, -2);
    EXPECT_LT(f, 3);
    const double spread = Maths::random_float_spread(10);
    // The spread is centred on zero at half the width each way: 10 gives (-5, 5].
    EXPECT_GT(spread, -5);
    EXPECT_LE(spread, 5);
  }
  EXPECT_EQ(faces, (std::set<int>{1, 2, 3, 4, 5, 6}));
}
