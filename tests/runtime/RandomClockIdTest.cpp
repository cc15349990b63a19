/*
 * Checks three process-wide services. The Random singleton must repeat under a seed and keep its
 * draws in range. UniqueId must write base-62 text and give values that neither repeat nor run in
 * order. Clock must count seconds from its first reading, never go back, and take a replaceable
 * source. Because all three keep global state, the fixture resets each one after every test so no
 * seed, id sequence or override carries into the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "runtime/Clock.h"
#include "runtime/Random.h"
#include "runtime/UniqueId.h"

namespace {

struct RandomFixture : ::testing::Test {
  // gtest runs TearDown even after a failed assertion, so the reset happens either way.
  void TearDown() override {
    rt::Random::instance().reset();
    rt::UniqueId::reset();
    rt::Clock::reset();
  }
};

std::vector<double> draws(int n) {
  std::vector<double> out;
  for (int i = 0; i < n; ++i) out.push_back(rt::Random::instance().next_double());
  return out;
}

}  // namespace

using RandomSource = RandomFixture;

TEST_F(RandomSource, SeedMakesTheSequenceRepeatable) {
  auto& random = rt::Random::instance();
  random.seed(42);
  const auto first = draws(50);
  random.seed(42);
  EXPECT_EQ(draws(50), first);
  random.seed(43);
  // A different seed is expected to give a different run of 50 draws.
  EXPECT_NE(draws(50), first);
  random.reset();  // back to an unpredictable start
  EXPECT_NE(draws(50), first);
}

TEST_F(RandomSource, DrawsStayInRangeAndCoverIt) {
  auto& random = rt::Random::instance();
  random.seed(1);
  std::vector<int> seen(10, 0);
  double low = 1, high = 0;
  for (int i = 0; i < 20000; ++i) {
    const double d = random.next_double();
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
    low = std::min(low, d);
    high = std::max(high, d);
    const int k = random.next_int(10);
    ASSERT_GE(k, 0);
    ASSERT_LT(k, 10);
    ++seen[k];
  }
  // Over 20000 draws, a lowest value under 0.01 and a highest over 0.99 show the whole range is
  // reached.
  EXPECT_LT(low, 0.01);
  EXPECT_GT(high, 0.99);
  // 20000 draws over 10 values average 2000 each; the 1500 floor leaves room for chance.
  for (int count : seen) EXPECT_GT(count, 1500);  // about 2000 each
  // A bound of zero or below gives 0 rather than failing.
  for (int n : {0, -5, INT32_MIN}) EXPECT_EQ(random.next_int(n), 0) << n;
  EXPECT_EQ(random.next_int(1), 0);
  // Even the largest int bound keeps every draw below it.
  for (int i = 0; i < 100; ++i) EXPECT_LT(random.next_int(2147483647), 2147483647);
}

using UniqueIds = RandomFixture;

TEST_F(UniqueIds, WritesBase62MostSignificantDigitFirst) {
  struct Case {
    uint64_t value;
    const char* text;
  } cases[] = {{0, "0"},
               {9, "9"},
               {10, "A"},
               {35, "Z"},
               {36, "a"},
               {61, "z"},
               {62, "10"},
               {3843, "zz"},
               {3844, "100"},
               {2147483646, "2LKcb0"},
               {UINT64_MAX, "LygHa16AHYF"}};
  for (const auto& c : cases) EXPECT_EQ(rt::UniqueId::to_base62(c.value), c.text) << c.value;
}

TEST_F(UniqueIds, NeverRepeatAndStayShort) {
  // 300000 plain random draws from [0, 2^31 - 1) would repeat about 21 times.
  std::unordered_set<uint64_t> values;
  std::unordered_set<std::string> texts;
  for (int i = 0; i < 300000; ++i) {
    const uint64_t v = rt::UniqueId::next_value();
    // Values stay below 2147483647. Since 62^5 is below that and 62^6 above it, the ids below need
    // at most 6 characters.
    ASSERT_LT(v, 2147483647u);
    ASSERT_TRUE(values.insert(v).second) << "repeated after " << i;
  }
  for (int i = 0; i < 1000; ++i) {
    const std::string id = rt::UniqueId::next();
    ASSERT_GE(id.size(), 1u);
    ASSERT_LE(id.size(), 6u);
    texts.insert(id);
  }
  EXPECT_EQ(texts.size(), 1000u);
}

TEST_F(UniqueIds, SeededRandomAndResetRepeatTheSequence) {
  // Seeding Random and resetting UniqueId together is expected to replay the same ids.
  rt::Random::instance().seed(99);
  rt::UniqueId::reset();
  std::vector<uint64_t> first;
  for (int i = 0; i < 20; ++i) first.push_back(rt::UniqueId::next_value());
  rt::Random::instance().seed(99);
  rt::UniqueId::reset();
  for (int i = 0; i < 20; ++i) EXPECT_EQ(rt::UniqueId::next(), rt::UniqueId::to_base62(first[i]));
  // Successive ids look like draws, not like a counter.
  EXPECT_FALSE(std::is_sorted(first.begin(), first.end()));
  rt::Random::instance().seed(100);
  rt::UniqueId::reset();
  EXPECT_NE(rt::UniqueId::next_value(), first[0]);
}

using ClockTime = RandomFixture;

TEST_F(ClockTime, CountsFromTheFirstReadingAndNeverGoesBack) {
  // After reset, the next reading becomes the first, so it falls within a second of zero.
  rt::Clock::reset();
  const double first = rt::Clock::now();
  EXPECT_GE(first, 0.0);
  EXPECT_LT(first, 1.0);
  double last = first;
  for (int i = 0; i < 1000; ++i) {
    const double t = rt::Clock::now();
    ASSERT_GE(t, last);
    last = t;
  }
}

TEST_F(ClockTime, OverrideReplacesTheSourceUntilCleared) {
  double manual = 12.5;
  // The lambda captures manual by reference, so changing manual changes what now() returns.
  rt::Clock::set_override([&] { return manual; });
  EXPECT_EQ(rt::Clock::now(), 12.5);
  manual += 0.25;
  EXPECT_EQ(rt::Clock::now(), 12.75);
  // An override may change the clock itself (it runs outside the clock's lock).
  rt::Clock::set_override([] {
    rt::Clock::clear_override();
    return 1.0;
  });
  EXPECT_EQ(rt::Clock::now(), 1.0);
  // Once the override has cleared itself, now() counts from the clock's first reading again, which
  // is well under 1000 seconds.
  EXPECT_LT(rt::Clock::now(), 1000.0);  // the real clock again: seconds since first reading
}
