/*
 * Checks code-point helpers that work on UTF-8 in std::string, using a sample of four code points
 * one to four bytes long, so code-point indices differ from byte offsets. Length, access and
 * search tolerate bad bytes or out-of-range indices and return 0, -1 or empty results.
 * Whole-string decoding, comparison, encoding and isValidString raise or report false instead.
 * Indices are clamped, including at the ends of the int range, and surrogate helpers are plain
 * arithmetic.
 */
#include <gtest/gtest.h>

#include "tests/engine/Utf8TestBytes.h"

#include <string>
#include <vector>

#include "engine/utils/unifill/Exception.h"
#include "engine/utils/unifill/InternalEncoding.h"
#include "engine/utils/unifill/Unicode.h"
#include "engine/utils/unifill/Unifill.h"

using namespace vesk::utils::unifill;

namespace {
const std::string kA = "a";
const std::string kE = bytes({0xC3, 0xA9});
const std::string kEuro = bytes({0xE2, 0x82, 0xAC});
const std::string kSmile = bytes({0xF0, 0x9F, 0x98, 0x80});
// Four code points starting at byte offsets 0, 1, 3 and 6, ten bytes in all.
const std::string kWorked = kA + kE + kEuro + kSmile;
}  // namespace

TEST(Unifill, LengthAndCodePointAccess) {
  EXPECT_EQ(Unifill::uLength(kWorked), 4);
  EXPECT_EQ(Unifill::uLength(""), 0);
  // uLength does not reject the stray byte: the three-byte string counts as 3.
  EXPECT_EQ(Unifill::uLength(bytes({0x61, 0x80, 0x62})), 3);
  EXPECT_EQ(Unifill::uCodePointAt(kWorked, 1), 0xE9);
  EXPECT_EQ(Unifill::uCodePointAt(kWorked, 3), 0x1F600);
  EXPECT_EQ(Unifill::uCharCodeAt(kWorked, 2), 0x20AC);
  // Indices outside 0..3 give 0 rather than raising, and uCharAt then gives a one-character string
  // holding NUL.
  EXPECT_EQ(Unifill::uCodePointAt(kWorked, 4), 0);
  EXPECT_EQ(Unifill::uCodePointAt(kWorked, -1), 0);
  EXPECT_EQ(Unifill::uCharAt(kWorked, 2), kEuro);
  EXPECT_EQ(Unifill::uCharAt(kWorked, 4), std::string(1, '\0'));
}

TEST(Unifill, WholeStringDecodingRaisesOnACutOffLastSequence) {
  try {
    // Index 0 is fine on its own, but the whole string is decoded, so the cut-off sequence at the
    // end raises.
    Unifill::uCodePointAt(kA + bytes({0xE2, 0x82}), 0);
    ADD_FAILURE() << "nothing raised";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Invalid UTF8");
  }
  // No validation: a stray continuation byte starts a two-byte sequence.
  EXPECT_EQ(Unifill::uCodePointAt(bytes({0x80, 0x62}), 0), 0x62);
}

TEST(Unifill, SearchesReturnCodePointIndices) {
  EXPECT_EQ(Unifill::uIndexOf(kWorked, kEuro), 2);
  EXPECT_EQ(Unifill::uIndexOf(kWorked, kEuro, 3), -1);
  // A negative start is treated as 0. An empty needle with a start past the end returns the
  // length, 4.
  EXPECT_EQ(Unifill::uIndexOf(kWorked, kEuro, -4), 2);
  EXPECT_EQ(Unifill::uIndexOf(kWorked, "", 10), 4);
  EXPECT_EQ(Unifill::uIndexOf(kWorked, "\n"), -1);
  EXPECT_EQ(Unifill::uLastIndexOf(kWorked + kEuro, kEuro), 4);
  // uLastIndexOf searches backwards from the given index, so from 3 it finds the earlier match at
  // 2.
  EXPECT_EQ(Unifill::uLastIndexOf(kWorked + kEuro, kEuro, 3), 2);
  EXPECT_EQ(Unifill::uLastIndexOf(kWorked, kSmile + kSmile + kSmile), -1);
}

TEST(Unifill, SubstringsInCodePoints) {
  EXPECT_EQ(Unifill::uSubstr(kWorked, 1, 2), kE + kEuro);
  // In uSubstr, a negative position counts from the end, and a negative length gives an empty
  // string.
  EXPECT_EQ(Unifill::uSubstr(kWorked, -1), kSmile);
  EXPECT_EQ(Unifill::uSubstr(kWorked, 1, -1), "");
  EXPECT_EQ(Unifill::uSubstr(kWorked, 1), kE + kEuro + kSmile);
  EXPECT_EQ(Unifill::uSubstring(kWorked, 1, 3), kE + kEuro);
  // uSubstring swaps a start that is past its end and treats negatives as 0, so (2, -5) acts as
  // (0, 2).
  EXPECT_EQ(Unifill::uSubstring(kWorked, 3, 1), kE + kEuro);
  EXPECT_EQ(Unifill::uSubstring(kWorked, 2, -5), kA + kE);
  EXPECT_EQ(Unifill::uSubstring(kWorked, -3), kWorked);
}

TEST(Unifill, SplitsAtDelimitersOrIntoCodePoints) {
  EXPECT_EQ(Unifill::uSplit(kWorked, ""), (std::vector<std::string>{kA, kE, kEuro, kSmile}));
  // An empty input with an empty delimiter gives no pieces; with a real delimiter it gives one
  // empty piece. Trailing delimiters each add an empty piece.
  EXPECT_TRUE(Unifill::uSplit("", "").empty());
  EXPECT_EQ(Unifill::uSplit("", ","), (std::vector<std::string>{""}));
  EXPECT_EQ(Unifill::uSplit(kA + "," + kEuro + ",,", ","),
            (std::vector<std::string>{kA, kEuro, "", ""}));
}

TEST(Unifill, ComparesByCodePoints) {
  EXPECT_EQ(Unifill::uCompare(kWorked, kWorked), 0);
  EXPECT_EQ(Unifill::uCompare("", ""), 0);
  EXPECT_EQ(Unifill::uCompare("a", "ab"), -1);
  EXPECT_EQ(Unifill::uCompare("ab", "a"), 1);
  // Comparison is by code point, and 0xE9 from the access test is above 'z', so the result is 1.
  EXPECT_EQ(Unifill::uCompare(kE, "z"), 1);
  try {
    Unifill::uCompare(bytes({0x61, 0x80}), "ab");
    ADD_FAILURE() << "nothing raised";
  } catch (const Exception& e) {
    EXPECT_EQ(e.kind(), Exception::Kind::InvalidCodeUnitSequence);
    // Unlike the lenient helpers, uCompare raises an unifill Exception; its value() is 1, where
    // the stray byte sits.
    EXPECT_EQ(e.value(), 1);
  }
}

TEST(Unifill, IteratorAndBackToText) {
  auto it = Unifill::uIterator(kWorked);
  std::vector<int> codes;
  while (it.hasNext()) codes.push_back(it.next());
  EXPECT_EQ(Unifill::uToString(codes), kWorked);
  // 0x110000 is outside the scalar range that isScalar accepts, so encoding it raises.
  EXPECT_THROW(Unifill::uToString({0x110000}), Exception);
}

TEST(Unifill, ValidityOfWholeStrings) {
  EXPECT_TRUE(InternalEncoding::isValidString(kWorked));
  EXPECT_TRUE(InternalEncoding::isValidString(""));
  EXPECT_FALSE(InternalEncoding::isValidString(bytes({0x61, 0x80, 0x62})));
  // isValidString is strict: it rejects the stray continuation byte and the C0 80 pair.
  EXPECT_FALSE(InternalEncoding::isValidString(bytes({0xC0, 0x80})));
  EXPECT_EQ(InternalEncoding::get_internalEncoding(), "UTF-8");
}

TEST(Unifill, SurrogateArithmeticAndScalarRanges) {
  EXPECT_EQ(Unicode::decodeSurrogate(0xD83D, 0xDE00), 0x1F600);
  EXPECT_EQ(Unicode::encodeHighSurrogate(0x1F600), 0xD83D);
  EXPECT_EQ(Unicode::encodeLowSurrogate(0x1F600), 0xDE00);
  // Negatives, the surrogate block D800 to DFFF and anything above 10FFFF are not scalars.
  for (int c : {-1, 0xD800, 0xDFFF, 0x110000}) EXPECT_FALSE(Unicode::isScalar(c)) << c;
  for (int c : {0, 0xD7FF, 0xE000, 0x10FFFF}) EXPECT_TRUE(Unicode::isScalar(c)) << c;
  EXPECT_TRUE(Unicode::isHighSurrogate(0xDBFF));
  EXPECT_FALSE(Unicode::isHighSurrogate(0xDC00));
  EXPECT_TRUE(Unicode::isLowSurrogate(0xDC00));
}

TEST(Unifill, IndicesAtTheEndsOfTheIntRange) {
  constexpr int kMin = INT32_MIN, kMax = INT32_MAX;
  // Extreme starts and lengths are clamped: INT32_MIN acts as 0, and INT32_MAX as past the end.
  EXPECT_EQ(Unifill::uSubstr(kWorked, kMin), kWorked);
  EXPECT_EQ(Unifill::uSubstr(kWorked, kMin, 1), kA);
  EXPECT_EQ(Unifill::uSubstr(kWorked, kMax, kMax), "");
  EXPECT_EQ(Unifill::uSubstring(kWorked, kMax, kMin), kWorked);
  EXPECT_EQ(Unifill::uIndexOf(kWorked, kEuro, kMax), -1);
  // A start past the end lets uLastIndexOf search the whole string, while INT32_MIN leaves nothing
  // to search.
  EXPECT_EQ(Unifill::uLastIndexOf(kWorked, kEuro, kMax), 2);
  EXPECT_EQ(Unifill::uLastIndexOf(kWorked, kEuro, kMin), -1);
  EXPECT_EQ(Unifill::uCodePointAt(kWorked, kMin), 0);
  // The expected value is built in unsigned arithmetic, where overflow wraps, and then cast back
  // to int.
  EXPECT_EQ(Unicode::decodeSurrogate(kMin, kMax),
            static_cast<int>(((0x80000000u - 0xD7C0u) << 10) | 0x3FFu));
}
