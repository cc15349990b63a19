/*
 * Checks the timer service against a fake clock: each test sets `now` and calls Timer::update,
 * which runs every timer whose due time has passed. The cases cover the strict due-time
 * comparison, one catch-up period per update after a stall, one-shot delays that leave the running
 * list, zero periods, timers stopped or created from inside another timer's callback, and the
 * timing that Timer::measure prints.
 */
#include "PlatformTestSupport.h"

using zerv::api::Timer;

namespace {
class TimerTest : public platform_test::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    // Timers created after this count from 10, so a period of 1 is first due at 11.
    use_fake_clock(10);
  }
  // Sets the clock and fires due timers.
  void update_at(double t) {
    now = t;
    Timer::update();
  }
};
}  // namespace

TEST_F(TimerTest, FiresOncePerPeriodAfterItIsDue) {
  auto timer = Timer::create(1);
  int fired = 0;
  timer->run = [&] { ++fired; };
  update_at(11.0);  // not above 11 yet
  EXPECT_EQ(fired, 0);
  update_at(11.01);
  EXPECT_EQ(fired, 1);
  update_at(11.5);
  EXPECT_EQ(fired, 1);
  update_at(12.02);
  EXPECT_EQ(fired, 2);
}

TEST_F(TimerTest, AfterAStallItCatchesUpOnePeriodPerUpdate) {
  auto timer = Timer::create(1);
  int fired = 0;
  timer->run = [&] { ++fired; };
  update_at(13.5);
  EXPECT_EQ(fired, 1);
  // Of these five updates at the same time, two catch up on the periods due at 12 and 13, and the
  // other three find nothing due until 14.
  for (int i = 0; i < 5; ++i) update_at(13.5);
  EXPECT_EQ(fired, 3) << "due at 11, 12 and 13: once per update until caught up";
}

TEST_F(TimerTest, DelayRunsOnceAndUnlistsItself) {
  int calls = 0;
  // Due at 10.5, so the update at 10.6 runs and unlists it, and the update at 11.2 finds nothing.
  auto timer = Timer::delay(0.5, [&] { ++calls; });
  update_at(10.6);
  update_at(11.2);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(timer->running);
  EXPECT_TRUE(Timer::running_timers().empty());
}

TEST_F(TimerTest, APeriodOfZeroFiresAtEveryUpdate) {
  auto timer = Timer::create(0);
  int fired = 0;
  timer->run = [&] { ++fired; };
  for (double t : {10.1, 10.2, 10.3}) update_at(t);
  EXPECT_EQ(fired, 3);
}

TEST_F(TimerTest, ATimerStoppingItselfDoesNotMakeTheNextOneMissItsTurn) {
  std::vector<std::string> order;
  auto first = Timer::create(0);
  auto second = Timer::create(0);
  first->run = [&] {
    order.push_back("first");
    // Stopping mid-update removes this timer from the running list, yet the next timer still runs
    // in the same pass.
    first->stop();
  };
  second->run = [&] { order.push_back("second"); };
  update_at(10.1);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  first->stop();  // a second stop changes nothing
  EXPECT_EQ(Timer::running_timers().size(), 1u);
}

TEST_F(TimerTest, ATimerStoppedByAnEarlierOneInTheSameUpdateDoesNotRun) {
  auto first = Timer::create(0);
  auto second = Timer::create(0);
  int second_runs = 0;
  first->run = [&] { second->stop(); };
  second->run = [&] { ++second_runs; };
  update_at(10.1);
  EXPECT_EQ(second_runs, 0);
}

TEST_F(TimerTest, TimersCreatedDuringAnUpdateWaitForTheNextOne) {
  int late_runs = 0;
  auto first = Timer::create(0);
  first->run = [&] {
    // The size guard creates only one extra timer, and because it is created during the update it
    // first runs on the next update.
    if (Timer::running_timers().size() == 1) Timer::create(0)->run = [&] { ++late_runs; };
  };
  update_at(10.1);
  EXPECT_EQ(late_runs, 0);
  update_at(10.2);
  EXPECT_EQ(late_runs, 1);
}

TEST_F(TimerTest, MeasureReturnsTheResultAndPrintsTheSeconds) {
  testing::internal::CaptureStdout();
  rt::Value result = Timer::measure([&] {
    // Advancing the fake clock inside the measured function makes the printed duration exactly
    // 0.25s.
    now += 0.25;
    return rt::Value(7);
  });
  std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(result.as_int(), 7);
  EXPECT_NE(printed.find(": 0.25s\n"), std::string::npos) << printed;
  EXPECT_NE(printed.find("TimerTest.cpp"), std::string::npos) << printed;
}
