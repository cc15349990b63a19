/*
 * Drives the core's timer list, the event bus's scheduled events and physics stepping through the
 * fixture's at(t), which moves the overridden clock to t and then makes one platform pass. Timer
 * tests clear the list first, so the size checks count only the timers the test adds. The cases
 * cover when one-shot and repeating timers fire and timers added from inside a callback. They also
 * cover stopping and resetting, cancelling scheduled events, and a physics engine whose steps
 * follow a timer while its processing runs on every pass.
 */
#include "engine/core/Timer.h"

#include "engine/core/Ev.h"
#include "engine/core/Events.h"
#include "engine/core/Physics.h"
#include "renderer/math/Vector.h"
#include "tests/engine/CoreFixture.h"

// Passes of the platform at given clock times: due timers first, then the core's update.
class TimerTest : public HeadlessCore {
 protected:
  void SetUp() override {
    HeadlessCore::SetUp();
    start();
  }
  // Due timers run before the core update, so a callback's effects are already in place when that
  // pass's update runs. The update always gets a fixed 1/60 s step, whatever gap the clock jumped.
  void at(double t) {
    now = t;
    zerv::api::Timer::update();
    core->update(1.0 / 60.0);
  }
  // Dereferences core->timer, so it relies on the started core from SetUp.
  vesk::Timer& timer() { return *core->timer; }
  void clear_timers() { timer().reset(); }
};

TEST_F(TimerTest, OneShotRunsOnceOnTheFirstPassAfterTheDelay) {
  clear_timers();
  now = 10.0;
  int runs = 0;
  // Scheduled at clock 10.0, so it is due at 10.5: the 10.2 pass is too early, the 10.5 pass runs
  // it, and the later passes find it stopped and already removed from the list.
  auto t = timer().schedule(0.5, [&] { ++runs; });
  for (double time : {10.2, 10.5, 10.6, 11.5, 12.0}) at(time);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(t->running);
  EXPECT_TRUE(timer().timers.empty());
}

TEST_F(TimerTest, RepeatingRunsOncePerPassAfterEachInterval) {
  clear_timers();
  now = 0;
  std::vector<double> when;
  timer().schedule(0.5, [&] { when.push_back(now); }, true);
  for (double time : {0.4, 0.6, 0.7, 1.1, 3.0, 3.1}) at(time);
  // Fired at 0.6 (due 0.5), 1.1 (due 1.0), 3.0 (due 1.5) and 3.1 (due 2.0): one per pass.
  EXPECT_EQ(when, (std::vector<double>{0.6, 1.1, 3.0, 3.1}));
  // Unlike the one-shot, a repeating timer stays listed after it has fired.
  EXPECT_EQ(timer().timers.size(), 1u);
}

TEST_F(TimerTest, ZeroDelayWaitsForTheNextPass) {
  clear_timers();
  now = 1;
  int runs = 0;
  // Scheduling never runs the callback on the spot, even with no delay; only a later pass can.
  timer().schedule(0, [&] { ++runs; });
  EXPECT_EQ(runs, 0);
  at(1.01);
  EXPECT_EQ(runs, 1);
}

TEST_F(TimerTest, ACallbackSchedulingAnotherIsListedAfterTheFinishedOneLeft) {
  clear_timers();
  std::shared_ptr<zerv::api::Timer> second;
  // Starts at 99 so that a callback that never ran fails the first check.
  size_t listed_inside = 99;
  timer().schedule(0.1, [&] {
    listed_inside = timer().timers.size();
    second = timer().schedule(0.1, [] {});
  });
  at(0.2);
  // The finished timer is already off the list while its callback runs, so afterwards the newly
  // scheduled timer is the only entry.
  EXPECT_EQ(listed_inside, 0u);
  EXPECT_EQ(timer().timers, (std::vector<std::shared_ptr<zerv::api::Timer>>{second}));
}

TEST_F(TimerTest, StoppedEarlyOrResetNothingRuns) {
  clear_timers();
  int runs = 0;
  auto early = timer().schedule(0.5, [&] { ++runs; });
  early->stop();
  timer().schedule(0.2, [&] { ++runs; }, true);
  timer().schedule(0.3, [&] { ++runs; }, true);
  timer().schedule(0.4, [&] { ++runs; });
  // A stopped timer is still listed, so the four includes the early one.
  EXPECT_EQ(timer().timers.size(), 4u);
  timer().reset();
  EXPECT_TRUE(timer().timers.empty());
  // Every remaining timer would be due by 1.0, so zero runs shows that reset dropped them.
  for (double time : {1.0, 2.0}) at(time);
  EXPECT_EQ(runs, 0);
}

TEST_F(TimerTest, ScheduledEventsFireOnceAndCanBeCancelled) {
  auto& bus = *core->events;
  now = 0;
  int fired = 0;
  bus.listen("later", [&](const rt::Value&) { ++fired; });
  // schedule returns a string id, which unschedule uses to find the event.
  std::string kept = bus.schedule(0.5, "later");
  std::string cancelled = bus.schedule(0.5, "later");
  // The second unschedule of the same id reports false.
  EXPECT_TRUE(bus.unschedule(cancelled));
  EXPECT_FALSE(bus.unschedule(cancelled));
  at(0.4);
  EXPECT_EQ(fired, 0);
  at(0.6);
  // The kept event fires once, between 0.4 and 0.6, and not again at 2.0.
  at(2.0);
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(bus.unschedule(kept));  // still known after it fired
  bus.schedule(0.1, "later");
  // clear drops the pending event, so the 3.0 pass fires nothing.
  bus.clear();
  at(3.0);
  EXPECT_EQ(fired, 1);
}

namespace {
// Counts every lifecycle call and keeps the constructor data, so the test can check that
// add_engine passes its argument through and calls init once.
class CountingEngine : public vesk::PhysicsEngine {
 public:
  explicit CountingEngine(const rt::Value& data) : PhysicsEngine(data), given(data) {}
  rt::Value given;
  int inits = 0, updates = 0, processes = 0, renders = 0, destroys = 0;
  void init() override { ++inits; }
  void update() override { ++updates; }
  void process() override { ++processes; }
  void render() override { ++renders; }
  void destroy() override { ++destroys; }
};
}  // namespace

TEST_F(TimerTest, PhysicsStepsAtItsRateAtMostOncePerPass) {
  auto& physics = *core->physics;
  auto engine = physics.add_engine<CountingEngine>(rt::Value(7));
  EXPECT_EQ(engine->given.as_int(), 7);
  EXPECT_EQ(engine->inits, 1);
  EXPECT_EQ(physics.engines.size(), 1u);
  now = 0;
  physics.set_step_rate(0.1);
  // Ten passes every 0.05 s: process runs on each pass and update only on physics steps, which the
  // test expects four times.
  for (int i = 1; i <= 10; ++i) at(i * 0.05);  // 20 passes a second, steps every 0.1 s
  EXPECT_EQ(engine->updates, 4);
  EXPECT_EQ(engine->processes, 10);
  // A zero rate removes the step timer, so no further updates follow.
  physics.set_step_rate(0);
  EXPECT_EQ(physics.timer, nullptr);
  for (int i = 11; i <= 20; ++i) at(i * 0.05);
  EXPECT_EQ(engine->updates, 4);
  // A reset with no timer is allowed twice in a row.
  physics.reset();
  physics.reset();
  EXPECT_EQ(physics.timer, nullptr);
  physics.set_step_rate(0.1);
  physics.reset();
  int running = 0;
  for (const auto& t : zerv::api::Timer::running_timers()) running += t == physics.timer;
  // After a reset with a rate set, the physics timer appears exactly once among the running
  // timers, neither dropped nor added twice.
  EXPECT_EQ(running, 1);
}

TEST_F(TimerTest, APhysicsEngineRendersFromTheRenderEventEvenWithDrawOff) {
  auto engine = core->physics->add_engine<CountingEngine>();
  engine->set_draw(false);
  core->emit(vesk::Ev::render);
  EXPECT_EQ(engine->renders, 1);
  EXPECT_EQ(engine->name, "engine");
  EXPECT_FALSE(engine->get_paused());
  // Defaults of a new engine: name "engine", not paused, gravity y of -9.8.
  EXPECT_EQ(engine->get_gravity()->y, -9.8);
  core->ondestroy();
  EXPECT_EQ(engine->destroys, 1);
}
