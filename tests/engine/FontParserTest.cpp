// The bitmap-font text parser: fields, conversions, replacement rules and what it refuses.
#include <gtest/gtest.h>

#include <cmath>

#include "renderer/resource/BitmapFontParser.h"

using namespace vesk::importers::bitmapfont;

namespace {

TEST(FontParserTest, ReadsEveryLineKind) {
  // The text mixes \n and \r\n endings. It holds a hex id (0x42), the kerning pair 65 to 86 given
  // twice, a fractional amount, and an unknown line kind followed by a blank line, neither of
  // which adds anything to the record.
  std::string fnt =
      "info face=\"Arial\" size=32 bold=0\n"
      "common lineHeight=36 base=29 scaleW=256\n"
      "page id=0 file=\"font_0.png\"\r\n"
      "chars count=95\n"
      "char id=65 x=10 y=20 width=12 height=14 xoffset=-1 yoffset=3 xadvance=11 page=0\n"
      "char id=0x42 x=1 y=2 width=3 height=4 xoffset=5 yoffset=6 xadvance=7 page=0\n"
      "kerning first=65 second=86 amount=-2\n"
      "kerning first=65 second=86 amount=-3\n"
      "kerning first=65 second=87 amount=1.5\n"
      "something else=1\n"
      "\n";
  BitmapFontInfo info = BitmapFontParser::parse(fnt);
  EXPECT_EQ(info.face, "Arial");
  EXPECT_EQ(info.point_size, 32.0);
  EXPECT_EQ(info.line_height, 36.0);
  EXPECT_EQ(info.base_size, 29.0);
  ASSERT_EQ(info.pages.size(), 1u);
  EXPECT_EQ(info.pages[0].id, 0);
  EXPECT_EQ(info.pages[0].file, "font_0.png");
  EXPECT_EQ(info.char_count, 95);
  ASSERT_EQ(info.chars.count(65), 1u);
  EXPECT_EQ(info.chars[65].xoffset, -1.0);
  EXPECT_EQ(info.chars[65].xadvance, 11.0);
  EXPECT_EQ(info.chars[65].page, 0);
  EXPECT_EQ(info.chars.count(66), 1u);  // 0x42
  // The second kerning line for the pair replaces the first, so -3 is kept, not -2 and not their
  // sum.
  EXPECT_EQ(info.kernings[65][86], -3.0);
  EXPECT_EQ(info.kernings[65][87], 1.5);
}

// Only spaces and tabs come before the keyword here. The refusals below show that other leading
// text is rejected.
TEST(FontParserTest, WhiteSpaceBeforeInfoIsAccepted) {
  BitmapFontInfo info = BitmapFontParser::parse(" \tinfo face=x\nchars count=3\n");
  EXPECT_EQ(info.char_count, 3);
}

TEST(FontParserTest, LaterCharReplaces) {
  // Chars are keyed by id, so the second id=65 line overwrites the first, leaving one entry with
  // x=2.
  BitmapFontInfo info = BitmapFontParser::parse("info\nchar id=65 x=1\nchar id=65 x=2\n");
  EXPECT_EQ(info.chars.size(), 1u);
  EXPECT_EQ(info.chars[65].x, 2.0);
}

TEST(FontParserTest, QuotedValuesAreReadWholeAndALeadingByteOrderMarkIsSkipped) {
  struct Case {
    std::string text;
    std::optional<std::string> face;
    std::string file;
    double size;
  };
  // The cases are spaces inside quotes, one leading byte order mark with a \r\n ending, '=' inside
  // quotes, and a quote that is never closed. The unclosed quote runs to the end of the line and
  // takes size=3 into the face, so point_size stays unset.
  for (const Case& c : std::vector<Case>{
           {"info face=\"Deja Sans\" size=12\npage id=0 file=\"my font_0.png\"\n", "Deja Sans",
            "my font_0.png", 12},
           {"\xEF\xBB\xBFinfo face=x size=9\npage id=0 file=a.png\r\n", "x", "a.png", 9},
           {"info face=\"a=b\" size=7\npage id=0 file=\"x=1.png\"\n", "a=b", "x=1.png", 7},
           {"info face=\"open size=3\npage id=0 file=p.png\n", "open size=3", "p.png", NAN},
       }) {
    BitmapFontInfo info = BitmapFontParser::parse(c.text);
    EXPECT_EQ(info.face, c.face) << c.text;
    ASSERT_EQ(info.pages.size(), 1u) << c.text;
    EXPECT_EQ(info.pages[0].file, c.file) << c.text;
    // NaN never equals itself, so an unset size is checked with isnan instead of EXPECT_EQ.
    if (std::isnan(c.size))
      EXPECT_TRUE(std::isnan(info.point_size)) << c.text;
    else
      EXPECT_EQ(info.point_size, c.size) << c.text;
  }
}

// A bare info line leaves face empty and the numbers NaN, yet char_count reads 0 here. An
// unreadable count further below leaves char_count with no value at all.
TEST(FontParserTest, OnlyInfoGivesAnEmptyRecord) {
  BitmapFontInfo info = BitmapFontParser::parse("info");
  EXPECT_FALSE(info.face.has_value());
  EXPECT_TRUE(info.chars.empty());
  EXPECT_TRUE(info.pages.empty());
  EXPECT_TRUE(info.kernings.empty());
  EXPECT_EQ(info.char_count, 0);
  EXPECT_TRUE(std::isnan(info.point_size));
}

TEST(FontParserTest, HelpersTrimTokenizeAndUnquote) {
  // trim strips tabs, spaces and line ends from both ends only, and keeps the inner space.
  EXPECT_EQ(BitmapFontParser::trim("\t a b \r\n"), "a b");
  // unquote drops every double quote, not just the outer pair, so "a"b" yields ab.
  EXPECT_EQ(BitmapFontParser::unquote("\"a\"b\""), "ab");
  EXPECT_EQ(BitmapFontParser::unquote("plain"), "plain");
  // A later key wins (a=3 over a=1=2). A token without '=' maps to an empty value, and even an
  // empty token makes an entry under the empty key.
  auto map = BitmapFontParser::tokenize_line({"a=1=2", "b", "", "a=3"});
  EXPECT_EQ(map["a"], "3");
  EXPECT_FALSE(map["b"].has_value());
  EXPECT_EQ(map.count(""), 1u);
}

// Malformed descriptions: the two refusals carry their messages; everything else parses to
// defined values without a crash.
TEST(FontParserTest, MalformedDescriptionsAreRefusedOrReadSafely) {
  const std::string format_error =
      "BitmapFont; invalid font data specified for parser. Format should be plain ascii text "
      ".fnt file only currently.";
  struct Refused {
    std::optional<std::string> text;
    std::string message;
  };
  // Null and empty text share one message. A second byte order mark, XML, an upper-case keyword
  // and a first line other than info each get the format message.
  for (const Refused& c : std::vector<Refused>{
           {std::nullopt, "BitmapFont:Parser: _font_data is 0 length"},
           {std::string(), "BitmapFont:Parser: _font_data is 0 length"},
           {std::string("\xEF\xBB\xBF\xEF\xBB\xBFinfo face=x"), format_error},
           {std::string("<?xml version=\"1.0\"?>\n<font/>"), format_error},
           {std::string("INFO face=x"), format_error},
           {std::string("common lineHeight=3\ninfo"), format_error},
       }) {
    try {
      BitmapFontParser::parse(c.text);
      // Reached only when parse returns instead of throwing.
      ADD_FAILURE() << "accepted: " << c.text.value_or("<null>");
    } catch (const BitmapFontParseError& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
  // Each line is malformed in one way: keys with no '=' or an empty value, values that are not
  // numbers, chars without an id, kerning lines missing first or second, and doubled spaces
  // between fields.
  BitmapFontInfo info = BitmapFontParser::parse(
      "info face size=\n"
      "common lineHeight=x\n"
      "chars count=abc\n"
      "page file\n"
      "char x=1 y=2\n"
      "char id=\n"
      "char id=7 width==3 page=zz\n"
      "kerning first=1 amount=3\n"
      "kerning second=1\n"
      "char  id=9  x=1\n");
  EXPECT_FALSE(info.face.has_value());
  EXPECT_TRUE(std::isnan(info.point_size));
  EXPECT_TRUE(std::isnan(info.line_height));
  EXPECT_TRUE(std::isnan(info.base_size));
  EXPECT_FALSE(info.char_count.has_value());
  ASSERT_EQ(info.pages.size(), 1u);
  EXPECT_FALSE(info.pages[0].id.has_value());
  EXPECT_EQ(info.pages[0].file, "");
  ASSERT_EQ(info.chars.size(), 2u);  // 7 and 9; lines without an id are skipped
  // The value after width= is not a number, so width is NaN, and page=zz leaves page without a
  // value.
  EXPECT_TRUE(std::isnan(info.chars[7].width));
  EXPECT_FALSE(info.chars[7].page.has_value());
  EXPECT_EQ(info.chars[9].x, 1.0);
  // Each kerning line lacks either first or second, so neither is stored.
  EXPECT_TRUE(info.kernings.empty());
}

}  // namespace
