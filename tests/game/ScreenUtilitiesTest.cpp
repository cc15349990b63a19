// The layout-to-window scaling, the clamps, the alignment names and word wrapping measured in
// a small hand-made bitmap font.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Debug.h"
#include "game/utility/DocumentUtils.h"
#include "game/utility/Maths.h"
#include "game/utility/ReportOnce.h"
#include "game/utility/Resolution.h"
#include "game/utility/ScreenUtils.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"

using calvane::Vector;
using utility::DocumentUtils;
using utility::Resolution;

namespace {

class ResolutionTest : public ::testing::Test {
 protected:
  void TearDown() override { Resolution::Drop(); }
  // The layout is always 480x270, so each case below varies only the window size.
  static void init(double w, double h) {
    Resolution::initialize(Vector::create(480, 270), Vector::create(w, h));
  }
};

// The ratio is the smaller whole multiple of the layout on either axis, copied to both. For
// example, 960x640 gives 960/480 = 2 and 640/270 ≈ 2.37, so 2. 2560x1440 gives 5.33 on both axes,
// truncated to 5. 480x269 falls short of one layout height, so 0.
TEST_F(ResolutionTest, RatioIsTheWholePartOfTheSmallerAxis) {
  struct Case {
    double w, h, ratio;
  } cases[] = {{960, 640, 2},  {1280, 720, 2}, {1366, 768, 2}, {1920, 1080, 4}, {2560, 1440, 5},
               {1000, 800, 2}, {400, 300, 0},  {480, 269, 0},  {480, 270, 1},   {0, 0, 0}};
  for (const Case& c : cases) {
    init(c.w, c.h);
    auto ratio = Resolution::get_ratio();
    EXPECT_EQ(ratio->x, c.ratio) << c.w << "x" << c.h;
    EXPECT_EQ(ratio->y, c.ratio) << c.w << "x" << c.h;
  }
}

// The position is the percentage of the window size, truncated toward zero rather than floored.
// For example, 33.3% of 1366 is 454.878, giving 454, and -33.3% gives -454, not -455. Likewise 10%
// of 768 is 76.8, giving 76.
TEST_F(ResolutionTest, PercentagesBecomeWholePixelsOfTheWindow) {
  struct Case {
    double w, h, px, py, x, y;
  } cases[] = {{960, 640, 50, 50, 480, 320},
               {960, 640, 0, 85, 0, 544},
               {1366, 768, 33.3, 10, 454, 76},
               {1366, 768, -33.3, 0, -454, 0}};
  for (const Case& c : cases) {
    init(c.w, c.h);
    auto pos = Resolution::PercentageToPos(c.px, c.py);
    EXPECT_EQ(pos->x, c.x) << c.px;
    EXPECT_EQ(pos->y, c.y) << c.py;
  }
  // The stored percentage step is one hundredth of the window size on each axis: 960/100 = 9.6 and
  // 640/100 = 6.4.
  init(960, 640);
  EXPECT_DOUBLE_EQ(Resolution::instance().m_percentage->x, 9.6);
  EXPECT_DOUBLE_EQ(Resolution::instance().m_percentage->y, 6.4);
}

// A ratio fetched earlier is not updated by a later initialize. Only a fresh get_ratio call sees
// the new window.
TEST_F(ResolutionTest, ARatioReadEarlierKeepsTheEarlierFactor) {
  init(960, 640);
  auto before = Resolution::get_ratio();
  init(1920, 1080);
  EXPECT_EQ(before->x, 2);
  EXPECT_EQ(Resolution::get_ratio()->x, 4);
}

// This case runs straight after the fixture's TearDown has dropped the shared state, so no window
// size has been given yet. Both the ratio and the placed position must then read zero.
TEST_F(ResolutionTest, NothingIsScaledOrPlacedBeforeTheFirstSizeOrWithoutALayout) {
  EXPECT_EQ(Resolution::get_ratio()->x, 0);
  EXPECT_EQ(Resolution::PercentageToPos(50, 50)->x, 0);
  // A layout of no size must not scale by infinity or NaN.
  Resolution::initialize(Vector::create(0, 0), Vector::create(960, 640));
  EXPECT_EQ(Resolution::get_ratio()->x, 0);
  Resolution::initialize(Vector::create(0, 0), Vector::create(0, 0));
  EXPECT_EQ(Resolution::get_ratio()->y, 0);
}

// The lower bound is checked before the upper, so crossed bounds still give a defined answer.
// Clamp(0, 4, 1) is below 4 and returns 4. Clamp(5, 4, 1) is not below 4 but is above 1, so it
// returns 1.
TEST(ScreenUtilities, ClampsTestTheLowerBoundFirst) {
  EXPECT_EQ(utility::Maths::Clamp(5, 0, 3), 3);
  EXPECT_EQ(utility::Maths::Clamp(-1, 0, 3), 0);
  EXPECT_EQ(utility::Maths::Clamp(2, 0, 3), 2);
  // With the bounds crossed, a value below both takes the lower bound first.
  EXPECT_EQ(utility::Maths::Clamp(0, 4, 1), 4);
  EXPECT_EQ(utility::Maths::Clamp(5, 4, 1), 1);
  EXPECT_DOUBLE_EQ(utility::Maths::ClampF(0.5, 0, 1), 0.5);
  EXPECT_DOUBLE_EQ(utility::Maths::ClampF(1.5, 0, 1), 1);
  EXPECT_DOUBLE_EQ(utility::Maths::ClampF(-0.1, 0, 1), 0);
}

// displaySize is a replaceable function that yields the first display's size, or nothing. A size
// is larger when either axis exceeds the display, so 1921x600 and 800x1081 both count. An empty
// result makes every comparison false.
TEST(ScreenUtilities, SizesAreComparedWithTheFirstDisplay) {
  using utility::ScreenUtils;
  ScreenUtils::displaySize = [] { return std::optional<std::pair<int, int>>({1920, 1080}); };
  EXPECT_TRUE(ScreenUtils::IsSysSize(1920, 1080));
  EXPECT_FALSE(ScreenUtils::IsSysSize(1920, 1200));
  EXPECT_TRUE(ScreenUtils::isLargerThanSysSize(1921, 600));
  EXPECT_TRUE(ScreenUtils::isLargerThanSysSize(800, 1081));
  EXPECT_FALSE(ScreenUtils::isLargerThanSysSize(1920, 1080));
  ScreenUtils::displaySize = [] { return std::optional<std::pair<int, int>>(); };
  EXPECT_FALSE(ScreenUtils::IsSysSize(1920, 1080));
  EXPECT_FALSE(ScreenUtils::isLargerThanSysSize(99999, 99999));
  // Reset puts back the default lookup. Without a platform that lookup reports no display.
  ScreenUtils::Reset();
  // Without a platform there is no display to compare with.
  EXPECT_FALSE(ScreenUtils::IsSysSize(0, 0));
}

// Names are matched case-sensitively. "Justify" and lowercase "center" both fall back to left with
// a zero offset. Every recognised name, Left included, gets a vertical offset of 5.
TEST(ScreenUtilities, AlignmentNames) {
  struct Case {
    const char* text;
    int alignment;
    double dx, dy;
  } cases[] = {{"Left", calvane::TextAlign::left, 0, 5},
               {"Center", calvane::TextAlign::center, -10, 5},
               {"Right", calvane::TextAlign::right, 20, 5},
               {"Justify", calvane::TextAlign::left, 0, 0},
               {"center", calvane::TextAlign::left, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(DocumentUtils::stringToAlignment(c.text), c.alignment) << c.text;
    auto offset = DocumentUtils::stringToAlignmentOffset(c.text, 123);
    EXPECT_EQ(offset->x, c.dx) << c.text;
    EXPECT_EQ(offset->y, c.dy) << c.text;
  }
}

TEST(ScreenUtilities, AMissingFontIsLoggedOnceAndGivesNothing) {
  std::vector<std::string> lines;
  // The hook collects every trace line, so the test can count how many reports the two lookups
  // produce.
  vesk::Debug::trace_hook = [&lines](const rt::Value& v, const rt::RecordPtr&) {
    lines.push_back(v.as_string());
  };
  // The once-only report memory is cleared first, so a report left over from an earlier test
  // cannot hide this one.
  utility::forgetReports();
  EXPECT_EQ(DocumentUtils::stringToFont("nowhere"), nullptr);
  EXPECT_EQ(DocumentUtils::stringToFont("nowhere"), nullptr);
  // The second lookup of the same missing font adds no line. The single line it does log names the
  // font path built from the short name.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("assets/fonts/nowhere.fnt"), std::string::npos) << lines[0];
  // Both the hook and the report memory are reset so later tests start unhooked and unreported.
  vesk::Debug::reset();
  utility::forgetReports();
}

// Every glyph and the space advance 10 at point size 10.
calvane::BitmapFontPtr tenPixelFont() {
  // Code 32 is the space, and '>' is included so the "> " prefix can be measured. Characters
  // outside this list have no glyph.
  std::string data = "info face=\"w\" size=10\ncommon lineHeight=10 base=8\n";
  for (int code : {32, int('a'), int('b'), int('c'), int('d'), int('>')})
    data += "char id=" + std::to_string(code) + " width=10 xoffset=0 xadvance=10\n";
  // The font text is handed over inline as font_data beside an id.
  return calvane::BitmapFont::create(
      rt::Record::make({{"id", "fonts/w.fnt"}, {"font_data", data}}));
}

// A break happens only when adding the next word would pass the width. Equal is allowed, so "a bb
// ccc" at exactly 80 stays whole. The prefix is inserted after each inserted break in the string
// form and never appears in the array form.
TEST(TextWrapping, WordsBreakWhereTheNextWouldPassTheWidth) {
  auto font = tenPixelFont();
  struct Case {
    const char* text;
    double width;
    const char* prefix;
    const char* wrapped;
    std::vector<std::string> lines;
  } cases[] = {
      // "a bb" is 40 wide, "a bb ccc" 80.
      {"a bb ccc", 50, "", "a bb\nccc", {"a bb", "ccc"}},
      {"a bb ccc", 50, "> ", "a bb\n> ccc", {"a bb", "ccc"}},
      {"a bb ccc", 80, "", "a bb ccc", {"a bb ccc"}},
      // A word wider than the width keeps a line of its own, unbroken.
      {"dddddddd a", 30, "", "dddddddd\na", {"dddddddd", "a"}},
      {"a", 0, "", "a", {"a"}},
      {"", 10, "", "", {""}},
      // A line break already in the text ends a line when measuring.
      {"aaaa\nb c", 40, "", "aaaa\nb c", {"aaaa\nb c"}},
  };
  for (const Case& c : cases) {
    // The height of 5 is below the line height of 10, yet no case loses a line, so only the width
    // limits wrapping.
    calvane::Rectangle bounds(0, 0, c.width, 5);
    EXPECT_EQ(DocumentUtils::wrapTextToBounds(c.text, bounds, 10, font, c.prefix), c.wrapped)
        << c.text << " at " << c.width;
    EXPECT_EQ(DocumentUtils::wrapTextToBoundsArray(c.text, static_cast<int>(c.width), 10, font),
              c.lines)
        << c.text << " at " << c.width;
  }
}

// With a null font no width can be measured. The string comes back unchanged, and the array holds
// it as its only line.
TEST(TextWrapping, WithoutAnyFontNothingIsMeasuredOrBroken) {
  calvane::Rectangle bounds(0, 0, 1, 1);
  EXPECT_EQ(DocumentUtils::wrapTextToBounds("a bb ccc", bounds, 10, nullptr), "a bb ccc");
  EXPECT_EQ(DocumentUtils::wrapTextToBoundsArray("a bb ccc", 1, 10, nullptr),
            std::vector<std::string>{"a bb ccc"});
}

}  // namespace
