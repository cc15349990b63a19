/*
 * Tests the RGB Color class and its HSV and HSL views: defaults and text, packed integers, random
 * draws, conversions both ways, by-name access and tweening. The HSV and HSL classes keep their
 * own h, s and v or l fields beside the r, g, b they inherit, and a setter on either side
 * recomputes the other; a plain field write does not. Tweens go through MathHooks::tween, which
 * ColorTween replaces with a recorder that returns the running count as the handle. With no hook
 * installed a tween starts nothing and returns null. TearDown resets the hooks and the random test
 * resets the shared random source so no state leaks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "renderer/RegisterTypes.h"
#include "renderer/math/Color.h"
#include "renderer/math/ColorHSL.h"
#include "renderer/math/ColorHSV.h"
#include "renderer/math/Error.h"
#include "renderer/math/MathHooks.h"
#include "runtime/Random.h"
#include "runtime/Reflect.h"

using calvane::Color;
using calvane::ColorHSL;
using calvane::ColorHSV;
using calvane::MathHooks;

namespace {
void expect_rgb(const Color& c, double r, double g, double b) {
  EXPECT_NEAR(c.r, r, 1e-12) << c.toString();
  EXPECT_NEAR(c.g, g, 1e-12) << c.toString();
  EXPECT_NEAR(c.b, b, 1e-12) << c.toString();
}

// A fake tween engine: records every tween (target, duration, end values) and returns a number
// as its handle.
class ColorTween : public ::testing::Test {
 protected:
  struct Started {
    rt::ObjectPtr target;
    double duration;
    std::vector<std::string> names;
    bool overwrite;
  };
  void SetUp() override {
    MathHooks::tween = [this](const rt::ObjectPtr& t, double d, const rt::RecordPtr& p, bool o) {
      started.push_back({t, d, p->keys(), o});
      // The handle is the number of tweens started so far: 1 for the first.
      return rt::Value(static_cast<int>(started.size()));
    };
  }
  void TearDown() override { MathHooks::reset(); }
  std::vector<Started> started;
};
}  // namespace

TEST(Color, DefaultsTextAndPackedIntegers) {
  Color c;
  expect_rgb(c, 1, 1, 1);
  EXPECT_EQ(c.toString(), "{ r:1 , g:1 , b:1 , a:1 }");
  c.a = 0.5;
  c.set_r(0);
  // rgb() with no arguments puts all three channels back to 1 and leaves alpha alone.
  c.rgb();
  expect_rgb(c, 1, 1, 1);
  EXPECT_EQ(c.a, 0.5);
  // Each byte is divided by 255: 51 / 255 = 0.2, 102 / 255 = 0.4, 153 / 255 = 0.6.
  c.from_int((51 << 16) | (102 << 8) | 153);
  expect_rgb(c, 0.2, 0.4, 0.6);
  // Red is not masked to a byte: 0x1000000 gives 256 / 255, and -1 gives a negative red.
  c.from_int(0x1000000);
  EXPECT_DOUBLE_EQ(c.r, 256.0 / 255);
  c.from_int(-1);
  EXPECT_LT(c.r, 0);
  // An empty first argument leaves red as it was; only green changes.
  c.set({}, 0.25);
  EXPECT_EQ(c.g, 0.25);
  EXPECT_DOUBLE_EQ(c.b, 1);
  Color nan(std::nan(""), 0, 1);
  // A NaN channel carries through to both the largest and the smallest channel.
  EXPECT_TRUE(std::isnan(nan.maxRGB()));
  EXPECT_TRUE(std::isnan(nan.minRGB()));
  auto copy = Color(0.1, 0.2, 0.3, 0.4).clone();
  EXPECT_FALSE(copy->is_hsl || copy->is_hsv);
  EXPECT_EQ(copy->toString(), "{ r:0.1 , g:0.2 , b:0.3 , a:0.4 }");
}

TEST(Color, RandomDrawsFromTheRuntimeSource) {
  rt::Random::instance().seed(7);
  auto a = Color::random();
  rt::Random::instance().seed(7);
  auto b = Color::random(true);
  EXPECT_EQ(a->a, 1);
  // The same seed gives the same red and blue whether or not alpha is drawn too; a random alpha is
  // below 1.
  EXPECT_EQ(a->r, b->r);
  EXPECT_EQ(a->b, b->b);
  EXPECT_LT(b->a, 1);
  rt::Random::instance().reset();
}

TEST(Color, FromHsvTable) {
  struct Case {
    double h, s, v, r, g, b;
  };
  const std::vector<Case> cases = {
      {30, 0.5, 0.8, 0.8, 0.6, 0.4}, {360, 1, 1, 1, 0, 0}, {0, 1, 1, 1, 0, 0},
      {-60, 1, 1, 1, 0, 1},          {300, 1, 1, 1, 0, 1}, {123, 0, 0.7, 0.7, 0.7, 0.7},
  };
  for (const Case& k : cases) {
    Color c;
    c.fromColorHSV(*ColorHSV::create(k.h, k.s, k.v, 0.3));
    expect_rgb(c, k.r, k.g, k.b);
    EXPECT_EQ(c.a, 0.3);
  }
  Color keep(0.1, 0.2, 0.3);
  auto odd = ColorHSV::create();
  odd->h = std::numeric_limits<double>::infinity();
  odd->a = 0.5;
  keep.fromColorHSV(*odd);
  // An infinite hue leaves the channels as they were, but alpha is still copied.
  expect_rgb(keep, 0.1, 0.2, 0.3);
  EXPECT_EQ(keep.a, 0.5);
}

TEST(Color, FromHslTable) {
  struct Case {
    double h, s, l, r, g, b;
  };
  const std::vector<Case> cases = {
      {210, 0.5, 0.25, 0.125, 0.25, 0.375},
      {0, 1, 0.5, 1, 0, 0},
      {-300, 1, 0.5, 1, 1, 0},
      {60, 1, 0.5, 1, 1, 0},
      {45, 0, 0.3, 0.3, 0.3, 0.3},
  };
  for (const Case& k : cases) {
    Color c;
    c.fromColorHSL(*ColorHSL::create(k.h, k.s, k.l));
    expect_rgb(c, k.r, k.g, k.b);
  }
  auto odd = ColorHSL::create(0, 1, 0.25);
  odd->h = std::nan("");
  Color c;
  c.fromColorHSL(*odd);
  // With l = 0.25 and s = 1, q = 0.5 and p = 0.
  expect_rgb(c, 0, 0, 0);  // every position fails: all three channels are p = 0
}

TEST(ColorHSV, StaysInStepBothWays) {
  ColorHSV white;
  EXPECT_EQ(white.toString(), "{ h:0 , s:0 , v:1 , a:1 }");
  expect_rgb(white, 1, 1, 1);
  EXPECT_TRUE(white.is_hsv && !white.is_hsl);
  ColorHSL hsl_white;
  // The HSL default is also white, though its fields read s:1, l:1.
  EXPECT_EQ(hsl_white.toString(), "{ h:0 , s:1 , l:1 , a:1 }");
  expect_rgb(hsl_white, 1, 1, 1);

  ColorHSV green(120, 1, 1);
  expect_rgb(green, 0, 1, 0);
  green.set_h(240);
  expect_rgb(green, 0, 0, 1);
  ColorHSV red(0, 1, 1);
  // Setting red on pure red gives black, and the hue, saturation and value are all recomputed to
  // 0.
  red.set_r(0);
  expect_rgb(red, 0, 0, 0);
  EXPECT_EQ(red.h, 0);
  EXPECT_EQ(red.s, 0);
  EXPECT_EQ(red.v, 0);
  // toColor hands back the object itself, not a converted copy.
  EXPECT_EQ(&green.toColor(), &green);
  auto copy = std::static_pointer_cast<ColorHSV>(green.clone());
  EXPECT_EQ(copy->toString(), green.toString());
}

TEST(ColorHSV, RgbToHueSaturationTable) {
  struct Case {
    double r, g, b, h, s, third;
  };
  auto expect_view = [](const auto& view, double third, const Case& k) {
    EXPECT_NEAR(view.h, k.h, 1e-9);
    EXPECT_NEAR(view.s, k.s, 1e-9);
    EXPECT_NEAR(third, k.third, 1e-9);
    expect_rgb(view, k.r, k.g, k.b);
  };
  const std::vector<Case> hsv = {{1, 1, 0, 60, 1, 1},  {0, 1, 1, 180, 1, 1},
                                 {1, 0, 1, 300, 1, 1}, {0.8, 0.6, 0.4, 30, 0.5, 0.8},
                                 {0, 0, 0, 0, 0, 0},   {0.5, 0.5, 0.5, 0, 0, 0.5}};
  for (const Case& k : hsv) {
    auto c = Color(k.r, k.g, k.b).toColorHSV();
    expect_view(*c, c->v, k);
  }
  // For (0.2, 0.1, 0.1): l = (0.2 + 0.1) / 2 = 0.15 and s = 0.1 / (1 - |2l - 1|) = 0.1 / 0.3 =
  // 1/3.
  const std::vector<Case> hsl = {{0.2, 0.1, 0.1, 0, 1.0 / 3, 0.15},
                                 {0.125, 0.25, 0.375, 210, 0.5, 0.25},
                                 {0.4, 0.4, 0.4, 0, 0, 0.4}};
  for (const Case& k : hsl) {
    auto c = Color(k.r, k.g, k.b).toColorHSL();
    expect_view(*c, c->l, k);
  }
  ColorHSV source(200, 0.4, 0.6);
  auto via_hsv = source.toColorHSL();
  expect_rgb(*via_hsv, source.r, source.g, source.b);
}

TEST(ColorHSV, PlainFieldWriteDoesNotRefresh) {
  calvane::register_types();
  auto c = ColorHSV::create(120, 1, 1);
  rt::set(*c, "h", rt::Value(240), rt::Access::Plain);
  EXPECT_EQ(c->h, 240);
  // A plain write stores h but leaves the channels green; only the property write recomputes them
  // to blue.
  expect_rgb(*c, 0, 1, 0);
  rt::set(*c, "h", rt::Value(240), rt::Access::Property);
  expect_rgb(*c, 0, 0, 1);
  rt::set(*c, "r", rt::Value(1), rt::Access::Property);
  // Raising red on blue gives magenta, so the hue is recomputed to 300.
  EXPECT_NEAR(c->h, 300, 1e-9);
  auto made = rt::ClassRegistry::instance().create("calvane.ColorHSL");
  EXPECT_EQ(std::static_pointer_cast<ColorHSL>(made)->toString(), "{ h:0 , s:1 , l:1 , a:1 }");
}

TEST_F(ColorTween, ColorHandsTheNamedComponentsOn) {
  auto c = Color::create();
  auto handle = c->tween(0.5, rt::Value(rt::Record::make({{"a", 0}})));
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].names, std::vector<std::string>{"a"});
  EXPECT_EQ(started[0].target, c);
  // Overwrite defaults to true and the handle is the hook's return value.
  EXPECT_TRUE(started[0].overwrite);
  EXPECT_EQ(handle.as_int(), 1);
  c->tween(0, rt::Value(Color::create(0, 0, 0, 0)));
  // A Color as destination tweens all four channels.
  EXPECT_EQ(started[1].names, (std::vector<std::string>{"r", "g", "b", "a"}));
  EXPECT_EQ(started[1].duration, 0);
  c->tween(std::nullopt, rt::Value(rt::Record::make()), false);
  // No duration gives 0.5.
  EXPECT_EQ(started[2].duration, 0.5);
  EXPECT_FALSE(started[2].overwrite);
  try {
    c->tween(1, rt::Value());
    FAIL();
  } catch (const calvane::Error& e) {
    EXPECT_STREQ(e.what(), " Warning: Color.tween passed a null destination ");
  }
  // The null destination throws before any tween is started.
  EXPECT_EQ(started.size(), 3u);
}

TEST_F(ColorTween, HueColoursStartTwoTweens) {
  auto c = ColorHSV::create();
  // An HSV colour starts two tweens, the first with an empty record, and returns the handle of the
  // second.
  auto handle = c->tween(1, rt::Value(rt::Record::make({{"h", 120}})));
  ASSERT_EQ(started.size(), 2u);
  EXPECT_TRUE(started[0].names.empty());
  EXPECT_EQ(started[1].names, std::vector<std::string>{"h"});
  EXPECT_EQ(handle.as_int(), 2);
  c->tween(1, rt::Value(ColorHSV::create(10, 0.5, 0.5)));
  EXPECT_EQ(started[2].names, (std::vector<std::string>{"r", "g", "b", "a"}));
  EXPECT_EQ(started[3].names, (std::vector<std::string>{"h", "s", "v", "a"}));
  c->tween(1, rt::Value(ColorHSL::create()));
  // An HSL destination on an HSV colour starts tweens 4 and 5; the second carries h, s and a only.
  EXPECT_EQ(started[5].names, (std::vector<std::string>{"h", "s", "a"}));
}

TEST(ColorTweenHeadless, WithoutATweenEngineNothingStarts) {
  Color c;
  EXPECT_TRUE(c.tween(1, rt::Value(rt::Record::make({{"r", 0}}))).is_null());
  // With no engine the value is not applied directly either.
  EXPECT_EQ(c.r, 1);
}
