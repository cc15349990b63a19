// The console drawn over a small scene on a real OpenGL context (Xvfb, Mesa): the inspector's
// window and a profiler row, checked pixel by pixel against the colours they are drawn in.
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/debug/ConsoleWindow.h"
#include "engine/debug/ProfilerDebugView.h"
#include "engine/scene/Scene.h"
#include "engine/visuals/Sprite.h"
#include "renderer/math/Color.h"
#include "renderer/math/Vector.h"
#include "tests/engine/CoreFixture.h"
#include "tests/engine/display/RendererOnWindow.h"
#include "tests/support/PlatformClock.h"

using vesk::debug::ProfilerDebugView;

namespace {

constexpr int W = 320;
constexpr int H = 240;
using engine_gl::Pixel;

class ConsoleOnGl : public engine_gl::RendererOnWindowOf<W, H, HeadlessCore> {
 protected:
  void SetUp() override {
    HeadlessCore::SetUp();
    start();
    testsupport::install_platform_clock();
    install_renderer();
    core->screen->internal_resized(W, H);
    debug = vesk::Vesk::debug;
    debug->padding = calvane::Vector::create(8, 8);
    debug->batcher =
        renderer->create_batcher(rt::Record::make({{"name", "debug_batcher"}, {"layer", 999}}));
  }

  void TearDown() override {
    expect_no_gl_error();
    ProfilerDebugView::reset();
    debug->batcher = nullptr;
    debug = nullptr;
    RendererOnWindowOf::TearDown();
  }

  static void expect_colour(int x, int y, int rgb, const char* what) {
    const Pixel p = pixel(x, y);
    EXPECT_NEAR(p[0], (rgb >> 16) & 0xff, 2) << what;
    EXPECT_NEAR(p[1], (rgb >> 8) & 0xff, 2) << what;
    EXPECT_NEAR(p[2], rgb & 0xff, 2) << what;
  }

  std::shared_ptr<vesk::Debug> debug;
};

TEST_F(ConsoleOnGl, TheInspectorAndAProfilerRowCoverTheScene) {
  // The scene: a blue sprite over the middle of the window, in the default scene.
  auto sprite = vesk::Entity::create<vesk::Sprite>(
      rt::Record::make({{"centered", false},
                        {"pos", calvane::Vector::create(40, 40)},
                        {"size", calvane::Vector::create(240, 160)},
                        {"color", calvane::Color::create(0, 0, 1, 1)}}));
  ASSERT_EQ(sprite->get_scene(), vesk::Vesk::scene);

  // The window: 64 x 144, centred, so (128, 48) to (192, 192).
  vesk::debug::Inspector inspector;
  inspector.show();

  // A row at (16, 24) whose first average is half its 10 ms budget.
  ProfilerDebugView profiler;
  for (int i = 0; i < 10; ++i) {
    ProfilerDebugView::start("core.render", 10);
    now += 0.005 * 10 / 9;
    ProfilerDebugView::end("core.render");
  }
  profiler.show();
  renderer->process();

  expect_colour(10, 10, 0x000000, "clear of everything");
  expect_colour(60, 180, 0x0000ff, "the scene");
  expect_colour(160, 120, 0x161619, "the window over the scene");
  expect_colour(130, 190, 0x161619, "the window's bottom left corner");
  expect_colour(193, 120, 0x0000ff, "right of the window");
  // The bar: 1 pixel in from the row, 0.5 of 126 pixels long, 6 high.
  expect_colour(20, 27, 0xf0f0f0, "the filled part of the bar");
  expect_colour(16 + 1 + 70, 27, 0x090909, "the row past the bar's end");
  expect_colour(16 + 64, 24 + 10, 0x000000, "below the row");
}

}  // namespace
