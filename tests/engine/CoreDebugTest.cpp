/*
 * Tests the engine debug service on a started headless core. It covers the rolling frame-time
 * average, the static trace path that prints a line and feeds listeners, and the key handling of
 * the debug views. The views live in the static list vesk::Debug::views, which the fixture's
 * TearDown clears through Debug::reset.
 */
#include "engine/core/Debug.h"

#include "engine/debug/DebugView.h"
#include "tests/engine/CoreFixture.h"

class CoreDebug : public HeadlessCore {
 protected:
  void SetUp() override {
    HeadlessCore::SetUp();
    start();
  }
  vesk::Debug& debug() { return *core->debug; }
};

TEST_F(CoreDebug, TheFrameTimeAverageWindow) {
  core->delta_time = 1.0 / 60.0;
  // With dt = 1/60, fifty-eight calls leave the average at 0. The 59th call produces 59 frames of
  // 1/60 divided by 60, which is 59/3600.
  for (int i = 0; i < 58; ++i) debug().process();
  EXPECT_EQ(debug().dt_average, 0);
  debug().process();
  EXPECT_NEAR(debug().dt_average, 59.0 / 3600.0, 1e-12);
  // Fifty-nine calls later the next average is that previous average plus 59 more frames, again
  // divided by 60.
  for (int i = 0; i < 59; ++i) debug().process();
  EXPECT_NEAR(debug().dt_average, (59.0 / 3600.0 + 59.0 / 60.0) / 60.0, 1e-12);
  // The status line shows the frame time cut to five decimals, so 1/60 appears as 0.01666.
  EXPECT_NE(debug().status_line().find("/ 0.01666"), std::string::npos);
}

TEST_F(CoreDebug, EveryLogLinePrintsAndReachesTheListeners) {
  std::vector<std::string> heard;
  auto text = [](const rt::Value& v) { return v.is_string() ? v.as_string() : "null"; };
  debug().add_trace_listener("a", [&](const rt::Value& v, const rt::RecordPtr&) {
    heard.push_back("first " + text(v));
  });
  // A second listener under the same id "a" replaces the first, which is why only "second" entries
  // are expected.
  debug().add_trace_listener("a", [&](const rt::Value& v, const rt::RecordPtr&) {
    heard.push_back("second " + text(v));
  });
  auto position = rt::Record::make({{"fileName", "Desk.cpp"},
                                    {"lineNumber", 12},
                                    {"customParams", rt::Value::array({rt::Value(1), rt::Value("b")})}});
  testing::internal::CaptureStdout();
  // With a position record the line reads "file:line: message" followed by the custom params
  // joined with commas. Without one it starts with "?:0:", and a null value prints as "null".
  vesk::Debug::trace(rt::Value("msg"), position);
  vesk::Debug::trace(rt::Value("bare"));
  vesk::Debug::trace(rt::Value());
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "Desk.cpp:12: msg,1,b\n?:0: bare\n?:0: null\n");
  EXPECT_EQ(heard, (std::vector<std::string>{"second msg", "second bare", "second null"}));
  // Destroying the core removes the listeners, but trace still prints to stdout.
  core->ondestroy();
  heard.clear();
  testing::internal::CaptureStdout();
  vesk::Debug::trace(rt::Value("after"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "?:0: after\n");
  EXPECT_TRUE(heard.empty());
}

TEST_F(CoreDebug, ViewsSeeInputOnlyWhileVisibleAndSwitchInTurn) {
  struct View : vesk::debug::DebugView {
    explicit View(const std::string& n) : DebugView(n) {}
    int keys = 0;
    void onkeydown(const std::shared_ptr<vesk::KeyEvent>&) override { ++keys; }
  };
  std::vector<std::shared_ptr<View>> views;
  for (const char* n : {"v0", "v1", "v2"}) {
    views.push_back(std::make_shared<View>(n));
    vesk::Debug::views.push_back(views.back());
  }
  auto one = std::make_shared<vesk::KeyEvent>();
  one->keycode = 49;
  // While the debug overlay is not visible, a key reaches no view.
  debug().keydown(one);
  EXPECT_EQ(views[0]->keys, 0);
  debug().visible = true;
  // The console flag is still off, so the key is forwarded without switching: the index stays 0,
  // and the key is counted on the third view.
  debug().keydown(one);  // the console is not meant to be shown: forward only
  EXPECT_EQ(debug().current_view_index, 0);
  EXPECT_EQ(views[2]->keys, 1);
  core->console_visible = true;
  std::vector<int> visited;
  for (int i = 0; i < 4; ++i) {
    // With the console shown, keycode 49 moves to the next view and wraps after the last: 1, 2, 0,
    // 1 for three views.
    debug().keydown(one);
    visited.push_back(debug().current_view_index);
  }
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 0, 1}));
  // Only the current view is marked visible after a switch.
  EXPECT_TRUE(views[1]->visible);
  EXPECT_FALSE(views[0]->visible);
  EXPECT_EQ(debug().get_view("v2"), views[2]);
  EXPECT_EQ(debug().get_view("none"), nullptr);
}
