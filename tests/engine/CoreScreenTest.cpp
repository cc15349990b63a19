/*
 * Tests Screen geometry and Cursor state on a screen made with no core, through a null owner. The
 * inside test includes the edges. Derived sizes come from the truncated width and height, and
 * every getter builds a new object. Cursor setters keep their values without a window.
 */
#include <gtest/gtest.h>

#include "engine/core/Cursor.h"
#include "engine/core/Screen.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "runtime/Reflect.h"

using vesk::Screen;

TEST(CoreScreen, PointsInsideIncludeTheEdges) {
  auto screen = Screen::create(nullptr, 960, 640);
  struct Case {
    double x, y;
    bool inside;
  } cases[] = {{0, 0, true},       {960, 640, true},   {480, 10, true},
               {-0.5, 10, false},  {960.5, 10, false}, {10, 640.5, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(screen->point_inside_xy(c.x, c.y), c.inside) << c.x << "," << c.y;
    EXPECT_EQ(screen->point_inside(calvane::Vector(c.x, c.y)), c.inside);
  }
}

TEST(CoreScreen, DerivedValuesComeFromTheTruncatedSize) {
  struct Case {
    double w, h;
    int tw, th;
    double mid_x, mid_y;
    const char* text;
  } cases[] = {{960, 640, 960, 640, 480, 320, "vesk.Screen({ w:960, h:640 })"},
               {961, 641, 961, 641, 481, 321, "vesk.Screen({ w:961, h:641 })"},
               {800.7, 600.2, 800, 600, 400, 300, "vesk.Screen({ w:800, h:600 })"}};
  for (const auto& c : cases) {
    auto screen = Screen::create(nullptr, 0, 0);
    // `width` keeps the raw value, while get_w and get_h truncate: 800.7 × 600.2 reads as 800 ×
    // 600. The midpoint is half the truncated size, and 961 gives 481, not 480.
    screen->internal_resized(c.w, c.h);
    EXPECT_EQ(screen->width, c.w);
    EXPECT_EQ(screen->get_w(), c.tw);
    EXPECT_EQ(screen->get_h(), c.th);
    EXPECT_EQ(screen->get_mid()->x, c.mid_x);
    EXPECT_EQ(screen->get_mid()->y, c.mid_y);
    EXPECT_EQ(screen->get_size()->x, c.tw);
    auto bounds = screen->get_bounds();
    EXPECT_EQ(bounds->x, 0);
    EXPECT_EQ(bounds->w, c.tw);
    EXPECT_EQ(bounds->h, c.th);
    EXPECT_EQ(screen->toString(), c.text);
  }
}

TEST(CoreScreen, EveryReadMakesANewObject) {
  auto screen = Screen::create(nullptr, 100, 50);
  auto mid = screen->get_mid();
  mid->x = 7;
  // The midpoint read again is a new object, so changing the earlier one leaves the screen
  // unchanged.
  EXPECT_NE(screen->get_mid(), mid);
  EXPECT_EQ(screen->get_mid()->x, 50);
  // Reading "w" by name gives the truncated width.
  EXPECT_EQ(rt::get(*screen, "w").as_int(), 100);
}

TEST(CoreCursor, InternalMovesRecordAndSettingsAreKeptWithoutAWindow) {
  auto screen = Screen::create(nullptr, 960, 640);
  auto& cursor = *screen->cursor;
  EXPECT_EQ(cursor.get_pos()->x, 0);
  auto at = std::make_shared<calvane::Vector>(100, 50);
  cursor.set_internal(at);
  // set_internal stores the given vector object itself, and an internal move leaves `ignore`
  // false.
  EXPECT_EQ(cursor.get_pos(), at);
  EXPECT_FALSE(cursor.ignore);
  auto fractional = std::make_shared<calvane::Vector>(10.9, 20.9);
  // set_pos returns its argument and keeps fractions: 10.9 stays 10.9.
  EXPECT_EQ(cursor.set_pos(fractional), fractional);
  EXPECT_EQ(cursor.get_pos()->x, 10.9);
  // Each setter returns the value it set, even though no window exists.
  EXPECT_FALSE(cursor.set_visible(false));
  EXPECT_FALSE(cursor.get_visible());
  EXPECT_TRUE(cursor.set_lock(true));
  EXPECT_TRUE(cursor.get_lock());
  EXPECT_TRUE(cursor.set_grab(true));
  EXPECT_TRUE(cursor.get_grab());
}
