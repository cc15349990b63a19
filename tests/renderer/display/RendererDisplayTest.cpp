// The renderer's frame on a real OpenGL context (Xvfb, Mesa): coloured geometry lands where its
// vertices say, clip rectangles cut it with the view's y flipped, depth decides what is drawn
// on top, and a texture blends over the clear colour. Pixels are compared with a few units of
// tolerance per channel.
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cstdlib>

#include "platform/api/buffers/Uint8Array.h"
#include "platform/gl/GL_FFI.h"
#include "platform/native/GLEntryPoints.h"
#include "platform/native/NativeEntryPoints.h"
#include "platform/native/WindowEntryPoints.h"
#include "platform/native/WindowSDL2.h"
#include "platform/native/window/Windowing.h"
#include "platform/windowing/Windowing.h"
#include "renderer/core/Batcher.h"
#include "renderer/core/RenderState.h"
#include "renderer/core/Renderer.h"
#include "renderer/core/RendererHooks.h"
#include "renderer/core/Texture.h"
#include "renderer/geometry/Geometry.h"
#include "renderer/math/Color.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/SpatialHooks.h"
#include "tests/platform/PlatformFakes.h"
#include "tests/support/DisplayWindow.h"

using GL = zerv::modules::opengl::native::GL_FFI;
using calvane::Color;
using calvane::Vector;
using calvane::geometry::Geometry;
using calvane::geometry::GeometryPtr;
using calvane::geometry::Vertex;

namespace {

// The window is opened once per suite at W by H, and the screen-size hook answers the same size,
// so rectangle coordinates and pixel() coordinates are the same pixels.
constexpr int W = 320;
constexpr int H = 200;
using Pixel = std::array<int, 4>;

class RendererOnGl : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testsupport::DisplayWindow::open(W, H); }
  static void TearDownTestSuite() { testsupport::DisplayWindow::close(); }
  void SetUp() override {
    // Each call to the native timestamp answers one more than the last, starting at 1, so the
    // clock is the same in every run.
    zerv::native::NativeEntryPoints::add("zerv_timestamp", 0,
                                         [this](const rt::Args&) { return rt::Value(++clock); });
    // These statics outlive a test, so they are cleared to keep an earlier test's texture from
    // being left recorded as bound.
    calvane::RenderState::bound_texture_2D = nullptr;
    calvane::RenderState::bound_texture_cube = nullptr;
    calvane::SpatialHooks::screen_size = [] { return calvane::ScreenSize{W, H}; };
    // Both hooks read `renderer` when they are called, not when they are set, so they answer null
    // until the renderer is assigned below.
    calvane::RendererHooks::renderer = [this] { return renderer; };
    calvane::RendererHooks::state = [this]() -> std::shared_ptr<calvane::RenderState> {
      return renderer ? renderer->state : nullptr;
    };
    renderer = calvane::Renderer::create({}, nullptr);
    renderer->init();
    // Opaque black is the colour every "uncovered" expectation of {0, 0, 0} relies on.
    renderer->clear_color = Color::create(0, 0, 0, 1);
  }
  void TearDown() override {
    renderer->batchers.clear();
    renderer = nullptr;
    calvane::RenderState::bound_texture_2D = nullptr;
    calvane::RendererHooks::reset();
    calvane::SpatialHooks::reset();
    // The timestamp entry captures `this`, so it is removed before the fixture object it points
    // into is destroyed.
    zerv::native::NativeEntryPoints::reset();
  }

  // A rectangle of two triangles, top-left origin, in the default batcher.
  GeometryPtr rect(double x, double y, double w, double h, const calvane::ColorPtr& color,
                   double depth = 0, const calvane::TexturePtr& texture = nullptr) {
    // Every rectangle goes to the renderer's default batcher, with its depth taken from the
    // options; a texture is added only when one is given.
    auto options = rt::Record::make({{"primitive_type", 4}, {"depth", depth},
                                     {"batcher", rt::Value(renderer->batcher)}});
    if (texture) options->set("texture", rt::Value(texture));
    auto g = Geometry::create(options);
    // Two triangles share the diagonal from (x, y) to (x+w, y+h); the last two columns are uv,
    // putting (0, 0) at the top left and (1, 1) at the bottom right. For rect(40, 20, 100, 60),
    // the vertices span x 40..140 and y 20..80.
    const double c[6][4] = {{x, y, 0, 0}, {x + w, y, 1, 0}, {x + w, y + h, 1, 1},
                            {x, y, 0, 0}, {x + w, y + h, 1, 1}, {x, y + h, 0, 1}};
    for (const auto& p : c) {
      auto v = Vertex::create(Vector::create(p[0], p[1], 0, 1), color);
      v->uv->uv0->set_uv(p[2], p[3]);
      g->add(v);
    }
    return g;
  }

  // The pixel at (x, y) counted from the top left, as drawn by the last frame.
  static Pixel pixel(int x, int y) {
    zerv::api::buffers::Uint8Array px(4);
    // GL counts rows from the bottom, so a top-left y becomes row H - 1 - y: y 0 reads row 199.
    GL::readPixels(x, H - 1 - y, 1, 1, GL::RGBA, GL::UNSIGNED_BYTE, px);
    return {px[0], px[1], px[2], px[3]};
  }
  static void expect_near(const Pixel& got, const Pixel& want) {
    // Only red, green and blue are compared, within 3 units, which is why expectations can leave
    // alpha out.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 3) << "channel " << i;
  }

  calvane::RendererPtr renderer;
  double clock = 0;
};

// The red rectangle covers x 40..140 and y 20..80. (90, 50) lies inside it, (30, 50) lies to its
// left and (90, 90) lies below it. The returned geometry is dropped, yet it is still drawn, in one
// draw call.
TEST_F(RendererOnGl, ColouredGeometryLandsWhereItsVerticesSay) {
  rect(40, 20, 100, 60, Color::create(1, 0, 0, 1));
  renderer->process();
  expect_near(pixel(90, 50), {255, 0, 0});
  expect_near(pixel(30, 50), {0, 0, 0});
  expect_near(pixel(90, 90), {0, 0, 0});
  EXPECT_EQ(renderer->stats->draw_calls, 1);
}

// The clip spans x 10..60 and y 20..50 from the top, while the rectangle fills the window. (30,
// 30) lies inside the clip. The other three points sit just below it, right of it and above it, so
// a clip whose y was not flipped would show in the wrong place.
TEST_F(RendererOnGl, AClipRectangleCutsWithTheViewFlipped) {
  auto g = rect(0, 0, W, H, Color::create(0, 1, 0, 1));
  g->set_clip_rect(calvane::Rectangle::create(10, 20, 50, 30));
  renderer->process();
  expect_near(pixel(30, 30), {0, 255, 0});
  expect_near(pixel(30, 60), {0, 0, 0});
  expect_near(pixel(100, 30), {0, 0, 0});
  expect_near(pixel(30, 10), {0, 0, 0});
}

// The blue rectangle is made first at depth 2, and the yellow one second at depth 1. Their overlap
// is x and y 50..100, where blue must still win, so depth, not order, decides. (25, 25) is covered
// by yellow alone.
TEST_F(RendererOnGl, HigherDepthDrawsOnTop) {
  rect(50, 50, 100, 100, Color::create(0, 0, 1, 1), 2);
  rect(0, 0, 100, 100, Color::create(1, 1, 0, 1), 1);
  renderer->process();
  expect_near(pixel(75, 75), {0, 0, 255});
  expect_near(pixel(25, 25), {255, 255, 0});
}

// Each texel covers a 50-pixel quarter of the 100-pixel rectangle, and the points tested are
// quarter centres. The half-transparent white over black gives about 128, and the transparent
// texel leaves the clear colour.
TEST_F(RendererOnGl, ATextureBlendsOverTheClearColour) {
  // 2x2: opaque red, half-transparent white, transparent, opaque blue.
  zerv::api::buffers::Uint8Array px(16);
  const uint8_t bytes[16] = {255, 0, 0, 255, 255, 255, 255, 128, 0, 0, 0, 0, 0, 0, 255, 255};
  for (int i = 0; i < 16; ++i) px[i] = bytes[i];
  renderer->clear_color = Color::create(0, 0, 0, 1);
  auto tex = calvane::Texture::create(rt::Record::make({{"id", "quad"}, {"width", 2}, {"height", 2},
                                                        {"filter_min", 9728}, {"filter_mag", 9728},
                                                        {"pixels", rt::Value(px.view())}}));
  rect(0, 0, 100, 100, Color::create(1, 1, 1, 1), 0, tex);
  renderer->process();
  expect_near(pixel(25, 25), {255, 0, 0});
  expect_near(pixel(75, 25), {128, 128, 128});
  expect_near(pixel(25, 75), {0, 0, 0});
  expect_near(pixel(75, 75), {0, 0, 255});
}

}  // namespace
