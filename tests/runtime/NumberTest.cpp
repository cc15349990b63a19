/*
 * Checks the runtime's number and string helpers against fixed cases. Doubles convert to int32 by
 * wrapping, with NaN giving INT32_MIN, and halves round upward. Numbers format with fifteen
 * significant digits. A leading integer or decimal is parsed from text, with trailing text
 * ignored. Split, trim and replace_all are checked last.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/Number.h"

TEST(Number, TruncatesToInt32) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double in;
    int32_t out;
  } cases[] = {
      {0.0, 0},
      {1.9, 1},
      {-1.9, -1},
      {2147483647.0, 2147483647},
      {-2147483648.0, INT32_MIN},
      {2147483648.0, INT32_MIN},   // low 32 bits of the 64-bit truncation
      {4294967296.0 + 5.7, 5},
      {-4294967297.0, -1},
      {nan, INT32_MIN},
      {inf, 0},
      {-inf, 0},
      {1e300, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(rt::to_int32_nan_min(c.in), c.out) << c.in;
  // Halves round toward positive infinity: 2.5 gives 3, -2.5 gives -2 and -1.5 gives -1.
  EXPECT_EQ(rt::round_to_int32(2.5), 3);
  EXPECT_EQ(rt::round_to_int32(-2.5), -2);
  EXPECT_EQ(rt::round_to_int32(-1.5), -1);
}

TEST(Number, FormatsWithFifteenSignificantDigits) {
  struct Case {
    double in;
    const char* out;
  } cases[] = {{1.0, "1"},         {0.5, "0.5"},    {-0.25, "-0.25"},
               {0.1 + 0.2, "0.3"}, {1e21, "1e+21"}, {57.29577951308238, "57.2957795130824"},
               {123456789012.0, "123456789012"}};
  for (const auto& c : cases) EXPECT_EQ(rt::number_to_string(c.in), c.out);
  EXPECT_EQ(rt::number_to_string(std::nan("")), "NaN");
  EXPECT_EQ(rt::number_to_string(-std::numeric_limits<double>::infinity()), "-Infinity");
}

TEST(Number, ParsesLeadingInteger) {
  struct Case {
    const char* in;
    std::optional<int32_t> out;
  } cases[] = {{"42", 42},       {"  -17abc", -17}, {"+5", 5},         {"0x1F", 31},
               {"0xZ", 0},       {"12.9", 12},      {"", std::nullopt}, {"abc", std::nullopt},
               {"-", std::nullopt}, {"4294967297", 1}};
  for (const auto& c : cases) EXPECT_EQ(rt::parse_leading_int(c.in), c.out) << c.in;
}

TEST(Number, ParsesLeadingDecimalButNeverInfNanOrHexFloat) {
  struct Case {
    const char* in;
    double out;
  } cases[] = {{"3.25px", 3.25}, {" -1e3x", -1000.0}, {".5", 0.5},  {"5.", 5.0},
               {"1e", 1.0},      {"0x10", 16.0},      {"0x1p3", 1.0}, {"-0", -0.0}};
  for (const auto& c : cases) EXPECT_EQ(rt::parse_leading_float(c.in), c.out) << c.in;
  // NaN is the answer when no number leads the text, including words such as "inf" and "nan".
  for (const char* none : {"inf", "nan", "Infinity", "", "-", "e5", "."})
    EXPECT_TRUE(std::isnan(rt::parse_leading_float(none))) << none;
}

TEST(Number, SplitKeepsEmptyPiecesAndTrimUsesCodes9To13And32) {
  using V = std::vector<std::string>;
  // An empty string still gives one empty piece, and an empty separator splits "ab" into its
  // single characters.
  EXPECT_EQ(rt::split("", ";"), V{""});
  EXPECT_EQ(rt::split("a;;b;", ";"), (V{"a", "", "b", ""}));
  EXPECT_EQ(rt::split("a::b", "::"), (V{"a", "b"}));
  EXPECT_EQ(rt::split("ab", ""), (V{"a", "b"}));
  EXPECT_EQ(rt::trim("\t\n\v\f\r x y \r\n"), "x y");
  EXPECT_EQ(rt::trim("\xc2\xa0x"), "\xc2\xa0x");  // non-break space is not trimmed
  EXPECT_EQ(rt::replace_all("a-b-c", "-", "+"), "a+b+c");
}

TEST(Number, NanAwareMinMax) {
  EXPECT_EQ(rt::nan_min(1, 2), 1);
  EXPECT_EQ(rt::nan_max(1, 2), 2);
  // NaN wins in either argument position, unlike std::min and std::max, whose result depends on
  // argument order.
  EXPECT_TRUE(std::isnan(rt::nan_min(std::nan(""), 2)));
  EXPECT_TRUE(std::isnan(rt::nan_max(2, std::nan(""))));
}
