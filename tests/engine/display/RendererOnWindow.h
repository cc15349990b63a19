#pragma once
// A real renderer on the shared test window (Xvfb, Mesa) for the display suites: the renderer
// is published on the facade so entities draw into its default batcher, and pixels are read
// back from the last frame with a few units of tolerance per channel.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vesk.h"
#include "platform/api/buffers/ArrayBuffer.h"
#include "platform/api/buffers/Uint8Array.h"
#include "platform/gl/GL_FFI.h"
#include "platform/native/NativeEntryPoints.h"
#include "platform/native/NativeImageDecoder.h"
#include "renderer/core/Batcher.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/core/RenderState.h"
#include "renderer/core/Renderer.h"
#include "renderer/core/RendererHooks.h"
#include "renderer/core/Texture.h"
#include "renderer/math/Color.h"
#include "renderer/spatial/SpatialHooks.h"
#include "tests/support/DisplayWindow.h"
#include "tests/support/SourceFiles.h"

namespace engine_gl {

constexpr int W = 320;
constexpr int H = 200;
using Pixel = std::array<int, 3>;
inline const Pixel black{0, 0, 0}, red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255},
    white{255, 255, 255};

// A texture from a PNG of the source tree, filtered nearest as the game's fonts and atlases are.
inline calvane::TexturePtr png_texture(const std::string& relative) {
  rt::Value image =
      zerv::native::NativeImageDecoder::load_file(testsupport::source_path(relative), 4);
  EXPECT_TRUE(image.is_record()) << relative;
  const rt::RecordPtr& r = image.as_record();
  auto data = r->get("data").object_as<zerv::api::buffers::ArrayBuffer>();
  return calvane::Texture::create(
      rt::Record::make({{"id", relative},
                        {"width", r->get("width")},
                        {"height", r->get("height")},
                        {"filter_min", 9728},
                        {"filter_mag", 9728},
                        {"pixels", rt::Value(zerv::api::buffers::Uint8Array(data).view())}}));
}

// A font of the source tree ("assets/fonts/<name>.fnt") with its page, as the game loads it.
inline calvane::BitmapFontPtr shipped_font(const std::string& name) {
  const std::string stem = "assets/fonts/" + name;
  auto font = calvane::BitmapFont::create(rt::Record::make(
      {{"id", stem + ".fnt"},
       {"font_data", testsupport::read_file(testsupport::source_path(stem + ".fnt"))}}));
  font->apply_pages({png_texture(stem + ".png")});
  return font;
}

// `Base` lets a suite that needs more of the engine (a started core) keep its own fixture and
// still share the window, the renderer and the read-back.
template <int Width, int Height, class Base = ::testing::Test>
class RendererOnWindowOf : public Base {
 protected:
  static void SetUpTestSuite() { testsupport::DisplayWindow::open(Width, Height); }
  static void TearDownTestSuite() { testsupport::DisplayWindow::close(); }
  void SetUp() override {
    Base::SetUp();
    install_counting_clock();
    install_renderer();
  }
  void TearDown() override {
    release_renderer();
    Base::TearDown();
    vesk::Vesk::reset();
  }

  // Geometry is stamped with the platform's time; a counter keeps the stamps distinct.
  void install_counting_clock() {
    zerv::native::NativeEntryPoints::add("zerv_timestamp", 0,
                                         [this](const rt::Args&) { return rt::Value(++clock); });
  }
  void install_renderer() {
    calvane::RenderState::reset_statics();
    calvane::SpatialHooks::screen_size = [] { return calvane::ScreenSize{Width, Height}; };
    calvane::RendererHooks::renderer = [this] { return renderer; };
    calvane::RendererHooks::state = [this]() -> std::shared_ptr<calvane::RenderState> {
      return renderer ? renderer->state : nullptr;
    };
    renderer = calvane::Renderer::create({}, nullptr);
    renderer->init();
    renderer->clear_color = calvane::Color::create(0, 0, 0, 1);
    vesk::Vesk::renderer = renderer;
  }
  void release_renderer() {
    renderer->batchers.clear();
    vesk::Vesk::renderer = nullptr;
    renderer = nullptr;
    calvane::RenderState::reset_statics();
    calvane::RendererHooks::reset();
    calvane::SpatialHooks::reset();
    zerv::native::NativeEntryPoints::reset();
  }

  // A texture of one row of `block`-pixel squares in the given colours, filtered nearest.
  static calvane::TexturePtr strip(int block, const std::vector<Pixel>& colours) {
    const int w = block * static_cast<int>(colours.size());
    zerv::api::buffers::Uint8Array px(w * block * 4);
    for (int y = 0; y < block; ++y)
      for (int x = 0; x < w; ++x) {
        for (int k = 0; k < 3; ++k) px[(y * w + x) * 4 + k] = colours[x / block][k];
        px[(y * w + x) * 4 + 3] = 255;
      }
    return calvane::Texture::create(rt::Record::make({{"id", "strip"},
                                                      {"width", w},
                                                      {"height", block},
                                                      {"filter_min", 9728},
                                                      {"filter_mag", 9728},
                                                      {"pixels", rt::Value(px.view())}}));
  }

  // The pixel at (x, y) counted from the top left, as the last frame drew it.
  static Pixel pixel(int x, int y) {
    using GL = zerv::modules::opengl::native::GL_FFI;
    zerv::api::buffers::Uint8Array px(4);
    GL::readPixels(x, Height - 1 - y, 1, 1, GL::RGBA, GL::UNSIGNED_BYTE, px);
    return {int(px[0]), int(px[1]), int(px[2])};
  }
  // Every pixel of the window as RGBA bytes, bottom row first.
  static std::vector<uint8_t> frame() {
    using GL = zerv::modules::opengl::native::GL_FFI;
    zerv::api::buffers::Uint8Array px(Width * Height * 4);
    GL::readPixels(0, 0, Width, Height, GL::RGBA, GL::UNSIGNED_BYTE, px);
    std::vector<uint8_t> out(Width * Height * 4);
    for (int i = 0; i < Width * Height * 4; ++i) out[i] = uint8_t(px[i]);
    return out;
  }
  // Each probe: the pixel at (x, y) counted from the top left, as the last frame drew it.
  static void expect_pixels(const std::vector<std::pair<std::array<int, 2>, Pixel>>& probes) {
    for (const auto& [at, want] : probes) {
      const Pixel got = pixel(at[0], at[1]);
      for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], want[i], 3) << "at " << at[0] << "," << at[1] << " channel " << i;
    }
  }
  static void expect_no_gl_error() {
    using GL = zerv::modules::opengl::native::GL_FFI;
    EXPECT_EQ(GL::getError(), GL::NO_ERROR);
  }

  calvane::RendererPtr renderer;
  double clock = 0;
};

using RendererOnWindow = RendererOnWindowOf<W, H>;

}  // namespace engine_gl
