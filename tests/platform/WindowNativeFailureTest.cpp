/*
 * Runs native window and OpenGL entry points under SDL's dummy video driver, where window creation
 * cannot succeed. The fixture combines the window and GL entries into the bridge's loader,
 * collects every log line into `logged` and resets native windowing, and TearDown undoes all of it
 * for the next test. The tests check that creation failure reaches the caller's callback and the
 * log, that the service still registers a window without a handle, that entry points tolerate
 * unknown handles and missing displays or context, and that config records fall back to defaults.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/native/EventConversion.h"
#include "platform/native/GLEntryPoints.h"
#include "platform/native/WindowEntryPoints.h"
#include "platform/native/WindowSDL2.h"
#include "platform/native/window/Windowing.h"
#include "platform/windowing/Windowing.h"
#include "tests/platform/PlatformFakes.h"

namespace {

// SDL's dummy video driver has no OpenGL, so every window creation fails there.
class WindowOnDummyDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    // The hint is set before any entry point runs, so the dummy driver is the one SDL uses.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    zerv::native::EntryList all = zerv::native::window_entry_points();
    for (auto& e : zerv::native::gl_entry_points()) all.push_back(e);
    auto& bridge = zerv::native::NativeBridge::instance();
    // Entry lookups resolve only against the combined window and GL list.
    bridge.load = zerv::native::loader_over(all);
    bridge.log = [this](int level, const std::string& line) { logged.emplace_back(level, line); };
    zerv::core::native::window::Windowing::reset();
  }
  void TearDown() override {
    // The module is shut down before the hint is cleared, and the bridge and windowing state are
    // reset, so that no SDL or bridge state leaks into other tests.
    zerv::window::WindowSDL2::shutdown_module();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
    zerv::native::NativeBridge::reset();
    zerv::core::native::window::Windowing::reset();
  }
  // Matches lines logged at level 1 that start with the prefix: rfind at position 0 is a
  // starts-with test.
  bool logged_line(const std::string& prefix) const {
    for (const auto& [level, line] : logged)
      if (level == 1 && line.rfind(prefix, 0) == 0) return true;
    return false;
  }
  std::vector<std::pair<int, std::string>> logged;
};

TEST_F(WindowOnDummyDriver, CreationFailsThroughTheCallbackAndTheLog) {
  rt::Args reply;
  int calls = 0;
  rt::Value create = zerv::native::load_entry("zerv_window_create", 3);
  // The arguments are two empty records followed by the reply callback. The callback has already
  // run once when the call returns.
  create.call(
      {rt::Record::make(), rt::Record::make(), rt::Value(rt::Function([&](const rt::Args& a) {
         reply = a;
         ++calls;
         return rt::Value();
       }))});
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(reply.size(), 3u);
  // On failure the reply carries a null handle, id -1 and a null third argument.
  EXPECT_TRUE(reply[0].is_null());
  EXPECT_EQ(reply[1], rt::Value(-1));
  EXPECT_TRUE(reply[2].is_null());
  EXPECT_TRUE(logged_line("/ zerv / window failed to create for platform, cannot recover : "));
}

TEST_F(WindowOnDummyDriver, TheServiceRegistersAWindowWithoutHandle) {
  fakes::FakePlatform platform;
  zerv::system::window::Windowing windowing(platform.zerv.get());
  auto w = windowing.create(rt::Record::make({{"title", "Ostrevel"}}));
  // The service registers the window even though it has no native handle, and marks it closed.
  EXPECT_TRUE(w->handle.is_null());
  EXPECT_TRUE(w->closed);
  // Calls on the failed window reach no native window and raise nothing.
  w->set_title("x");
  w->render();
  w->destroy();
}

TEST_F(WindowOnDummyDriver, EntryPointsIgnoreUnknownHandlesAndAnswerDefinedDisplays) {
  // None of these values refers to a created window: null, zero, an arbitrary number and a string.
  for (const rt::Value& h : {rt::Value(), rt::Value(0), rt::Value(12345.0), rt::Value("x")}) {
    zerv::native::load_entry("zerv_window_set_size", 3).call({h, 10, 10});
    zerv::native::load_entry("zerv_window_destroy_window", 1).call({h});
  }
  // Display 99 does not exist, yet each query returns a defined value: zero width, an empty name
  // and zero modes.
  auto bounds = zerv::native::load_entry("zerv_desktop_get_display_bounds", 1).call({99});
  EXPECT_EQ(bounds.as_record()->get("width"), rt::Value(0));
  EXPECT_EQ(zerv::native::load_entry("zerv_desktop_get_display_name", 1).call({99}), rt::Value(""));
  EXPECT_EQ(zerv::native::load_entry("zerv_desktop_get_display_mode_count", 1).call({99}),
            rt::Value(0));
}

TEST_F(WindowOnDummyDriver, OpenGLEntryPointsDoNothingWithoutAContext) {
  EXPECT_TRUE(zerv::native::load_entry("zerv_gl_clear", 1).call({16384}).is_null());
  EXPECT_TRUE(zerv::native::load_entry("zerv_gl_create_buffer", 0).call({}).is_null());
  // Only the GL calls log this line, and the queries after them still return null.
  EXPECT_TRUE(logged_line("/ zerv / no OpenGL context: "));
  EXPECT_TRUE(zerv::native::load_entry("zerv_gl_get_context_attributes", 0).call({}).is_null());
  EXPECT_TRUE(
      zerv::native::load_entry("zerv_gl_get_shader_precision_format", 2).call({1, 2}).is_null());
}

TEST(WindowDestroyRecord, CarriesSecondsAndNoDetail) {
  // The nested window record carries the window id and the timestamp unchanged, with a null event
  // detail.
  auto r = zerv::native::destroy_event_record(4, 1.5).as_record();
  EXPECT_EQ(r->get("type"), rt::Value(5));
  auto w = r->get("window").as_record();
  EXPECT_EQ(w->get("type"), rt::Value(16));
  EXPECT_EQ(w->get("window_id"), rt::Value(4));
  EXPECT_EQ(w->get("timestamp"), rt::Value(1.5));
  EXPECT_TRUE(w->get("event").is_null());
}

}  // namespace

namespace {

TEST(WindowNativeConfig, MissingFieldsKeepTheDefaults) {
  using zerv::window::NativeRenderConfig;
  using zerv::window::NativeWindowConfig;
  // A null config keeps every default.
  auto w = NativeWindowConfig::from(rt::Value());
  EXPECT_EQ(w.title, "zerv");
  EXPECT_EQ(std::vector<int>({w.x, w.y, w.width, w.height}), std::vector<int>({0, 0, 960, 640}));
  EXPECT_TRUE(w.resizable);
  EXPECT_TRUE(w.fullscreen_desktop);
  EXPECT_FALSE(w.fullscreen || w.borderless);
  // 800.9 truncates to 800, 1 counts as true for borderless, and the missing height stays 640.
  w = NativeWindowConfig::from(rt::Record::make(
      {{"title", "Ostrevel"}, {"width", 800.9}, {"borderless", 1}, {"resizable", false}}));
  EXPECT_EQ(w.title, "Ostrevel");
  EXPECT_EQ(w.width, 800);
  EXPECT_EQ(w.height, 640);
  EXPECT_TRUE(w.borderless);
  EXPECT_FALSE(w.resizable);
  // to_record writes every field in this fixed order, whether or not it was given.
  EXPECT_EQ(w.to_record()->keys(),
            (std::vector<std::string>{"title", "fullscreen", "fullscreen_desktop", "resizable",
                                      "borderless", "x", "y", "width", "height"}));

  // The render config reads major and minor from a nested record, keeps red_bits at 8 when it is
  // absent, and writes the default profile 0 back into the same nested record.
  auto r = NativeRenderConfig::from(rt::Record::make(
      {{"depth_bits", 24}, {"opengl", rt::Record::make({{"major", 2}, {"minor", 1}})}}));
  EXPECT_EQ(r.depth_bits, 24);
  EXPECT_EQ(r.red_bits, 8);
  EXPECT_EQ(r.major, 2);
  EXPECT_EQ(r.minor, 1);
  EXPECT_EQ(r.profile, 0);
  auto opengl = r.to_record()->get("opengl").as_record();
  EXPECT_EQ(opengl->get("profile"), rt::Value(0));
}

}  // namespace
