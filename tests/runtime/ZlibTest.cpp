/*
 * Tests the runtime's zlib and gzip wrappers. Deflated output must inflate back to the same bytes
 * in both formats at several levels, and streams from other writers must be readable. Malformed
 * input must throw a ZlibError whose message names the problem, and every proper prefix must be
 * reported as truncated. The inflate limit is checked on the result and, through
 * largest_block_during, on the largest single allocation made while inflating.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "runtime/Zlib.h"
#include "tests/support/LargestBlock.h"

namespace {

std::vector<uint8_t> bytes(std::string_view s) {
  return {s.begin(), s.end()};
}

// A fixed seed makes every call give the same bytes, so a failing case repeats exactly.
std::vector<uint8_t> noise(std::size_t n) {
  std::mt19937 engine(7);
  std::vector<uint8_t> out(n);
  for (auto& b : out) b = static_cast<uint8_t>(engine() & 0xFF);
  return out;
}

// Returns the ZlibError message, or "no error" when inflate succeeds, so a find on the expected
// problem fails the check instead of throwing out of the test.
std::string error_of(const std::vector<uint8_t>& data, rt::ZlibFormat format,
                     std::size_t limit = rt::kInflateLimit) {
  try {
    rt::zlib_inflate(data, format, limit);
  } catch (const rt::ZlibError& e) {
    return e.what();
  }
  return "no error";
}

}  // namespace

TEST(Zlib, RoundTripsInBothFormatsAndReadsForeignStreams) {
  // Covers the empty input, one byte, a long run of one letter and 200000 pseudo-random bytes.
  const std::vector<uint8_t> inputs[] = {
      {}, bytes("a"), bytes(std::string(300000, 'x')), noise(200000)};
  for (auto format : {rt::ZlibFormat::Zlib, rt::ZlibFormat::Gzip})
    for (int level : {-1, 0, 1, 9})
      for (const auto& in : inputs)
        EXPECT_EQ(rt::zlib_inflate(rt::zlib_deflate(in, level, format), format), in)
            << in.size() << " bytes, level " << level;

  // Streams written by other zlib/gzip writers.
  const std::vector<uint8_t> zlib_stream = {120, 218, 203, 72, 205, 201, 201, 87,
                                            200, 64,  144, 0,  58,  46,  6,   125};
  const std::vector<uint8_t> gzip_stream = {31,  139, 8, 0,   0,  0,   0,   0, 2, 3, 203,
                                            200, 4,   0, 172, 42, 147, 216, 2, 0, 0, 0};
  // With no format or limit given, inflate reads the zlib format under kInflateLimit.
  EXPECT_EQ(rt::zlib_inflate(zlib_stream), bytes("hello hello hello"));
  EXPECT_EQ(rt::zlib_inflate(gzip_stream, rt::ZlibFormat::Gzip), bytes("hi"));
  const auto packed = rt::zlib_deflate(std::string_view("hello hello hello"), 9);
  EXPECT_EQ(packed[0], 0x78);  // a zlib header
  // Uses the string_view overloads of deflate and inflate, checked against the same text.
  EXPECT_EQ(rt::zlib_inflate(
                std::string_view(reinterpret_cast<const char*>(packed.data()), packed.size())),
            bytes("hello hello hello"));
}

TEST(Zlib, RefusesCorruptTruncatedAndOversizedInput) {
  const auto text = bytes(std::string(5000, 'q') + "tail");
  const auto good = rt::zlib_deflate(text);

  auto bad_header = good;
  bad_header[0] = 0x00;
  auto bad_checksum = good;
  // The last four bytes of a zlib stream are its Adler-32 check, so flipping the final byte leaves
  // the compressed data readable but fails the check.
  bad_checksum.back() ^= 0xFF;
  auto trailing = good;
  trailing.push_back(0);

  struct Case {
    std::vector<uint8_t> data;
    rt::ZlibFormat format;
    const char* problem;
  } cases[] = {
      {{}, rt::ZlibFormat::Zlib, "truncated stream"},
      {bad_header, rt::ZlibFormat::Zlib, "incorrect header check"},
      {bad_checksum, rt::ZlibFormat::Zlib, "incorrect data check"},
      {trailing, rt::ZlibFormat::Zlib, "unexpected bytes after the end"},
      {good, rt::ZlibFormat::Gzip, "incorrect header check"},
      {noise(1000), rt::ZlibFormat::Zlib, "cannot inflate zlib data"},
  };
  for (const auto& c : cases)
    EXPECT_NE(error_of(c.data, c.format).find(c.problem), std::string::npos)
        << error_of(c.data, c.format);

  // Every proper prefix of a valid stream is refused as truncated, never read past.
  for (std::size_t n = 0; n < good.size(); ++n) {
    // n runs from 0 to good.size() - 1, so the whole stream is never one of the prefixes.
    const std::vector<uint8_t> prefix(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_NE(error_of(prefix, rt::ZlibFormat::Zlib).find("truncated"), std::string::npos) << n;
  }

  // The output limit: an exact fit passes, one byte over is refused.
  EXPECT_EQ(rt::zlib_inflate(good, rt::ZlibFormat::Zlib, text.size()), text);
  // text is 5000 'q's plus "tail", 5004 bytes, so a limit of 5003 is one byte short and the
  // message must name 5003.
  EXPECT_NE(error_of(good, rt::ZlibFormat::Zlib, text.size() - 1).find("output exceeds 5003 bytes"),
            std::string::npos);

  // Levels outside the range -1 to 9 used above are refused.
  EXPECT_THROW(rt::zlib_deflate(text, 10), rt::ZlibError);
  EXPECT_THROW(rt::zlib_deflate(text, -2), rt::ZlibError);
}

// The limit bounds memory as well as the result: a bomb is refused having held a fraction of
// the limit, and a stream that fits is held in a block of its own size, never a doubled one.
TEST(Zlib, MemoryStaysWithinTheLimitForBombsAndForStreamsThatFit) {
  // 4 << 20 is 4194304, the number the refusal message must name.
  constexpr std::size_t limit = std::size_t{4} << 20;
  struct Case {
    const char* what;
    std::size_t size;
    bool fits;
  } cases[] = {
      {"a quarter of the limit", limit / 4, true},
      {"just past a quarter", limit / 4 + 1, true},
      {"most of the limit", limit - 12345, true},
      {"exactly the limit", limit, true},
      {"one byte over", limit + 1, false},
      {"a bomb sixteen times the limit", limit * 16, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> raw(c.size, 'z');
    raw.back() = '.';
    for (auto format : {rt::ZlibFormat::Zlib, rt::ZlibFormat::Gzip}) {
      const auto packed = rt::zlib_deflate(raw, 9, format);
      std::vector<uint8_t> out;
      std::string error = "no error";
      // The lambda catches the error itself, so the largest block is measured for both outcomes.
      const std::size_t largest = testsupport::largest_block_during([&] {
        try {
          out = rt::zlib_inflate(packed, format, limit);
        } catch (const rt::ZlibError& e) {
          error = e.what();
        }
      });
      if (c.fits) {
        EXPECT_EQ(out, raw);
        // The result has no spare capacity: it is sized exactly to the output.
        EXPECT_EQ(out.capacity(), out.size());
        EXPECT_LE(largest, c.size);
      } else {
        EXPECT_NE(error.find("output exceeds 4194304 bytes"), std::string::npos) << error;
        // A refused stream may have held at most a quarter of the limit, 1048576 bytes, in any one
        // block.
        EXPECT_LE(largest, limit / 4);
      }
    }
  }
}
