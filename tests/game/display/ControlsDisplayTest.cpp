// A fill bar and a text button drawn from the game's own atlas and font on a real OpenGL context
// (Xvfb, Mesa): the bar's pieces cover exactly its filled width in the atlas's colours, and the
// button's label is drawn inside the rectangle it reacts to.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/core/Vesk.h"
#include "engine/resources/TexturePackerJSON.h"
#include "engine/scene/Scene.h"
#include "game/ui/ControlSupport.h"
#include "game/ui/FillBar.h"
#include "game/ui/TextButton.h"
#include "game/utility/Resolution.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/core/Texture.h"
#include "renderer/math/Color.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "runtime/Json.h"
#include "tests/engine/display/RendererOnWindow.h"
#include "tests/support/SourceFiles.h"

using calvane::Vector;
using vesk::Vesk;

namespace {

using engine_gl::H;
using engine_gl::W;
using Rgb = engine_gl::Pixel;

// The bar atlas's colours: its border and the body of its middle rows.
constexpr Rgb BORDER = {112, 106, 82};
constexpr Rgb BODY = {228, 226, 213};
constexpr Rgb NOTHING = {0, 0, 0};

class ControlsOnGl : public engine_gl::RendererOnWindow {
 protected:
  void SetUp() override {
    engine_gl::RendererOnWindow::SetUp();
    Vesk::scene = vesk::Scene::create("controls");
    utility::Resolution::initialize(Vector::create(W, H), Vector::create(W, H));
  }
  void TearDown() override {
    expect_no_gl_error();
    Vesk::scene->empty();
    utility::Resolution::Drop();
    engine_gl::RendererOnWindow::TearDown();
  }

  // Whether any pixel of the rectangle (or, with `outside`, of the window outside it) is lit.
  static int litPixels(const calvane::Rectangle& r, bool outside) {
    const auto px = frame();
    int n = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const bool in = x >= std::floor(r.x) && x < std::ceil(r.x + r.w) && y >= std::floor(r.y) &&
                        y < std::ceil(r.y + r.h);
        const int i = ((H - 1 - y) * W + x) * 4;
        if (in != outside && (px[i] > 4 || px[i + 1] > 4 || px[i + 2] > 4)) ++n;
      }
    return n;
  }
};

TEST_F(ControlsOnGl, AFillBarCoversItsFilledWidthInTheAtlasColours) {
  const std::string json = testsupport::read_file(
      testsupport::source_path("assets/textures/packs/bar_small_normal.json"));
  auto atlas = vesk::importers::texturepacker::TexturePackerJSON::parse(rt::json_parse(json));
  ASSERT_TRUE(atlas);
  auto skin = std::make_shared<ui::FillBarSkin>();
  skin->texture = engine_gl::png_texture("assets/textures/packs/bar_small_normal.png");
  skin->start = ui::frameRecord(atlas->frame("start"));
  skin->mid = ui::frameRecord(atlas->frame("mid"));
  skin->end = ui::frameRecord(atlas->frame("end"));
  auto bar = vesk::Entity::create<ui::FillBar>(
      rt::Record::make({{"pos", Vector::create(20, 100)}, {"maxWidth", 200}, {"skin", skin}}));
  // Two positions of one bar: half (caps of 2, a middle of 96) and a fifth.
  struct Case {
    double fill;
    int right;  // the first column past the bar
  } cases[] = {{0.5, 120}, {0.2, 60}};
  for (const auto& c : cases) {
    bar->setFill(c.fill);
    Vesk::renderer->process();
    EXPECT_EQ(pixel(20, 105), BORDER) << "the start cap's outer edge, " << c.fill;
    EXPECT_EQ(pixel(40, 105), BODY) << "the middle's body, " << c.fill;
    EXPECT_EQ(pixel(40, 100), BORDER) << "the middle's top edge, " << c.fill;
    EXPECT_EQ(pixel(c.right - 1, 105), BORDER) << "the end cap's outer edge, " << c.fill;
    EXPECT_EQ(pixel(c.right, 105), NOTHING) << "past the bar, " << c.fill;
    EXPECT_EQ(litPixels(*calvane::Rectangle::create(20, 100, c.right - 20, 10), true), 0)
        << "nothing drawn outside the bar, " << c.fill;
  }
}

TEST_F(ControlsOnGl, ATextButtonsLabelLiesInItsHitRectangle) {
  auto font = calvane::BitmapFont::create(rt::Record::make(
      {{"id", "assets/fonts/dunmarra_2.fnt"},
       {"font_data",
        testsupport::read_file(testsupport::source_path("assets/fonts/dunmarra_2.fnt"))}}));
  font->apply_pages({engine_gl::png_texture("assets/fonts/dunmarra_2.png")});
  auto button = vesk::Entity::create<ui::TextButton>(
      rt::Record::make({{"name", "resolution_btn"},
                        {"name_unique", true},
                        {"text", "Resolution"},
                        {"point_size", 16},
                        {"pos", Vector::create(40, 60)},
                        {"font", font},
                        {"color", calvane::Color::create(1, 1, 1, 1)}}));
  const auto& bounds = *button->m_bounds;
  EXPECT_EQ(bounds.x, 40);
  EXPECT_EQ(bounds.y, 60);
  ASSERT_GT(bounds.w, 40);
  Vesk::renderer->process();
  EXPECT_GT(litPixels(bounds, false), 50) << "the label is drawn";
  auto margin = calvane::Rectangle::create(bounds.x - 2, bounds.y - 2, bounds.w + 4, bounds.h + 4);
  EXPECT_EQ(litPixels(*margin, true), 0) << "ink outside the rectangle the button reacts to";
}

}  // namespace
