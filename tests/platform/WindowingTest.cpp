/*
 * Tests the window service over recorded entry points. The fixture registers each native entry
 * name with its arity in an EntryRecorder and scripts zerv_window_create to answer at once, either
 * with a handle, id and reported config or with the failure reply. It installs the recorder and
 * reloads the GL bindings over it, then builds a Windowing on a fake platform with a counting
 * input. Tests drive windows and the service, then compare the names and arguments of the recorded
 * calls. open() clears the record after creation, so each test sees only the calls it caused.
 */
#include <gtest/gtest.h>

#include "platform/gl/GL_FFI.h"
#include "platform/native/window/Windowing.h"
#include "platform/windowing/Windowing.h"
#include "tests/platform/PlatformFakes.h"

using zerv::system::window::Window;
using zerv::system::window::Windowing;

namespace {

// Per the first test, the service writes this value into the asked config for a position it was
// not given.
constexpr int kUndefined = 0x1FFF0000;

// Counts listen and unlisten calls, so tests can check when the service attaches a window to
// input.
class ListeningInput : public zerv::system::input::Input {
 public:
  using Input::Input;
  int listens = 0, unlistens = 0;
  void listen(zerv::system::window::Window*) override { ++listens; }
  void unlisten(zerv::system::window::Window*) override { ++unlistens; }
};

// Windows over recorded entry points: the creation answers at once, like the native side.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Entries are grouped by arity, which each recorded entry needs when it is registered.
    for (const char* n :
         {"zerv_window_close", "zerv_window_show", "zerv_window_destroy_window",
          "zerv_window_update", "zerv_window_render", "zerv_window_swap", "zerv_system_show_cursor",
          "zerv_system_lock_cursor", "zerv_system_enable_vsync",
          "zerv_desktop_get_display_mode_count", "zerv_desktop_get_display_native_mode",
          "zerv_desktop_get_display_current_mode", "zerv_desktop_get_display_bounds",
          "zerv_desktop_get_display_name"})
      entries.add(n, 1);
    for (const char* n :
         {"zerv_window_create", "zerv_window_simple_message", "zerv_window_set_size",
          "zerv_window_set_position", "zerv_window_set_max_size", "zerv_window_set_min_size",
          "zerv_window_fullscreen", "zerv_window_set_cursor_position"})
      entries.add(n, 3);
    for (const char* n : {"zerv_window_set_title", "zerv_window_bordered", "zerv_window_grab",
                          "zerv_desktop_get_display_mode"})
      entries.add(n, 2);
    entries.add("zerv_desktop_get_display_count", 0);
    entries.add("zerv_gl_clear_color", 4);
    entries.add("zerv_gl_clear", 1);
    // a[2] is the reply callback. Success reports the handle as a double, the next id, and a
    // record with both configs. Incrementing afterwards gives a second window handle 2 and id 8.
    entries.behaviours["zerv_window_create"] = [this](const rt::Args& a) {
      rt::Value reply_to = a[2];
      if (fail) {
        // Matches the native failure reply: null handle, id -1, null details.
        reply_to.call({rt::Value(), -1, rt::Value()});
      } else {
        auto reported = rt::Record::make({{"title", "zerv"},
                                          {"fullscreen_desktop", desktop},
                                          {"x", 10},
                                          {"y", 20},
                                          {"width", 960},
                                          {"height", 640}});
        auto render = rt::Record::make({{"antialiasing", 4}});
        reply_to.call({rt::Value(double(next_handle)), next_id,
                       rt::Record::make({{"render_config", render}, {"config", reported}})});
        ++next_handle;
        ++next_id;
      }
      return rt::Value();
    };
    // Installing the recorder makes these entries the ones the bridge loads, so the reset and GL
    // reload that follow bind to them.
    entries.install();
    zerv::core::native::window::Windowing::reset();
    zerv::modules::opengl::native::GL_FFI::load_all();
    input = std::make_shared<ListeningInput>(platform.zerv.get());
    platform.zerv->input = input;
    windowing = std::make_unique<Windowing>(platform.zerv.get());
  }
  void TearDown() override {
    zerv::native::NativeBridge::reset();
    zerv::core::native::window::Windowing::reset();
    // The GL bindings are reloaded after the bridge reset, so none keep pointing at the recorded
    // entries.
    zerv::modules::opengl::native::GL_FFI::load_all();
  }
  std::shared_ptr<Window> open(rt::RecordPtr config = rt::Record::make()) {
    auto w = windowing->create(config);
    entries.calls.clear();
    return w;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& c : entries.calls) out.push_back(c.name);
    return out;
  }
  // Builds a window event for id 7, which is the id of the first window created.
  static rt::Value moved(int type, int x, int y) {
    return rt::Record::make(
        {{"type", type}, {"window_id", 7}, {"event", rt::Record::make({{"x", x}, {"y", y}})}});
  }

  fakes::EntryRecorder entries;
  fakes::FakePlatform platform;
  std::shared_ptr<ListeningInput> input;
  std::unique_ptr<Windowing> windowing;
  bool fail = false;
  bool desktop = true;
  int next_handle = 1;
  int next_id = 7;
};

TEST_F(WindowTest, CreationTakesWhatTheNativeSideReports) {
  auto asked = rt::Record::make({{"x", 0}});
  auto w = windowing->create(asked);
  EXPECT_EQ(asked->get("x"), rt::Value(0));
  // x was given and stays 0, while the missing y is filled in.
  EXPECT_EQ(asked->get("y"), rt::Value(kUndefined));
  EXPECT_EQ(w->asked_config, asked);
  EXPECT_EQ(w->id, 7);
  EXPECT_FALSE(w->closed);
  // The window takes the position and size the native side reported, not the ones asked.
  EXPECT_EQ(std::vector<int>({w->x, w->y, w->width, w->height}),
            std::vector<int>({10, 20, 960, 640}));
  EXPECT_EQ(names(), std::vector<std::string>{"zerv_window_create"});
  // The reported render config reaches the platform.
  EXPECT_EQ(platform.render()->get("antialiasing"), rt::Value(4));
  EXPECT_EQ(windowing->window_from_handle(1.0), w);
  EXPECT_EQ(windowing->window_from_id(7), w);
  EXPECT_EQ(input->listens, 1);
}

TEST_F(WindowTest, MovesAndResizesFromTheNativeSideMakeNoNativeCalls) {
  auto w = open();
  std::vector<int> seen;
  w->onevent = [&](const rt::Value&) { seen = {w->x, w->y, w->width, w->height}; };
  // The service routes this event by window_id to window 7. As the checks show, type 5 updates x
  // and y while types 6 and 7 update width and height.
  windowing->on_event(rt::Record::make({{"type", 5}, {"window", moved(5, 100, 50)}}));
  EXPECT_EQ(seen, (std::vector<int>{100, 50, 960, 640}));
  w->on_event(moved(6, 800, 600));
  w->on_event(moved(7, 800, 600));
  EXPECT_EQ(seen, (std::vector<int>{100, 50, 800, 600}));
  EXPECT_TRUE(entries.calls.empty());
  w->on_event(moved(9, 0, 0));  // maximized changes nothing
  EXPECT_EQ(w->width, 800);
}

TEST_F(WindowTest, MinimizedWindowsNeitherRenderNorSwap) {
  auto w = open();
  // While the window is minimized, update sends only the update call. The following event restores
  // rendering.
  w->on_event(moved(8, 0, 0));
  windowing->update();
  EXPECT_EQ(names(), std::vector<std::string>{"zerv_window_update"});
  w->on_event(moved(10, 0, 0));
  entries.calls.clear();
  windowing->update();
  // With no onrender set, rendering clears the window before swapping.
  EXPECT_EQ(names(),
            (std::vector<std::string>{"zerv_window_update", "zerv_window_render",
                                      "zerv_gl_clear_color", "zerv_gl_clear", "zerv_window_swap"}));
  EXPECT_EQ(entries.calls[2].args, (rt::Args{0.0, 0.0, 0.0, 1.0}));
  EXPECT_EQ(entries.calls[3].args, (rt::Args{16384}));
}

TEST_F(WindowTest, RenderCallbackAndAutoSwap) {
  auto w = open();
  int drawn = 0;
  // The callback receives the window itself. Once it is set, no clear calls are sent, and with
  // auto_swap off there is no swap.
  w->onrender = [&](Window& self) { drawn += &self == w.get(); };
  w->auto_swap = false;
  w->render();
  EXPECT_EQ(drawn, 1);
  EXPECT_EQ(names(), std::vector<std::string>{"zerv_window_render"});
}

TEST_F(WindowTest, UpdateRunsEveryUpdateBeforeAnyRender) {
  auto a = open();
  // no_input keeps the second window off the input, so the listen count stays 1.
  auto b = windowing->create(rt::Record::make({{"no_input", true}}));
  EXPECT_EQ(input->listens, 1);
  b->auto_render = false;
  a->onrender = [](Window&) {};
  b->auto_swap = false;
  a->auto_swap = false;
  entries.calls.clear();
  windowing->update();
  // Both updates come before any render, and only `a` renders because b's auto_render is off.
  EXPECT_EQ(names(), (std::vector<std::string>{"zerv_window_update", "zerv_window_update",
                                               "zerv_window_render"}));
  EXPECT_EQ(entries.calls[2].args[0], a->handle);
}

TEST_F(WindowTest, SettersSendOneNativeCall) {
  auto w = open();
  // Setting only the width still sends set_size, with the current height of 640.
  w->set_width(800);
  w->set_size(1024, 768);
  w->set_position(3, 4);
  // The max size is read from the record's x and y.
  w->set_max_size(rt::Record::make({{"x", 2000}, {"y", 1000}}));
  ASSERT_EQ(names(),
            (std::vector<std::string>{"zerv_window_set_size", "zerv_window_set_size",
                                      "zerv_window_set_position", "zerv_window_set_max_size"}));
  EXPECT_EQ(entries.calls[0].args, (rt::Args{1.0, 800, 640}));
  EXPECT_EQ(entries.calls[1].args, (rt::Args{1.0, 1024, 768}));
  EXPECT_EQ(entries.calls[3].args, (rt::Args{1.0, 2000, 1000}));
}

TEST_F(WindowTest, FullscreenModeFollowsTheReportedConfiguration) {
  for (bool d : {true, false}) {
    desktop = d;
    auto w = open();
    EXPECT_TRUE(w->set_fullscreen(true));
    // The mode argument is 0 when the reported config had fullscreen_desktop and 1 otherwise.
    EXPECT_EQ(entries.calls.back().args, (rt::Args{w->handle, true, d ? 0 : 1}));
  }
  auto w = open();
  w->simple_message("boom", rt::Value());
  // A null detail is sent as an empty string.
  EXPECT_EQ(entries.calls.back().args, (rt::Args{w->handle, "boom", ""}));
}

TEST_F(WindowTest, CloseShowAndDestroy) {
  auto w = open();
  w->close();
  EXPECT_TRUE(w->closed);
  w->set_cursor_position(1, 1);  // closed: not forwarded
  w->show();
  EXPECT_FALSE(w->closed);
  EXPECT_EQ(names(), (std::vector<std::string>{"zerv_window_close", "zerv_window_show"}));
  // Destroying nulls the handle, unregisters the window from the service and from input, and
  // leaves it closed, so a later show sends nothing.
  w->destroy();
  EXPECT_TRUE(w->handle.is_null());
  EXPECT_EQ(windowing->window_from_id(7), nullptr);
  EXPECT_EQ(windowing->window_count, 0);
  EXPECT_EQ(input->unlistens, 1);
  entries.calls.clear();
  w->show();
  EXPECT_TRUE(w->closed);
  EXPECT_TRUE(entries.calls.empty());
}

TEST_F(WindowTest, FailedCreationIsRegisteredWithoutHandle) {
  fail = true;
  auto w = windowing->create(rt::Record::make());
  EXPECT_TRUE(w->handle.is_null());
  EXPECT_EQ(w->id, -1);
  EXPECT_TRUE(w->closed);
  // The failed window is findable by id -1 but never by its null handle, because a null key never
  // matches (see WindowHandleMap below).
  EXPECT_EQ(windowing->window_from_id(-1), w);
  EXPECT_EQ(windowing->window_count, 1);
  EXPECT_EQ(windowing->window_from_handle(rt::Value()), nullptr);
  EXPECT_EQ(input->listens, 1);
  entries.calls.clear();
  // Setters on a handleless window change only local state.
  w->set_title("t");
  w->set_width(5);
  w->set_grab(true);
  EXPECT_EQ(w->get_title(), "t");
  EXPECT_EQ(w->width, 5);
  EXPECT_TRUE(w->grab);
  EXPECT_TRUE(entries.calls.empty());
}

TEST_F(WindowTest, ServiceIgnoresOtherEventsAndKeepsWindowsOnDestroy) {
  auto w = open();
  int seen = 0;
  w->onevent = [&](const rt::Value&) { ++seen; };
  // The service forwards only outer type 5, only for a known window_id, and only when the type is
  // a number: a string "5" does not match.
  windowing->on_event(rt::Record::make({{"type", 6}, {"window", moved(5, 1, 1)}}));
  windowing->on_event(rt::Record::make(
      {{"type", 5}, {"window", rt::Record::make({{"type", 5}, {"window_id", 99}})}}));
  windowing->on_event(rt::Record::make({{"type", "5"}}));
  EXPECT_EQ(seen, 0);
  // Destroying the service leaves its windows registered.
  windowing->destroy();
  EXPECT_EQ(windowing->window_from_id(7), w);
  Window* stranger = w.get();
  windowing->remove(stranger);
  windowing->remove(stranger);
  EXPECT_EQ(windowing->window_count, -1);
}

TEST_F(WindowTest, DisplayQueriesForward) {
  // Canned results stand in for the native answers to these queries.
  entries.results["zerv_system_enable_vsync"] = -1;
  entries.results["zerv_desktop_get_display_name"] = "Screen 0";
  EXPECT_EQ(windowing->enable_vsync(true), -1);
  EXPECT_EQ(windowing->display_count(), 0);  // a null answer counts as none
  EXPECT_EQ(windowing->display_name(0), rt::Value("Screen 0"));
  windowing->enable_cursor(false);
  windowing->enable_cursor_lock(true);
  EXPECT_EQ(entries.named("zerv_system_show_cursor")[0].args, (rt::Args{false}));
  EXPECT_EQ(entries.named("zerv_system_lock_cursor")[0].args, (rt::Args{true}));
}

TEST(WindowHandleMap, NullNeverMatches) {
  zerv::system::window::WindowHandleMap m;
  // Each set with a null key adds a separate entry, so the size counts both.
  m.set(rt::Value(), 1);
  m.set(rt::Value(), 2);
  m.set(5.0, 3);
  m.set(2.0, 4);
  EXPECT_EQ(m.size(), 4u);
  EXPECT_FALSE(m.exists(rt::Value()));
  EXPECT_FALSE(m.remove(rt::Value()));
  EXPECT_EQ(m.get(5.0), rt::Value(3));
  EXPECT_EQ(m.compare(2.0, 5.0), -1);
  // Null compared with null is not equal, which is why exists, remove and lookups never match a
  // null key.
  EXPECT_EQ(m.compare(rt::Value(), rt::Value()), 1);
}

}  // namespace
