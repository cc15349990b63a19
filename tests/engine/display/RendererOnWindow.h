#pragma once
// A real renderer on the shared test window (Xvfb, Mesa) for the engine's display suites: the
// renderer is published on the facade so entities draw into its default batcher, and pixels
// are read back from the last frame with a few units of tolerance per channel.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Vesk.h"
#include "platform/api/buffers/Uint8Array.h"
#include "platform/gl/GL_FFI.h"
#include "platform/native/NativeEntryPoints.h"
#include "renderer/core/Batcher.h"
#include "renderer/core/RenderState.h"
#include "renderer/core/Renderer.h"
#include "renderer/core/RendererHooks.h"
#include "renderer/core/Texture.h"
#include "renderer/math/Color.h"
#include "renderer/spatial/SpatialHooks.h"
#include "tests/support/DisplayWindow.h"

namespace engine_gl {

constexpr int W = 320;
constexpr int H = 200;
using Pixel = std::array<int, 3>;
inline const Pixel black{0, 0, 0}, red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255},
    white{255, 255, 255};

class RendererOnWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testsupport::DisplayWindow::open(W, H); }
  static void TearDownTestSuite() { testsupport::DisplayWindow::close(); }
  void SetUp() override {
    zerv::native::NativeEntryPoints::add("zerv_timestamp", 0,
                                         [this](const rt::Args&) { return rt::Value(++clock); });
    calvane::RenderState::bound_texture_2D = nullptr;
    calvane::RenderState::bound_texture_cube = nullptr;
    calvane::SpatialHooks::screen_size = [] { return calvane::ScreenSize{W, H}; };
    calvane::RendererHooks::renderer = [this] { return renderer; };
    calvane::RendererHooks::state = [this]() -> std::shared_ptr<calvane::RenderState> {
      return renderer ? renderer->state : nullptr;
    };
    renderer = calvane::Renderer::create({}, nullptr);
    renderer->init();
    renderer->clear_color = calvane::Color::create(0, 0, 0, 1);
    vesk::Vesk::renderer = renderer;
  }
  void TearDown() override {
    vesk::Vesk::reset();
    renderer->batchers.clear();
    renderer = nullptr;
    calvane::RenderState::bound_texture_2D = nullptr;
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

  // Each probe: the pixel at (x, y) counted from the top left, as the last frame drew it.
  static void expect_pixels(const std::vector<std::pair<std::array<int, 2>, Pixel>>& probes) {
    using GL = zerv::modules::opengl::native::GL_FFI;
    for (const auto& [at, want] : probes) {
      zerv::api::buffers::Uint8Array px(4);
      GL::readPixels(at[0], H - 1 - at[1], 1, 1, GL::RGBA, GL::UNSIGNED_BYTE, px);
      const Pixel got{px[0], px[1], px[2]};
      for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], want[i], 3) << "at " << at[0] << "," << at[1] << " channel " << i;
    }
  }

  calvane::RendererPtr renderer;
  double clock = 0;
};

}  // namespace engine_gl
