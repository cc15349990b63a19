#pragma once
// A started headless engine with a renderer over recording GL entry points, set up the way a
// debug console would be: a 960 x 640 screen, console margins (48, 32), a debug batcher and an
// inspector. The platform clock reads the fixture's `now`.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/core/Vesk.h"
#include "engine/debug/ConsoleWindow.h"
#include "engine/debug/ProfilerDebugView.h"
#include "engine/tween/Actuate.h"
#include "renderer/core/Batcher.h"
#include "renderer/core/Renderer.h"
#include "renderer/math/Vector.h"
#include "tests/engine/CoreFixture.h"
#include "tests/renderer/RendererFakes.h"
#include "tests/support/PlatformClock.h"

class DebugViews : public HeadlessCore {
 protected:
  // The renderer fixture's set-up, run inside this one.
  struct Gl : rfakes::RendererTest {
    void TestBody() override {}
    using RendererTest::renderer;
    using RendererTest::SetUp;
    using RendererTest::TearDown;
  };

  void SetUp() override {
    HeadlessCore::SetUp();
    start();
    gl = std::make_unique<Gl>();
    gl->SetUp();
    testsupport::install_platform_clock();
    renderer = gl->renderer;
    vesk::Vesk::renderer = renderer;
    core->screen->internal_resized(960, 640);
    debug = vesk::Vesk::debug;
    debug->padding = calvane::Vector::create(48, 32);
    debug->batcher =
        renderer->create_batcher(rt::Record::make({{"name", "debug_batcher"}, {"layer", 999}}));
    debug->debug_inspector = std::make_shared<vesk::debug::Inspector>();
  }

  void TearDown() override {
    vesk::debug::ProfilerDebugView::reset();
    vesk::tween::Actuate::reset();
    debug->debug_inspector = nullptr;
    debug->batcher = nullptr;
    debug = nullptr;
    vesk::Vesk::renderer = nullptr;
    renderer = nullptr;
    gl->TearDown();
    gl = nullptr;
    HeadlessCore::TearDown();
  }

  std::unique_ptr<Gl> gl;
  calvane::RendererPtr renderer;
  std::shared_ptr<vesk::Debug> debug;
};
