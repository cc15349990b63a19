// The bitmap font's measuring and wrapping on small hand-made descriptions, its pages, and
// the built-in default font.
#include <gtest/gtest.h>

#include "renderer/core/BitmapFont.h"
#include "renderer/core/BuiltinResources.h"
#include "renderer/core/Texture.h"
#include "renderer/math/Error.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "tests/renderer/GlFakeSupport.h"

using calvane::BitmapFont;
using calvane::BitmapFontPtr;

namespace {

// At point size 10 (ratio 1): "a" measures 10 per letter, a space 10, "A" then "B" kern by -2.
const char* FONT =
    "info face=\"t\" size=10\n"
    "common lineHeight=40 base=30\n"
    "page id=7 file=\"t.png\"\n"
    "chars count=4\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=10 page=7\n"
    "char id=97 x=0 y=0 width=10 height=10 xoffset=0 yoffset=0 xadvance=10 page=7\n"
    "char id=65 x=0 y=0 width=10 height=10 xoffset=0 yoffset=0 xadvance=10 page=7\n"
    "char id=66 x=0 y=0 width=10 height=10 xoffset=0 yoffset=0 xadvance=10 page=7\n"
    "kernings count=1\n"
    "kerning first=65 second=66 amount=-2\n";

class BitmapFontTest : public testsupport::RecordingGl {
 protected:
  // Builds a font from description text and an id, defaulting to FONT under "fonts/t.fnt", so each
  // test can swap in its own description or id.
  BitmapFontPtr font(const std::string& data = FONT, const std::string& id = "fonts/t.fnt") {
    return BitmapFont::create(options({{"id", id}, {"font_data", data}}));
  }
};

TEST_F(BitmapFontTest, WidthOfALineCountsOffsetsKerningAndSpacing) {
  // The description's point size is 32, so measuring at 16 scales every width by 0.5.
  auto f = font(
      "info size=32\ncommon lineHeight=40\n"
      "char id=65 width=10 xoffset=2 xadvance=12\n");
  EXPECT_DOUBLE_EQ(f->width_of_line("A", 16), 8);  // 2 * 0.5 + (2 + 12) * 0.5
  auto g = font();
  struct Case {
    const char* text;
    double spacing;
    double width;
  };
  // Traced at size 10 (ratio 1): "AB" is 10 + 10 - 2 = 18, and a spacing of 3 between the pair
  // gives 21; "aaa" is 3 × 10 = 30; the empty string is 0.
  for (const Case& c : {Case{"", 0, 0}, Case{"AB", 0, 18}, Case{"AB", 3, 21},
                        Case{"A\x01", 3, 20}, Case{"aaa", 0, 30}})
    EXPECT_DOUBLE_EQ(g->width_of_line(c.text, 10, c.spacing), c.width) << c.text;
  // Kerning is looked up by ordered pair, so only 65 then 66 yields -2, and the reverse or an
  // unknown pair gives 0.
  EXPECT_DOUBLE_EQ(g->kerning(65, 66), -2);
  EXPECT_DOUBLE_EQ(g->kerning(66, 65), 0);
  EXPECT_DOUBLE_EQ(g->kerning(1, 2), 0);
}

TEST_F(BitmapFontTest, MissingGlyphsAdvanceLikeASpaceOrNotAtAll) {
  // '?' has no glyph in FONT, so it advances by the space's 10, giving 10 + 10 + 10.
  EXPECT_DOUBLE_EQ(font()->width_of_line("a?a", 10), 30);
  auto no_space = font("info size=10\nchar id=97 width=10 xoffset=0 xadvance=10\n");
  EXPECT_FALSE(no_space->space_char.has_value());
  // Without a space glyph, the missing '?' adds nothing, leaving the two letters' 20.
  EXPECT_DOUBLE_EQ(no_space->width_of_line("a?a", 10), 20);
  // A font created with no font_data measures any text as zero wide and zero high.
  auto empty = BitmapFont::create(options({{"id", "empty"}}));
  EXPECT_DOUBLE_EQ(empty->width_of("abc"), 0);
  EXPECT_DOUBLE_EQ(empty->height_of("abc", 10), 0);
}

TEST_F(BitmapFontTest, BlocksOfLines) {
  auto f = font();
  std::vector<double> widths;
  // The block's width is its widest line, and the per-line widths include 0 for the empty middle
  // line.
  EXPECT_DOUBLE_EQ(f->width_of("aa\n\naaa", 10, 0, &widths), 30);
  EXPECT_EQ(widths, (std::vector<double>{20, 0, 30}));
  // Two lines of height 40 each gain the extra 4: 2 × (40 + 4) = 88.
  EXPECT_DOUBLE_EQ(f->height_of("a\nb", 10, 4), 88);
  // At size 20 the ratio is 2, so each line is 80 high and three lines are 240.
  EXPECT_DOUBLE_EQ(f->height_of_lines({"a", "b", "c"}, 20), 240);
  auto into = calvane::Vector::create();
  EXPECT_EQ(f->dimensions_of("aa\naaa", 10, into), into);
  EXPECT_DOUBLE_EQ(into->x, 30);
  EXPECT_DOUBLE_EQ(into->y, 80);
}

TEST_F(BitmapFontTest, WrapsWordsToTheBounds) {
  auto f = font();
  struct Case {
    const char* text;
    double limit;
    const char* wrapped;
  };
  // Each word "aaa" is 30 wide and a space 10, so "aaa aaa" is 70 and only breaks under a limit
  // below that, leaving its space at the end of the first line.
  for (const Case& c : {
           Case{"aaa aaa", 60, "aaa \naaa"},
           Case{"aaa aaa", 70, "aaa aaa"},
           Case{"aaaaaaaa", 60, "aaaaaaaa"},          // an over-wide word keeps its own line
           Case{"aa aaaaaaaa", 60, "aa \naaaaaaaa"},  // and goes to a new one after others
           Case{"aaa  aaa", 200, "aaa   aaa"},
           Case{"aaa\n\naaa aaa", 70, "aaa\n\naaa aaa"},
           Case{"aaa\naaa aaa", 60, "aaa\naaa \naaa"},
       }) {
    auto bounds = calvane::Rectangle::create(0, 0, c.limit, 100);
    EXPECT_EQ(f->wrap_string_to_bounds(c.text, bounds.get(), 10), c.wrapped) << c.text;
  }
  // With no bounds the text comes back unchanged.
  EXPECT_EQ(f->wrap_string_to_bounds("aaa aaa", nullptr, 10), "aaa aaa");
}

TEST_F(BitmapFontTest, PagesTakeTheirListPositionAsKeyAndSlot) {
  auto f = font();
  auto a = calvane::Texture::create(options({{"id", "a"}}));
  auto b = calvane::Texture::create(options({{"id", "b"}}));
  // Pages are keyed by their position in the list, not by the description's page id 7, and each
  // texture's slot is set to that position.
  f->apply_pages({a, b});
  EXPECT_EQ(f->pages[0], a);
  EXPECT_EQ(f->pages[1], b);
  EXPECT_EQ(b->slot, 1);
  auto space = f->space_char;
  // Clearing the info must not drop the space glyph already resolved.
  f->set_info(nullptr);
  EXPECT_EQ(f->space_char->xadvance, space->xadvance);
  // clear empties the pages and releases their references, so a's count drops to 0.
  f->clear();
  EXPECT_TRUE(f->pages.empty());
  EXPECT_EQ(a->get_ref(), 0);
}

TEST_F(BitmapFontTest, TexturePathAndBadDescriptions) {
  // The texture path is the id's directory, empty when the id has none, and an explicit
  // texture_path option replaces it.
  EXPECT_EQ(font(FONT, "assets/fonts/t.fnt")->texture_path, "assets/fonts");
  EXPECT_EQ(font(FONT, "t.fnt")->texture_path, "");
  EXPECT_EQ(BitmapFont::create(options({{"id", "x/t.fnt"}, {"texture_path", "pages"}}))
                ->texture_path,
            "pages");
  try {
    font("common lineHeight=3\n", "broken.fnt");
    ADD_FAILURE() << "a malformed description was accepted";
  } catch (const calvane::Error& e) {
    // The error message is prefixed with the font's id.
    EXPECT_NE(std::string(e.what()).find("Font `broken.fnt`: "), std::string::npos) << e.what();
  }
  EXPECT_EQ(font()->toString(), "BitmapFont(fonts/t.fnt)");
}

TEST_F(BitmapFontTest, TheBuiltInFontDescription) {
  auto f = font(calvane::BuiltinResources::text("default.fnt"), "vesk.font");
  ASSERT_TRUE(f->info);
  EXPECT_EQ(f->info->point_size, 32);
  EXPECT_DOUBLE_EQ(f->info->line_height, 38.88);
  EXPECT_EQ(f->info->chars.size(), 217u);
  size_t pairs = 0;
  // Kernings map each first code to a row of second codes, so summing the row sizes counts every
  // pair.
  for (const auto& [first, row] : f->info->kernings) pairs += row.size();
  EXPECT_EQ(pairs, 221u);  // as many as the description's "kernings count"
  EXPECT_DOUBLE_EQ(f->space_char->xadvance, 7.2);
  ASSERT_EQ(f->info->pages.size(), 1u);
  EXPECT_EQ(f->info->pages[0].file, "default.png");
  // Width grows with the requested point size.
  EXPECT_GT(f->width_of_line("Dunmarra", 32), f->width_of_line("Dunmarra", 16));
}

}  // namespace
