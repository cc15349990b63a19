/*
 * Tests Utils: base-62 unique ids, the djb2 hash in 32-bit arithmetic, byte-size text,
 * relative-path detection, two line wrappers, image-sequence lookup, alpha premultiplication,
 * list-to-byte conversion and log text. Asset lookup and stack traces go through replaceable
 * std::function members (resource_exists, asset_ids, call_stack), which the tests swap for fixed
 * data. The last case reaches methods by name and checks the owned random generator and geometry
 * helper.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/utils/Utils.h"
#include "runtime/Reflect.h"

using vesk::utils::Utils;
using Lines = std::vector<std::string>;

TEST(Utils, UniqueIdsInBase62AndNeverRepeating) {
  Utils u;
  // Digits run 0-9, then A-Z, then a-z: 62 is '10', 3843 = 61 * 62 + 61 is 'zz' and 3844 = 62 * 62
  // is '100'.
  const std::vector<std::pair<uint64_t, std::string>> cases = {
      {0, "0"},  {9, "9"},   {10, "A"},    {35, "Z"},    {36, "a"},
      {61, "z"}, {62, "10"}, {3843, "zz"}, {3844, "100"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(u.uniqueid(value), text);
  std::set<std::string> seen;
  // 5000 calls give distinct ids of one to six characters.
  for (int i = 0; i < 5000; ++i) {
    const std::string id = u.uniqueid();
    EXPECT_GE(id.size(), 1u);
    EXPECT_LE(id.size(), 6u);
    EXPECT_TRUE(seen.insert(id).second) << id;
  }
  const std::string md5 = u.uniqueid2();
  EXPECT_EQ(md5.size(), 32u);
  EXPECT_EQ(md5.find_first_not_of("0123456789abcdef"), std::string::npos);
}

TEST(Utils, Djb2HashWithItsThirtyTwoBitRules) {
  Utils u;
  // Empty text gives the starting value 5381; for 'abc', 5381 * 33 + 97 = 177670, then * 33 + 98 =
  // 5863208, then * 33 + 99 = 193485963.
  EXPECT_EQ(u.hashdjb2(""), 5381);
  EXPECT_EQ(u.hashdjb2("abc"), 193485963);
  EXPECT_EQ(u.hash("abc"), 193485963);
  // Here the sum passes 2147483647 and converts to the lowest 32-bit value.
  EXPECT_EQ(u.hashdjb2("W\"6#tj~"), INT32_MIN);
  // One more character after INT_MIN: INT_MIN * 33 wraps back to INT_MIN in 32 bits, and adding 97
  // gives -2147483551.
  EXPECT_EQ(u.hashdjb2("W\"6#tj~a"), -2147483551);
}

TEST(Utils, ByteSizeTexts) {
  Utils u;
  // 1536 / 1024 is 1.5 Kb; 1500 at precision 1 is 1.46..., shown as 1.4, so digits are cut, not
  // rounded.
  const std::vector<std::tuple<double, int, std::string>> cases = {
      {1536, 3, "1.5 Kb"},
      {3145728, 3, "3 MB"},
      {100, 3, "100 bytes"},
      {1500, 1, "1.4 Kb"},
      {1, 3, "1 bytes"},
      {1099511627776.0 * 2, 3, "2 TB"},
      // Past the largest unit the count goes on in that unit.
      {1125899906842624.0, 3, "1024 TB"},
      {1e300, 0, "9.09494701772928e+287 TB"},
      // Just below a power of 1024 the unit stays the smaller one.
      {1023.9999999999999, 3, "1023.999 bytes"},
      {1048575.9999999999, 3, "1023.999 Kb"},
      {1125899906842623.0, 3, "1023.999 TB"}};
  for (const auto& [bytes, precision, text] : cases)
    EXPECT_EQ(u.bytes_to_string(bytes, precision), text);
  // Below one byte there is no logarithm to take.
  EXPECT_EQ(u.bytes_to_string(0), "0 bytes");
  EXPECT_EQ(u.bytes_to_string(-5), "0 bytes");
  // A unit table emptied by name leaves the bare count.
  u._byte_levels.clear();
  // With the unit table empty even the word 'bytes' goes, for 0 as well.
  EXPECT_EQ(u.bytes_to_string(5000), "5000");
  EXPECT_EQ(u.bytes_to_string(0), "0");
}

TEST(Utils, RelativePaths) {
  Utils u;
  // A leading '/', a leading '#' or a drive letter with either slash makes a path absolute; the
  // other cases fix how '//' combines with '?' and '#', and empty text counts as relative.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"/abs", false}, {"#frag", false},    {"c:/x", false},  {"c:\\x", false},   {"a/b", true},
      {"a//b", true},  {"a//b?c#d", false}, {"a#b//c", true}, {"a?b//c#d", true}, {"", true}};
  for (const auto& [path, relative] : cases) EXPECT_EQ(u.path_is_relative(path), relative) << path;
}

TEST(Utils, MinimumRaggednessWrap) {
  Utils u;
  // 'aaaa bb cc' at 8 shows that lines are balanced, not filled greedily: 'aaaa bb' would fit but
  // would leave 'cc' alone. Quotes, commas and full stops are dropped, and empty text gives one
  // empty line.
  const std::vector<std::tuple<std::string, int, Lines>> cases = {
      {"hello world", 8, {"hello", "world"}},
      {"hello world", 20, {"hello world"}},
      {"hello world", 11, {"hello", "world"}},
      {"aaaa bb cc", 8, {"aaaa", "bb cc"}},
      {"  (single!) ", 4, {"  (single!) "}},
      {"\"Quoted\" words, here.", 40, {"Quoted words here"}},
      {"", 10, {""}}};
  for (const auto& [text, column, lines] : cases)
    EXPECT_EQ(u.text_wrap_column_knuth_plass(text, column), lines) << text << " @" << column;
}

TEST(Utils, MinimumRaggednessGivesAnOverlongWordItsOwnLine) {
  Utils u;
  // A word longer than the column gets a line of its own and is not broken.
  EXPECT_EQ(u.text_wrap_column_knuth_plass("a verylongword b c", 6),
            (Lines{"a", "verylongword", "b c"}));
  EXPECT_EQ(u.text_wrap_column_knuth_plass("abcdef gh", 6), (Lines{"abcdef", "gh"}));
  EXPECT_EQ(u.text_wrap_column_knuth_plass("aa bb", 1), (Lines{"aa", "bb"}));
}

TEST(Utils, ColumnWrap) {
  Utils u;
  // The separator goes in as given, even a literal '$1', and also follows the last chunk.
  EXPECT_EQ(u.text_wrap_column("aaa bbb ccc", "\n", 5), "aaa\nbbb\nccc");
  EXPECT_EQ(u.text_wrap_column("aaa bbb ccc", "\n", 7), "aaa bbb\nccc");
  EXPECT_EQ(u.text_wrap_column("abcdefghij", "|", 4),
            "abcd|efgh|ij|");  // only white space is trimmed
  EXPECT_EQ(u.text_wrap_column("one two", "$1", 3), "one$1two$1");
  // The column is a regex quantifier: below 1 is refused plainly, above 65535 is 65535.
  for (int column : {0, -1, INT32_MIN}) {
    try {
      u.text_wrap_column("one two", "\n", column);
      ADD_FAILURE() << column;
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(e.what(), "text_wrap_column: column must be at least 1, not " +
                              std::to_string(column));
    }
  }
  // INT_MAX acts as 65535, so a 65536-character word splits into 65535 characters and 1.
  EXPECT_EQ(u.text_wrap_column("one two", "\n", INT32_MAX), "one two");
  EXPECT_EQ(u.text_wrap_column(std::string(65536, 'a'), "|", 70000),
            std::string(65535, 'a') + "|a|");
}

TEST(Utils, ImageSequencesAmongTheAssets) {
  Utils u;
  std::set<std::string> cached = {"walk1.png", "run_1.png"};
  // Only the ids in this set exist as resources.
  u.resource_exists = [&](const std::string& id) { return cached.count(id) != 0; };
  u.asset_ids = [] {
    return std::vector<std::string>{"walk3.png", "walk1.png", "walk2.png", "walk10.png",
                                    "run_2.png", "run_1.png", "other.png"};
  };
  // The files come back in number order; walk10.png is not part of the walk sequence, and a prefix
  // with no files gives an empty list.
  EXPECT_EQ(u.find_assets_image_sequence("walk"), (Lines{"walk1.png", "walk2.png", "walk3.png"}));
  EXPECT_EQ(u.find_assets_image_sequence("run"), (Lines{"run_1.png", "run_2.png"}));
  EXPECT_TRUE(u.find_assets_image_sequence("jump").empty());
}

TEST(Utils, PremultipliesWholePixelsOnly) {
  Utils u;
  std::vector<uint8_t> pixels = {200, 100, 50, 128, 255, 255, 255, 0, 9, 9, 9};
  // Each colour byte becomes colour * alpha / 255, truncated: 200 * 128 / 255 = 100.4 gives 100.
  // Alpha 0 zeroes the colour, and the three trailing bytes, which are not a whole pixel, stay as
  // they are.
  u.premultiply_alpha(pixels);
  EXPECT_EQ(pixels, (std::vector<uint8_t>{100, 50, 25, 128, 0, 0, 0, 0, 9, 9, 9}));
  // A view over part of a buffer: only its own whole pixels change.
  auto buffer = zerv::api::buffers::ArrayBuffer::from(
      std::vector<uint8_t>{1, 1, 1, 1, 200, 100, 50, 128, 90, 90, 90});
  // The view starts at byte 4 and holds 6 bytes, one whole pixel and two bytes of the next, so
  // only bytes 4..7 change.
  zerv::api::buffers::Uint8Array view(buffer, 4, 6);
  u.premultiply_alpha(view);
  EXPECT_EQ(std::vector<uint8_t>(buffer->data(), buffer->data() + 11),
            (std::vector<uint8_t>{1, 1, 1, 1, 100, 50, 25, 128, 90, 90, 90}));
  // Every (colour, alpha) pair truncates exactly, 85 * 147 / 255 = 49 included.
  std::vector<uint8_t> all;
  for (int c = 0; c < 256; ++c)
    for (int a = 0; a < 256; ++a) all.insert(all.end(), {uint8_t(c), 0, 0, uint8_t(a)});
  // All 65536 pairs are checked against the integer result c * a / 255.
  u.premultiply_alpha(all);
  for (int c = 0, i = 0; c < 256; ++c)
    for (int a = 0; a < 256; ++a, i += 4) ASSERT_EQ(all[i], c * a / 255) << c << " " << a;
  std::vector<uint8_t> normalized = {3, 2, 200, 2, 7, 7};
  u.premultiply_alpha_normalized(normalized);
  EXPECT_EQ(normalized, (std::vector<uint8_t>{6, 4, 144, 2, 7, 7}));
}

TEST(Utils, ListsToBytesAndLoggingTexts) {
  Utils u;
  auto bytes = u.array_to_bytes(rt::Value::array({1, 255, 256, -1, 300.7}));
  ASSERT_TRUE(bytes);
  // Each value is truncated to its low 8 bits: 256 gives 0, -1 gives 255 and 300.7 gives 44. A
  // null value gives nothing.
  EXPECT_EQ(*bytes, (std::vector<uint8_t>{1, 255, 0, 255, 44}));
  EXPECT_FALSE(u.array_to_bytes(rt::Value()));
  // The missing method name is written as null.
  EXPECT_EQ(u.pos_info(rt::Record::make(
                {{"fileName", "Desk.cpp"}, {"lineNumber", 12}, {"className", "Desk"}})),
            "Desk.cpp:12:(Desk:null)");
  EXPECT_EQ(u.stacktrace(), "\n");
  u.call_stack = [] {
    return std::vector<Utils::StackItem>{{true, "Utils.cpp", 1, "Utils", "stacktrace"},
                                         {true, "Desk.cpp", 5, "Desk", "update"},
                                         {false, "", 0, "", ""},
                                         {true, "Main.cpp", 9, "Main", "main"}};
  };
  // Frames come out last first, the Utils frame does not appear, and the frame flagged false
  // leaves an empty line; stacktrace(1) keeps only the Main frame.
  EXPECT_EQ(u.stacktrace(), "\n   at Main.cpp:9: Main.main\n\n   at Desk.cpp:5: Desk.update");
  EXPECT_EQ(u.stacktrace(1), "\n   at Main.cpp:9: Main.main");
}

TEST(Utils, OwnsAGeneratorAndGeometryHelpers) {
  Utils u;
  // The generator's seed lies in 0..16777214, and a geometry helper is created with Utils.
  EXPECT_GE(u.random->initial, 0);
  EXPECT_LT(u.random->initial, 16777215);
  ASSERT_NE(u.geometry, nullptr);
  auto shared = std::make_shared<Utils>();
  EXPECT_EQ(rt::call(*shared, "uniqueid", {62}).as_string(), "10");
  EXPECT_EQ(rt::call(*shared, "bytes_to_string", {1500, 1}).as_string(), "1.4 Kb");
}
