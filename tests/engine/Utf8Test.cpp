/*
 * Tests the UTF-8 text wrapper and its helpers: decoding at byte offsets, counting and stepping by
 * code points, widths from lead bytes, strict validation, encoding, code point arithmetic,
 * iterators, substrings and access by name. Most cases use kWorked, ten bytes holding four code
 * points. raised_sequence_at turns a thrown Exception into the offset it reports, so each refusal
 * compares as a plain int. Offsets outside the string get defined answers when counting and
 * stepping, and these hold at both ends of the int range without overflow.
 */
#include <gtest/gtest.h>

#include "tests/engine/Utf8TestBytes.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/utils/unifill/CodePoint.h"
#include "engine/utils/unifill/CodePointIter.h"
#include "engine/utils/unifill/InternalEncoding.h"
#include "engine/utils/unifill/InternalEncodingIter.h"
#include "engine/utils/unifill/Utf8.h"
#include "engine/utils/unifill/Utf8Impl.h"
#include "runtime/Reflect.h"

using namespace vesk::utils::unifill;

namespace {
// a, e with acute accent, the euro sign, U+1F600: code points at offsets 0, 1, 3, 6.
const std::string kWorked = bytes({0x61, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80});

// Runs f and returns the offset carried by the InvalidCodeUnitSequence it throws; if nothing is
// thrown it records a failure and returns -999, which matches no offset these tests expect.
int raised_sequence_at(const std::function<void()>& f) {
  try {
    f();
  } catch (const Exception& e) {
    EXPECT_EQ(e.kind(), Exception::Kind::InvalidCodeUnitSequence);
    return e.value();
  }
  ADD_FAILURE() << "nothing raised";
  return -999;
}
}  // namespace

TEST(Utf8, DecodesTheWorkedStringAndRefusesMidSequenceAndOutsideOffsets) {
  Utf8 u(kWorked);
  EXPECT_EQ(u.get_length(), 10);
  EXPECT_EQ(u.codePointAt(0), 0x61);
  EXPECT_EQ(u.codePointAt(1), 0xE9);
  EXPECT_EQ(u.codePointAt(3), 0x20AC);
  EXPECT_EQ(u.codePointAt(6), 0x1F600);
  // Offset 2 falls inside the two-byte sequence at 1, 10 is the length and -1 is before the start;
  // each raises with that same offset.
  for (int at : {2, 10, -1}) EXPECT_EQ(raised_sequence_at([&] { u.codePointAt(at); }), at);
}

TEST(Utf8, CountsAndStepsByCodePoints) {
  Utf8 u(kWorked);
  // 0..10 holds four code points, 0..15 adds one per position past the end (4 + 5 = 9), and -2..0
  // counts the two positions before the start.
  EXPECT_EQ(u.codePointCount(0, 10), 4);
  EXPECT_EQ(u.codePointCount(0, 15), 9);
  EXPECT_EQ(u.codePointCount(-2, 0), 2);
  EXPECT_EQ(u.codePointCount(5, 5), 0);
  // Stepping forward stops at the length: two steps from 0 land on 3, and 99 steps end at 10.
  EXPECT_EQ(u.forward_offset_by_code_points(0, 2), 3);
  EXPECT_EQ(u.forward_offset_by_code_points(0, 99), 10);
  // Backward from 10 the steps cross the four-byte sequence at 6, then the three-byte one at 3,
  // and stop at 0.
  EXPECT_EQ(u.backward_offset_by_code_points(10, 1), 6);
  EXPECT_EQ(u.backward_offset_by_code_points(10, 2), 3);
  EXPECT_EQ(u.backward_offset_by_code_points(10, 99), 0);
  // A negative count steps backward, so -2 from 10 gives what two backward steps give.
  EXPECT_EQ(u.offsetByCodePoints(10, -2), 3);
  EXPECT_EQ(u.offsetByCodePoints(0, 3), 6);
  // The width before 3 is the two-byte sequence at 1; at 2, inside that sequence, the answer is 1.
  EXPECT_EQ(u.codePointWidthBefore(3), 2);
  EXPECT_EQ(u.codePointWidthBefore(2), 1);
  EXPECT_EQ(u.codePointWidthBefore(10), 4);
  // A truncated last sequence carries the forward step past the end.
  EXPECT_EQ(Utf8(bytes({0x61, 0xE2})).forward_offset_by_code_points(0, 5), 4);
}

TEST(Utf8, WidthComesFromTheLeadByteAlone) {
  // Only the lead byte decides the width: continuation bytes and bytes from 0xF8 up give 1.
  const std::vector<std::pair<int, int>> cases = {{0x41, 1}, {0x80, 1}, {0xBF, 1}, {0xC0, 2},
                                                  {0xDF, 2}, {0xE0, 3}, {0xEF, 3}, {0xF0, 4},
                                                  {0xF7, 4}, {0xF8, 1}, {0xFF, 1}};
  for (auto [lead, width] : cases) {
    EXPECT_EQ(Utf8(bytes({lead})).codePointWidthAt(0), width) << lead;
  }
  // An offset past the end gives width 1.
  EXPECT_EQ(Utf8(kWorked).codePointWidthAt(50), 1);
}

TEST(Utf8, StrictDecodingAcceptsExactlyTheWellFormedSequences) {
  // Each refused string raises at offset 0, the offset of its first byte.
  const std::vector<std::string> refused = {bytes({0xC0, 0x80}),
                                            bytes({0xC1, 0x80}),
                                            bytes({0xC2}),
                                            bytes({0xE0, 0x80, 0x80}),
                                            bytes({0xED, 0xA0, 0x80}),
                                            bytes({0xF0, 0x80, 0x80, 0x80}),
                                            bytes({0xF4, 0x90, 0x80, 0x80}),
                                            bytes({0xF5, 0x80, 0x80, 0x80}),
                                            bytes({0x80})};
  for (const auto& s : refused) EXPECT_EQ(raised_sequence_at([&] { Utf8(s).codePointAt(0); }), 0);
  // The accepted cases sit at the edges of the decoded ranges: 0x800, 0xD7FF, 0x10000 and 0x10FFFF
  // each decode to their own value.
  const std::vector<std::pair<std::string, int>> accepted = {
      {bytes({0xE0, 0xA0, 0x80}), 0x800},
      {bytes({0xED, 0x9F, 0xBF}), 0xD7FF},
      {bytes({0xF0, 0x90, 0x80, 0x80}), 0x10000},
      {bytes({0xF4, 0x8F, 0xBF, 0xBF}), 0x10FFFF}};
  for (const auto& [s, code] : accepted) EXPECT_EQ(Utf8(s).codePointAt(0), code);
}

// Indices and counts anywhere in the int range answer at once and without overflow: runs
// outside the string count one position each, and a step count of -INT_MIN is 2^31 steps.
TEST(Utf8, IndicesAtTheEndsOfTheIntRange) {
  constexpr int kMin = INT32_MIN, kMax = INT32_MAX;
  Utf8 u(kWorked);
  EXPECT_EQ(u.codePointCount(kMin, 0), kMax);  // 2^31 positions, held at INT_MAX
  // Five positions before the start count one each, plus four code points.
  EXPECT_EQ(u.codePointCount(-5, 10), 9);
  // Far below 0 a span still counts one per position: 15 - 10 = 5.
  EXPECT_EQ(u.codePointCount(kMin + 10, kMin + 15), 5);
  // From 8, inside the four-byte sequence at 6, each position up to INT_MAX counts as one, giving
  // kMax - 8.
  EXPECT_EQ(u.codePointCount(8, kMax), kMax - 8);
  // Before the start each step moves one position, so kMax steps from kMin reach kMin + kMax = -1.
  EXPECT_EQ(u.forward_offset_by_code_points(kMin, kMax), -1);
  // -3, -2 and -1 take three steps; the fourth crosses the one-byte code point at 0 and lands on
  // 1.
  EXPECT_EQ(u.forward_offset_by_code_points(-3, 4), 1);
  EXPECT_EQ(u.forward_offset_by_code_points(kMin, 5), kMin + 5);
  // A count of INT_MIN means 2^31 backward steps, more than either start needs, so both end at 0.
  EXPECT_EQ(u.offsetByCodePoints(10, kMin), 0);
  EXPECT_EQ(u.offsetByCodePoints(kMax, kMin), 0);
  EXPECT_EQ(u.backward_offset_by_code_points(kMax, 3), kMax - 3);
  // Past the end each backward step is one position: three steps take 13 to 10 and the fourth
  // crosses the sequence at 6.
  EXPECT_EQ(u.backward_offset_by_code_points(13, 4), 6);
  EXPECT_EQ(InternalEncoding::backwardOffsetByCodePoints(kWorked, kMin, kMin), 0);
  EXPECT_EQ(InternalEncoding::backwardOffsetByCodePoints(kWorked, 10, kMax), 0);
  // Outside the string the width before an offset is 1.
  EXPECT_EQ(u.codePointWidthBefore(kMin), 1);
  EXPECT_EQ(u.codePointWidthBefore(kMax), 1);
  // Start and end both at INT_MAX still yield that start once and leave index at INT_MAX, with no
  // overflow.
  InternalEncodingIter it(kWorked, kMax, kMax);
  EXPECT_EQ(it.next(), kMax);
  EXPECT_EQ(it.index, kMax);
  EXPECT_FALSE(it.hasNext());
  // CodePoint arithmetic wraps in 32 bits: INT_MAX + 1 is INT_MIN, INT_MIN - 1 is INT_MAX and 0 -
  // INT_MIN is INT_MIN.
  EXPECT_EQ(CodePoint::addInt(kMax, 1), kMin);
  EXPECT_EQ(CodePoint::sub(kMin, 1), kMax);
  EXPECT_EQ(CodePoint::subInt(0, kMin), kMin);
}

TEST(Utf8, EncodesCodePointsAndRefusesThoseAboveTheRange) {
  const std::vector<std::pair<int, std::string>> cases = {
      {0, bytes({0x00})},
      {0x7F, bytes({0x7F})},
      {0x80, bytes({0xC2, 0x80})},
      {0x7FF, bytes({0xDF, 0xBF})},
      {0x800, bytes({0xE0, 0xA0, 0x80})},
      {0xFFFF, bytes({0xEF, 0xBF, 0xBF})},
      {0x10000, bytes({0xF0, 0x90, 0x80, 0x80})},
      {0x10FFFF, bytes({0xF4, 0x8F, 0xBF, 0xBF})}};
  // The cases step from one to four bytes at 0x80, 0x800 and 0x10000.
  for (const auto& [code, expected] : cases) EXPECT_EQ(Utf8::fromCodePoint(code).str, expected);
  // sink starts non-empty, so the check below shows that a refused encode_into appends nothing.
  std::string sink = "x";
  try {
    Utf8Impl::encode_into(sink, 0x110000);
    ADD_FAILURE() << "nothing raised";
  } catch (const Exception& e) {
    EXPECT_EQ(e.kind(), Exception::Kind::InvalidCodePoint);
    EXPECT_EQ(e.value(), 0x110000);
    // The message shows the value in decimal: 0x110000 is 1114112.
    EXPECT_STREQ(e.what(), "InvalidCodePoint(1114112)");
  }
  EXPECT_EQ(sink, "x");
  EXPECT_EQ(Utf8::fromCodePoints({0x61, 0xE9, 0x20AC, 0x1F600}).str, kWorked);
  // Surrogates and negative values would make text that decoding refuses: every encoder
  // raises InvalidCodePoint for them, as CodePoint::_new does.
  const std::vector<std::function<void(int)>> encoders = {
      [](int c) { Utf8::fromCodePoint(c); },
      [](int c) {
        // A valid code point comes first, so the raise must come from the later bad value.
        Utf8::fromCodePoints({0x61, c});
      },
      [](int c) { InternalEncoding::fromCodePoint(c); }, [](int c) { CodePoint::toString(c); },
      [](int c) { CodePoint::snoc("a", c); }};
  // Each of these values is refused by all five encoders, and the exception reports the value
  // back.
  for (int bad : {0xD800, 0xDBFF, 0xDC00, 0xDFFF, -1, INT32_MIN}) {
    for (const auto& encode : encoders) {
      try {
        encode(bad);
        ADD_FAILURE() << "encoded " << bad;
      } catch (const Exception& e) {
        EXPECT_EQ(e.kind(), Exception::Kind::InvalidCodePoint);
        EXPECT_EQ(e.value(), bad);
      }
    }
  }
  // The values just outside the surrogate block still encode.
  EXPECT_EQ(Utf8::fromCodePoint(0xD7FF).str, bytes({0xED, 0x9F, 0xBF}));
  EXPECT_EQ(Utf8::fromCodePoint(0xE000).str, bytes({0xEE, 0x80, 0x80}));
}

TEST(Utf8, ValidateStopsAtTheFirstBadSequence) {
  // The bad byte at offset 1 is reported and the 0x62 after it is never reached; empty text raises
  // nothing.
  EXPECT_EQ(raised_sequence_at([] { Utf8(bytes({0x61, 0x80, 0x62})).validate(); }), 1);
  EXPECT_NO_THROW(Utf8("").validate());
  EXPECT_NO_THROW(Utf8(kWorked).validate());
}

TEST(Utf8, CodePointValuesAndConcatenation) {
  // _new hands back a valid value unchanged and raises InvalidCodePoint with the value for a
  // surrogate, a negative and 0x110000.
  EXPECT_EQ(CodePoint::_new(0), 0);
  for (int bad : {0xDC00, -1, 0x110000}) {
    try {
      CodePoint::_new(bad);
      ADD_FAILURE() << bad;
    } catch (const Exception& e) {
      EXPECT_EQ(e.kind(), Exception::Kind::InvalidCodePoint);
      EXPECT_EQ(e.value(), bad);
    }
  }
  // snoc appends the encoded code point to the text and cons puts it in front.
  EXPECT_EQ(CodePoint::snoc("ab", 0xE9), bytes({0x61, 0x62, 0xC3, 0xA9}));
  EXPECT_EQ(CodePoint::cons(0xE9, "ab"), bytes({0xC3, 0xA9, 0x61, 0x62}));
  EXPECT_EQ(CodePoint::addInt(0x61, 1), 0x62);
  EXPECT_EQ(CodePoint::sub(0x62, 0x61), 1);
}

TEST(Utf8, IteratorsWalkOffsetsAndCodePoints) {
  // CodePointIter yields decoded values and InternalEncodingIter yields the byte offset where each
  // one starts.
  CodePointIter it(kWorked);
  std::vector<int> codes;
  while (it.hasNext()) codes.push_back(it.next());
  EXPECT_EQ(codes, (std::vector<int>{0x61, 0xE9, 0x20AC, 0x1F600}));
  InternalEncodingIter offsets(kWorked, 0, 10);
  std::vector<int> starts;
  while (offsets.hasNext()) starts.push_back(offsets.next());
  EXPECT_EQ(starts, (std::vector<int>{0, 1, 3, 6}));
  // The first next reads 'a'; the second meets the lone continuation byte and raises with its
  // offset, 1.
  CodePointIter bad(bytes({0x61, 0x80}));
  bad.next();
  EXPECT_EQ(raised_sequence_at([&] { bad.next(); }), 1);
}

TEST(Utf8, SubstringsCharsAndBytes) {
  Utf8 u(kWorked);
  // charAt returns the bytes of the code point at an offset; inside a sequence (offset 2) it
  // returns just that byte.
  EXPECT_EQ(u.charAt(3).str, bytes({0xE2, 0x82, 0xAC}));
  EXPECT_EQ(u.charAt(2).str, bytes({0xA9}));
  EXPECT_EQ(u.substr(6).str, bytes({0xF0, 0x9F, 0x98, 0x80}));
  // substr counts bytes: a start of -4 counts from the end (10 - 4 = 6), length 2 cuts the
  // four-byte sequence in half, and -40 is clamped to 0.
  EXPECT_EQ(u.substr(-4, 2).str, bytes({0xF0, 0x9F}));
  EXPECT_EQ(u.substr(-40, 1).str, "a");
  EXPECT_EQ(u.substr(10).str, "");
  EXPECT_EQ(u.substr(1, 0).str, "");
  EXPECT_EQ(u.toBytes().size(), 10u);
  EXPECT_EQ(InternalEncoding::charAt(kWorked, 6), bytes({0xF0, 0x9F, 0x98, 0x80}));
  EXPECT_EQ(InternalEncoding::backwardOffsetByCodePoints(kWorked, 10, 2), 3);
}

TEST(Utf8, ReachableByName) {
  // The reflection layer reaches methods and fields by name; the 'length' property answers as
  // get_length does.
  auto u = std::make_shared<Utf8>(kWorked);
  EXPECT_EQ(rt::call(*u, "codePointCount", {0, 10}).as_int(), 4);
  EXPECT_EQ(rt::get(*u, "length").as_int(), 10);
  EXPECT_EQ(rt::get(*u, "str").as_string(), kWorked);
}
