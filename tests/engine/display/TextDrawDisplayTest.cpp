// Shapes from the engine's drawing factory and text entities drawn through the whole renderer
// on a real OpenGL context (Xvfb, Mesa), with the renderer published as the engine's: each lands
// in the default batcher and its pixels are where its record says. Colours are compared with a
// few units of tolerance per channel.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/visuals/Draw.h"
#include "engine/visuals/Text.h"
#include "platform/api/buffers/Uint8Array.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/core/Texture.h"
#include "renderer/geometry/Geometry.h"
#include "renderer/geometry/LineGeometry.h"
#include "renderer/geometry/QuadGeometry.h"
#include "renderer/math/Color.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "tests/engine/display/RendererOnWindow.h"
#include "tests/support/SourceFiles.h"

using calvane::Color;
using calvane::Vector;
using vesk::Vesk;

namespace {

using engine_gl::H;
using engine_gl::Pixel;
using engine_gl::W;
using Screen = std::vector<uint8_t>;

using testsupport::read_file;
using testsupport::source_path;

class EngineOnGl : public engine_gl::RendererOnWindow {
 protected:
  void TearDown() override {
    expect_no_gl_error();
    engine_gl::RendererOnWindow::TearDown();
  }

  static void expect_near(const Pixel& got, const Pixel& want, const char* where) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 3) << where << " channel " << i;
  }
  // Whether any pixel of the row from x0 to x1 at y is `want`: a one-pixel line may fall on
  // either side of its exact position.
  static bool row_has(int x0, int x1, int y, const Pixel& want) {
    for (int x = x0; x <= x1; ++x)
      if (pixel(x, y) == want) return true;
    return false;
  }
  static bool column_has(int x, int y0, int y1, const Pixel& want) {
    for (int y = y0; y <= y1; ++y)
      if (pixel(x, y) == want) return true;
    return false;
  }
  // How many pixels of the rectangle (top-left origin, whole pixels it touches) are not black.
  static int lit(const Screen& s, const calvane::Rectangle& r) {
    int n = 0;
    for (int y = std::max(0, int(r.y)); y < std::min(H, int(std::ceil(r.y + r.h))); ++y)
      for (int x = std::max(0, int(r.x)); x < std::min(W, int(std::ceil(r.x + r.w))); ++x) {
        const uint8_t* p = &s[((H - 1 - y) * W + x) * 4];
        if (p[0] > 4 || p[1] > 4 || p[2] > 4) ++n;
      }
    return n;
  }
  static const calvane::Rectangle& everywhere() {
    static const calvane::RectanglePtr all = calvane::Rectangle::create(0, 0, W, H);
    return *all;
  }
  static calvane::RectanglePtr grown(const calvane::Rectangle& r, double by) {
    return calvane::Rectangle::create(r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by);
  }
  static calvane::RectanglePtr copy(const calvane::Rectangle& r) {
    return calvane::Rectangle::create(r.x, r.y, r.w, r.h);
  }
  // The brightest pixel of the rectangle, as (x, y).
  static std::pair<int, int> brightest(const Screen& s, const calvane::Rectangle& r) {
    std::pair<int, int> best{int(r.x), int(r.y)};
    int most = -1;
    for (int y = int(r.y); y < int(r.y + r.h); ++y)
      for (int x = int(r.x); x < int(r.x + r.w); ++x) {
        const uint8_t* p = &s[((H - 1 - y) * W + x) * 4];
        if (p[0] + p[1] + p[2] > most) {
          most = p[0] + p[1] + p[2];
          best = {x, y};
        }
      }
    return best;
  }
  static rt::Value color(double r, double g, double b) {
    return rt::Value(Color::create(r, g, b, 1));
  }

  vesk::Draw draw;
};

TEST_F(EngineOnGl, ABoxAndASolidPolygonFillTheirAreas) {
  draw.box(rt::Record::make({{"x", 20}, {"y", 20}, {"w", 40}, {"h", 30}, {"color", color(1, 0, 0)}}));
  draw.ngon(rt::Record::make(
      {{"x", 150}, {"y", 60}, {"r", 30}, {"sides", 6}, {"solid", true}, {"color", color(0, 1, 0)}}));
  Vesk::renderer->process();
  expect_near(pixel(40, 35), {255, 0, 0}, "inside the box");
  expect_near(pixel(21, 49), {255, 0, 0}, "the box's bottom-left corner");
  expect_near(pixel(65, 35), {0, 0, 0}, "right of the box");
  expect_near(pixel(40, 55), {0, 0, 0}, "below the box");
  expect_near(pixel(150, 60), {0, 255, 0}, "the polygon's centre");
  // Half a step from the y axis puts a hexagon's corners straight left and right of its
  // centre (30 away) and its flat sides 26 above and below it.
  expect_near(pixel(177, 60), {0, 255, 0}, "near its right corner");
  expect_near(pixel(183, 60), {0, 0, 0}, "beyond its right corner");
  expect_near(pixel(150, 36), {0, 255, 0}, "inside its top side");
  expect_near(pixel(150, 31), {0, 0, 0}, "beyond its top side");
}

TEST_F(EngineOnGl, AnOutlinePolygonAndALineDrawOnlyTheirStrokes) {
  // A square of radius 30 around (100, 100): sides at 100 ± 21.2.
  draw.ngon(rt::Record::make({{"x", 100}, {"y", 100}, {"r", 30}, {"sides", 4}, {"color", color(0, 0, 1)}}));
  draw.line(rt::Record::make({{"p0", rt::Value(Vector::create(200, 20))},
                              {"p1", rt::Value(Vector::create(300, 20))},
                              {"color", color(1, 1, 1)}}));
  Vesk::renderer->process();
  expect_near(pixel(100, 100), {0, 0, 0}, "inside the outline");
  EXPECT_TRUE(row_has(119, 123, 100, {0, 0, 255})) << "right side";
  EXPECT_TRUE(row_has(77, 81, 100, {0, 0, 255})) << "left side";
  EXPECT_TRUE(column_has(100, 119, 123, {0, 0, 255})) << "bottom side";
  EXPECT_TRUE(column_has(250, 19, 21, {255, 255, 255})) << "the line";
  expect_near(pixel(250, 30), {0, 0, 0}, "below the line");
  expect_near(pixel(190, 20), {0, 0, 0}, "before the line starts");
}

TEST_F(EngineOnGl, ATextureQuadShowsTheWholeTextureOrItsUvRectangle) {
  // 2x2: red, green / blue, white; nearest filtering keeps each texel a solid block.
  zerv::api::buffers::Uint8Array px(16);
  const uint8_t bytes[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  for (int i = 0; i < 16; ++i) px[i] = bytes[i];
  auto texture = calvane::Texture::create(
      rt::Record::make({{"id", "quads"}, {"width", 2}, {"height", 2}, {"filter_min", 9728},
                        {"filter_mag", 9728}, {"pixels", rt::Value(px.view())}}));
  draw.texture(rt::Record::make({{"texture", rt::Value(texture)},
                                 {"pos", rt::Value(Vector::create(20, 20))},
                                 {"size", rt::Value(Vector::create(80, 80))}}));
  // The texel at (1, 1) alone, stretched over the second quad.
  draw.texture(rt::Record::make(
      {{"texture", rt::Value(texture)},
       {"pos", rt::Value(Vector::create(150, 20))},
       {"size", rt::Value(Vector::create(40, 40))},
       {"uv", rt::Value(rt::Record::make({{"x", 1}, {"y", 1}, {"w", 1}, {"h", 1}}))}}));
  Vesk::renderer->process();
  expect_near(pixel(40, 40), {255, 0, 0}, "top left");
  expect_near(pixel(80, 40), {0, 255, 0}, "top right");
  expect_near(pixel(40, 80), {0, 0, 255}, "bottom left");
  expect_near(pixel(80, 80), {255, 255, 255}, "bottom right");
  expect_near(pixel(105, 40), {0, 0, 0}, "beyond the quad");
  expect_near(pixel(152, 22), {255, 255, 255}, "uv quad, top left");
  expect_near(pixel(188, 58), {255, 255, 255}, "uv quad, bottom right");
}

TEST_F(EngineOnGl, ATextDrawsInsideItsBoundsInItsColourAndFollowsItsEntity) {
  auto font = calvane::BitmapFont::create(
      rt::Record::make({{"id", "assets/fonts/dunmarraheadline.fnt"},
                        {"font_data", read_file(source_path("assets/fonts/dunmarraheadline.fnt"))}}));
  font->apply_pages({engine_gl::png_texture("assets/fonts/dunmarraheadline.png")});
  auto text = vesk::Entity::create<vesk::Text>(
      rt::Record::make({{"text", "OSTREVEL"},
                        {"font", rt::Value(font)},
                        {"point_size", 32},
                        {"pos", rt::Value(Vector::create(300, 40))},
                        {"align", calvane::TextAlign::right},
                        {"color", color(1, 0, 0)}}));
  const auto first = copy(*text->text_bounds);
  ASSERT_GT(first->w, 100);
  EXPECT_EQ(first->x + first->w, 300) << "right-aligned at the entity's position";
  Vesk::renderer->process();
  auto s = frame();
  EXPECT_GT(lit(s, *first), 200);
  EXPECT_EQ(lit(s, everywhere()) - lit(s, *grown(*first, 2)), 0) << "ink outside the text";
  const auto [x, y] = brightest(s, *first);
  const Pixel ink = pixel(x, y);
  expect_near(ink, {255, 0, 0}, "the text's colour");

  text->set_pos(Vector::create(250, 150));
  const auto moved = copy(*text->text_bounds);
  EXPECT_EQ(moved->x + moved->w, 250);
  Vesk::renderer->process();
  s = frame();
  EXPECT_GT(lit(s, *moved), 200);
  EXPECT_EQ(lit(s, everywhere()) - lit(s, *grown(*moved, 2)), 0) << "ink left behind";
  text->destroy();
  Vesk::renderer->process();
  EXPECT_EQ(lit(frame(), everywhere()), 0) << "a destroyed text leaves the screen";
}

}  // namespace
