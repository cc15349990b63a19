#pragma once
// One real window with its OpenGL 2.1 context (Xvfb, Mesa) for a display test suite: opened in
// SetUpTestSuite, closed in TearDownTestSuite. The native window and GL entry points, and any
// further ones given, are the bridge's loader meanwhile.
#include <SDL.h>

#include <memory>

#include "platform/gl/GL_FFI.h"
#include "platform/native/GLEntryPoints.h"
#include "platform/native/WindowEntryPoints.h"
#include "platform/native/WindowSDL2.h"
#include "platform/native/window/Windowing.h"
#include "platform/windowing/Windowing.h"
#include "tests/platform/PlatformFakes.h"

namespace testsupport {

struct DisplayWindow {
  static inline fakes::FakePlatform* platform = nullptr;
  static inline zerv::system::window::Windowing* windowing = nullptr;
  static inline std::shared_ptr<zerv::system::window::Window> window;

  static void open(int width, int height, const zerv::native::EntryList& extra = {}) {
    zerv::native::EntryList all = zerv::native::window_entry_points();
    for (auto& e : zerv::native::gl_entry_points()) all.push_back(e);
    for (auto& e : extra) all.push_back(e);
    zerv::native::NativeBridge::instance().load = zerv::native::loader_over(all);
    zerv::core::native::window::Windowing::reset();
    zerv::modules::opengl::native::GL_FFI::load_all();
    platform = new fakes::FakePlatform();
    platform->set_render(
        rt::Record::make({{"opengl", rt::Record::make({{"major", 2}, {"minor", 1}})}}));
    windowing = new zerv::system::window::Windowing(platform->zerv.get());
    window = windowing->create(
        rt::Record::make({{"title", "Ostrevel"}, {"width", width}, {"height", height}}));
  }

  static void close() {
    window->destroy();
    window.reset();
    delete windowing;
    windowing = nullptr;
    delete platform;
    platform = nullptr;
    zerv::window::WindowSDL2::shutdown_module();
    zerv::native::GLState::reset();
    zerv::native::NativeBridge::reset();
    zerv::core::native::window::Windowing::reset();
    zerv::modules::opengl::native::GL_FFI::load_all();
    SDL_Quit();
  }
};

}  // namespace testsupport
