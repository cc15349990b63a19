// Text drawn through the whole renderer on a real OpenGL context (Xvfb, Mesa): the built-in
// distance-field font and the game's own bitmap fonts. Specific pixels are checked with a few
// units of tolerance: inside a stroke, inside a letter's hole, and clear of the text.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "platform/api/buffers/ArrayBuffer.h"
#include "platform/api/buffers/Uint8Array.h"
#include "platform/gl/GL_FFI.h"
#include "platform/native/NativeImageDecoder.h"
#include "renderer/core/Batcher.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/core/RenderState.h"
#include "renderer/core/Renderer.h"
#include "renderer/core/RendererHooks.h"
#include "renderer/core/Texture.h"
#include "renderer/geometry/TextGeometry.h"
#include "renderer/math/Color.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/SpatialHooks.h"
#include "renderer/spatial/Transform.h"
#include "tests/support/DisplayWindow.h"
#include "tests/support/SourceFiles.h"

using GL = zerv::modules::opengl::native::GL_FFI;
using calvane::geometry::TextGeometry;
using calvane::geometry::TextGeometryPtr;
using zerv::api::buffers::Uint8Array;

namespace {

constexpr int W = 480;
constexpr int H = 200;
using Pixel = std::array<int, 4>;

using testsupport::read_file;
using testsupport::source_path;

class TextOnGl : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testsupport::DisplayWindow::open(W, H); }
  static void TearDownTestSuite() { testsupport::DisplayWindow::close(); }
  void SetUp() override {
    calvane::RenderState::reset_statics();
    calvane::SpatialHooks::screen_size = [] { return calvane::ScreenSize{W, H}; };
    renderer = calvane::Renderer::create({}, nullptr);
    calvane::RendererHooks::renderer = [this] { return renderer; };
    calvane::RendererHooks::state = [this] { return renderer->state; };
    renderer->init();
    renderer->clear_color = calvane::Color::create(0, 0, 0, 1);
  }
  void TearDown() override {
    EXPECT_EQ(GL::getError(), GL::NO_ERROR);
    renderer.reset();
    calvane::RendererHooks::reset();
    calvane::SpatialHooks::reset();
    calvane::RenderState::reset_statics();
  }

  // A page texture from a PNG of the source tree.
  static calvane::TexturePtr page(const std::string& relative, const std::string& id,
                                  int filter = 9729) {
    rt::Value image = zerv::native::NativeImageDecoder::load_file(source_path(relative), 4);
    EXPECT_TRUE(image.is_record()) << relative;
    const rt::RecordPtr& r = image.as_record();
    auto data = r->get("data").object_as<zerv::api::buffers::ArrayBuffer>();
    return calvane::Texture::create(
        rt::Record::make({{"id", id},
                          {"width", r->get("width")},
                          {"height", r->get("height")},
                          {"filter_min", filter},
                          {"filter_mag", filter},
                          {"pixels", rt::Value(Uint8Array(data).view())}}));
  }

  // Pixel at (x, y) from the top left of the window.
  static Pixel pixel(double x, double y) {
    Uint8Array px(4);
    GL::readPixels(int(x), H - 1 - int(y), 1, 1, GL::RGBA, GL::UNSIGNED_BYTE, px);
    return {int(px[0]), int(px[1]), int(px[2]), int(px[3])};
  }
  // The centre of glyph quad i of a text placed at the window's origin.
  static std::pair<double, double> glyph_centre(const TextGeometry& t, size_t i) {
    const auto& a = t.vertices[6 * i]->pos;
    const auto& b = t.vertices[6 * i + 2]->pos;
    const auto& at = t.transform->get_pos();
    return {at->x + (a->x + b->x) / 2, at->y + (a->y + b->y) / 2};
  }
  // Every pixel of the window, for counts over regions.
  static std::vector<uint8_t> screen() {
    Uint8Array px(W * H * 4);
    GL::readPixels(0, 0, W, H, GL::RGBA, GL::UNSIGNED_BYTE, px);
    std::vector<uint8_t> out(W * H * 4);
    for (int i = 0; i < W * H * 4; ++i) out[i] = uint8_t(px[i]);
    return out;
  }
  // How many pixels of the rectangle (top-left origin) have red above `level`.
  static int lit(const std::vector<uint8_t>& s, double x0, double y0, double x1, double y1,
                 int level = 128) {
    int n = 0;
    for (int y = std::max(0, int(y0)); y < std::min(H, int(y1)); ++y)
      for (int x = std::max(0, int(x0)); x < std::min(W, int(x1)); ++x)
        if (s[((H - 1 - y) * W + x) * 4] > level) ++n;
    return n;
  }

  calvane::RendererPtr renderer;
};

TEST_F(TextOnGl, DistanceFieldTextOfTheBuiltInFont) {
  renderer->font->apply_pages({page("assets/builtin/default.png", "vesk.font.png")});
  auto t = TextGeometry::create(
      rt::Record::make({{"text", "lOl"},
                        {"point_size", 120},
                        {"pos", rt::Value(calvane::Vector::create(40, 20))},
                        {"color", rt::Value(calvane::Color::create(1, 0.5, 0, 1))},
                        {"batcher", rt::Value(renderer->batcher)}}));
  ASSERT_TRUE(t->sdf);
  ASSERT_EQ(t->vertices.size(), 18u);
  renderer->process();

  auto [lx, ly] = glyph_centre(*t, 0);
  Pixel stroke = pixel(lx, ly);
  EXPECT_GE(stroke[0], 240);
  EXPECT_NEAR(stroke[1], 128, 6);
  EXPECT_LE(stroke[2], 4);
  auto [ox, oy] = glyph_centre(*t, 1);
  EXPECT_LE(pixel(ox, oy)[0], 4) << "the hole of the O";
  EXPECT_LE(pixel(W - 5, H - 5)[0], 4);
  // The strokes of the O lie left and right of its hole, on the line through its centre.
  const auto s = screen();
  const auto& a = t->vertices[6]->pos;
  const auto& b = t->vertices[8]->pos;
  EXPECT_GT(lit(s, 40 + a->x, oy - 2, ox - 8, oy + 2), 10);
  EXPECT_GT(lit(s, ox + 8, oy - 2, 40 + b->x, oy + 2), 10);
  // Nothing is drawn beyond the laid-out text.
  EXPECT_EQ(lit(s, 40 + t->text_width + 4, 0, W, H, 4), 0);

  // An outline of one text leaves the other's look alone.
  auto other = TextGeometry::create(
      rt::Record::make({{"text", "l"},
                        {"point_size", 120},
                        {"pos", rt::Value(calvane::Vector::create(300, 20))},
                        {"outline", 0.6},
                        {"outline_color", rt::Value(calvane::Color::create(0, 0, 1, 1))},
                        {"batcher", rt::Value(renderer->batcher)}}));
  renderer->process();
  EXPECT_GE(pixel(lx, ly)[0], 240);
  EXPECT_LE(pixel(lx, ly)[2], 4);
}

TEST_F(TextOnGl, TheGameFontsDrawALineOfTheGame) {
  for (const char* name : {"dunmarraheadline", "dunmarra_2", "dunmarraarticle", "handwritten_2"}) {
    auto font = calvane::BitmapFont::create(rt::Record::make(
        {{"id", std::string("assets/fonts/") + name + ".fnt"},
         {"font_data", read_file(source_path(std::string("assets/fonts/") + name + ".fnt"))}}));
    font->apply_pages({page(std::string("assets/fonts/") + name + ".png",
                            std::string("assets/fonts/") + name + ".png", 9728)});
    auto t =
        TextGeometry::create(rt::Record::make({{"text", "THE DUNMARRA OSTREVEL"},
                                               {"font", rt::Value(font)},
                                               {"point_size", font->info->point_size * 2},
                                               {"pos", rt::Value(calvane::Vector::create(10, 60))},
                                               {"batcher", rt::Value(renderer->batcher)}}));
    ASSERT_FALSE(t->sdf);
    EXPECT_EQ(t->vertices.size(), 6u * 19) << name;  // the two spaces draw nothing
    renderer->process();
    const auto s = screen();
    const int inside = lit(s, 10, 60, 10 + t->text_width, 60 + t->text_height);
    EXPECT_GT(inside, 100) << name;
    EXPECT_EQ(lit(s, 0, 0, W, 58, 4) + lit(s, 0, 62 + t->text_height, W, H, 4) +
                  lit(s, 12 + t->text_width, 0, W, H, 4),
              0)
        << name;
    // Each letter has ink inside its own quad.
    for (size_t i = 0; i < 19; ++i) {
      const auto& a = t->vertices[6 * i]->pos;
      const auto& b = t->vertices[6 * i + 2]->pos;
      EXPECT_GT(lit(s, 10 + a->x, 60 + a->y, 10 + b->x + 1, 60 + b->y + 1), 0) << name << " " << i;
    }
    t->drop();
  }
}

}  // namespace
