#include "PlatformTestSupport.h"
#include "platform/App.h"
#include "platform/AppFixedTimestep.h"

namespace {

// A platform object that records the steps and renders the application's timing asks for.
class RecordingZerv : public zerv::Zerv {
 public:
  std::vector<double> steps;
  int renders = 0;
  void do_internal_update(double dt) override { steps.push_back(dt); }
  void render() override { ++renders; }
};

class AppTimingTest : public platform_test::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    use_fake_clock(0);
    platform = std::make_shared<RecordingZerv>();
    app.app = platform.get();
    app.on_internal_init();
  }
  void pass_at(double t, zerv::App& a) {
    now = t;
    a.on_internal_update();
    a.on_internal_render();
  }
  void pass_at(double t) { pass_at(t, app); }
  std::shared_ptr<RecordingZerv> platform;
  zerv::App app;
};

}  // namespace

TEST_F(AppTimingTest, InitialisationSetsTheFirstFrameTimes) {
  EXPECT_EQ(app.delta_time, 0.016);
  EXPECT_EQ(app.delta_sim, 1.0 / 60.0);
  EXPECT_EQ(app.current_time, 0);
  EXPECT_EQ(app.last_frame_start, 0);
}

TEST_F(AppTimingTest, StepsAreTheElapsedTimeClampedToTheMaximumFrameTime) {
  pass_at(0.125);
  pass_at(2.125);  // a 2-second stall
  ASSERT_EQ(platform->steps.size(), 2u);
  EXPECT_EQ(platform->steps[0], 0.125);
  EXPECT_EQ(platform->steps[1], 0.25);
  EXPECT_EQ(app.current_time, 0.375);
  EXPECT_EQ(app.delta_time, 0.25);
}

TEST_F(AppTimingTest, FixedDeltaAndTimeScaleDecideTheStep) {
  app.fixed_delta = 0.1;
  app.timescale = 2;
  for (double t : {0.01, 0.5, 3.0}) pass_at(t);
  EXPECT_EQ(platform->steps, (std::vector<double>{0.2, 0.2, 0.2}));
  EXPECT_DOUBLE_EQ(app.delta_sim, 0.2);
}

TEST_F(AppTimingTest, AnUpdateRateSkipsPassesUntilTheNextTick) {
  app.update_rate = 0.5;
  for (int i = 1; i <= 12; ++i) pass_at(0.125 * i);
  // Steps at 0.125, then at the first pass after 0.625 (0.75), then after 1.25 (1.375).
  EXPECT_EQ(platform->steps, (std::vector<double>{0.125, 0.25, 0.25}))
      << "each step's time since the previous step (0.625 s) is clamped";
}

TEST_F(AppTimingTest, ARenderRateOfZeroStopsRenderingButNotUpdating) {
  app.render_rate = 0;
  for (int i = 1; i <= 5; ++i) pass_at(i);
  EXPECT_EQ(platform->renders, 0);
  EXPECT_EQ(platform->steps.size(), 5u);
}

TEST_F(AppTimingTest, RendersAreDueOncePerPeriodAndCatchUpAfterAStall) {
  pass_at(0.001);  // next_render starts at 0: the first pass renders
  EXPECT_EQ(platform->renders, 1);
  EXPECT_DOUBLE_EQ(app.next_render, 1.0 / 60.0);
  // A pass renders only once the due time has passed; the next one is due a period later.
  pass_at(0.01);
  EXPECT_EQ(platform->renders, 1);
  pass_at(0.017);
  pass_at(0.018);
  EXPECT_EQ(platform->renders, 2);
  EXPECT_DOUBLE_EQ(app.next_render, 2.0 / 60.0);
}

TEST_F(AppTimingTest, AfterAOneSecondStallAboutSixtyPassesRender) {
  pass_at(0.0001);
  int start = platform->renders;
  for (int i = 0; i < 100; ++i) pass_at(1.0001);  // the clock stands still after the stall
  EXPECT_EQ(platform->renders - start, 60) << "every pass renders until the due time caught up";
}

TEST_F(AppTimingTest, TheFixedStepVariantSpendsTimeInWholeSteps) {
  zerv::AppFixedTimestep fixed;
  fixed.app = platform.get();
  fixed.on_internal_init();
  EXPECT_DOUBLE_EQ(fixed.frame_time, 1.0 / 60.0);
  fixed.render_rate = 0;
  pass_at(0.06, fixed);  // three steps of 1/60 and 0.6 of a step left
  EXPECT_EQ(platform->steps.size(), 3u);
  EXPECT_NEAR(fixed.alpha, 0.6, 1e-6);
  pass_at(0.07, fixed);
  EXPECT_EQ(platform->steps.size(), 4u);
  EXPECT_NEAR(fixed.alpha, 0.2, 1e-6);
}
