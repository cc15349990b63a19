// The console's log: every trace is kept from the view's construction on, and the text shows
// the newest lines only when the view is shown.
#include "engine/debug/TraceDebugView.h"
#include "engine/visuals/Text.h"
#include "renderer/geometry/Geometry.h"
#include "renderer/math/Rectangle.h"
#include "tests/engine/DebugViewFixture.h"

using vesk::debug::TraceDebugView;

namespace {

std::string numbered(int from, int to) {
  std::string text;
  for (int i = from; i <= to; ++i) text += "line " + std::to_string(i) + "\n";
  return text;
}

TEST_F(DebugViews, TheLogShowsItsNewestLinesOnceShown) {
  TraceDebugView log;
  EXPECT_EQ(log.get_name(), "Log");
  ASSERT_EQ(log.logged->size(), 1u);
  EXPECT_EQ(log.logged->front(), "vesk version " + vesk::Vesk::build + " Debug Log");
  log.create();
  for (int i = 2; i <= 40; ++i) log.add_line("line " + std::to_string(i));
  EXPECT_EQ(log.lines->get_text(), "");  // hidden: only collected
  EXPECT_EQ(log._last_logged_length, 0);

  log.show();
  EXPECT_EQ(log.lines->get_text(), numbered(6, 40));
  EXPECT_EQ(log._last_logged_length, 40);
  EXPECT_TRUE(log.lines->visible);
  EXPECT_TRUE(log.lines->geometry->get_locked());

  log.add_line("line 41");  // shown: at once
  EXPECT_EQ(log.lines->get_text(), numbered(7, 41));
  log.hide();
  EXPECT_FALSE(log.lines->visible);
  // Shown again without new lines, the text is not filled again.
  log.lines->set_text("kept");
  log.show();
  EXPECT_EQ(log.lines->get_text(), "kept");
}

TEST_F(DebugViews, TracesReachTheLogWithTheirPlace) {
  auto log = std::make_unique<TraceDebugView>();
  testing::internal::CaptureStdout();
  vesk::Debug::trace(rt::Value("hello"),
                     rt::Record::make({{"fileName", "Desk.cpp"}, {"lineNumber", 12}}));
  vesk::Debug::trace(rt::Value(3.5), rt::Record::make({{"fileName", "Map.cpp"}}));
  vesk::Debug::trace(rt::Value(true));
  ASSERT_EQ(log->logged->size(), 4u);
  EXPECT_EQ((*log->logged)[1], "Desk.cpp:12 hello");
  EXPECT_EQ((*log->logged)[2], "Map.cpp:null 3.5");
  EXPECT_EQ((*log->logged)[3], "null:null true");
  // The listener stays registered; a view that is gone is not reached through it.
  log.reset();
  vesk::Debug::trace(rt::Value("after"));
  testing::internal::GetCapturedStdout();
}

TEST_F(DebugViews, TheLogFillsTheScreenInsideTheMargins) {
  auto rect = TraceDebugView::log_rect();
  EXPECT_EQ(rect->toString(), calvane::Rectangle(68, 72, 844, 536).toString());

  TraceDebugView log;
  log.onwindowsized(nullptr);  // before `create`: nothing to fit
  log.create();
  core->screen->internal_resized(1000, 700);
  log.onwindowsized(nullptr);
  ASSERT_TRUE(log.lines->get_bounds());
  EXPECT_EQ(log.lines->get_bounds()->toString(), calvane::Rectangle(68, 72, 884, 596).toString());
  EXPECT_TRUE(log.lines->geometry->get_dirty());
}

TEST_F(DebugViews, ALogWhoseListWasTakenAwayStopsCollecting) {
  TraceDebugView log;
  log.logged = nullptr;
  log.add_line("lost");
  log.show();
  EXPECT_EQ(log.logged, nullptr);
  EXPECT_TRUE(log.visible);
}

}  // namespace
