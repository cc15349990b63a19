/*
 * Runs Actuate tweens on the fixture's Thing or on records, stepping them with frame(t), which
 * sets the clock and calls the shared actuator update. Running actuators sit in the static
 * SimpleActuator::actuators list and in a per-target library, and several tests check that both
 * empty out when tweens end. The cases trace values over time under easing, overwrite, delay,
 * repeat, reflect, reverse, pause and timescale. They also check which handlers run on stop, reset
 * and completion, and how the hooks link the step to the engine update and to colours.
 */
#include <gtest/gtest.h>

#include "engine/core/Emitter.h"
#include "engine/core/Ev.h"
#include "engine/tween/Actuate.h"
#include "engine/tween/TweenHooks.h"
#include "engine/tween/TweenTimer.h"
#include "engine/tween/easing/Easing.h"
#include "renderer/math/Color.h"
#include "tests/engine/TweenFixture.h"

using vesk::tween::Actuate;
using vesk::tween::actuators::SimpleActuator;
namespace easing = vesk::tween::easing;

TEST_F(TweenTest, ZeroDurationAppliesAtOnceAndCompletesWhenAskedNeverSteps) {
  int completed = 0;
  // With zero duration the end values are written at once, through the x setter exactly one time.
  auto a = Actuate::tween(target, 0, props({{"x", 40}, {"y", 7}}));
  EXPECT_EQ(thing->x, 40);
  EXPECT_EQ(thing->y, 7);
  EXPECT_EQ(thing->x_writes, 1);
  // A tween that has already finished calls an onComplete added later right away.
  a->onComplete(counter(completed));
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(SimpleActuator::actuators.empty());
  EXPECT_EQ(Actuate::getLibrary(target, false), nullptr);
  // A null target gives no actuator.
  EXPECT_EQ(Actuate::tween(rt::Value(), 1, props({{"x", 1}})), nullptr);
}

TEST_F(TweenTest, TimelineOfAnEasedTweenWithHandlers) {
  int updates = 0, completed = 0;
  auto tween = Actuate::tween(target, 2, props({{"x", 100}}));
  tween->onUpdate(counter(updates))->onComplete(counter(completed));
  // Default ease-out: progress 0.5 gives 0.75.
  const std::vector<std::pair<double, double>> timeline = {
      {0.0, 0}, {0.5, 43.75}, {1.0, 75}, {1.5, 93.75}, {2.5, 100}};
  // Progress is elapsed time over the 2 s duration: at t=0.5, k=0.25, which the ease-out curve
  // maps to 0.4375, so x=43.75. The 2.5 frame is past the end and writes exactly 100.
  for (auto [t, x] : timeline) {
    frame(t);
    EXPECT_DOUBLE_EQ(thing->x, x) << "t=" << t;
  }
  EXPECT_EQ(updates, 4);
  EXPECT_EQ(completed, 1);
  // After completing, the actuator has left both the list and the library, so later frames fire
  // nothing.
  frame(3);
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(SimpleActuator::actuators.empty());
  EXPECT_EQ(Actuate::getLibrary(target, false), nullptr);
}

TEST_F(TweenTest, LinearEaseOnARecordTarget) {
  auto record = rt::Record::make({{"v", 10}});
  Actuate::tween(rt::Value(record), 4, props({{"v", 30}}))->ease(easing::Linear::get_easeNone());
  frame(1);
  EXPECT_EQ(record->get("v").as_number(), 15);
  frame(4);
  EXPECT_EQ(record->get("v").as_number(), 30);
}

TEST_F(TweenTest, OverwriteStopsTheOlderTweenEntirelyAndSilently) {
  int completed = 0;
  Actuate::tween(target, 1, props({{"x", 100}, {"y", 100}}))->onComplete(counter(completed));
  // Overwrite is the default, so this tween stops the first one on the same target. Linear from 0
  // to -100 gives -50 at half time.
  Actuate::tween(target, 1, props({{"x", -100}}))->ease(easing::Linear::get_easeNone());
  frame(0.5);
  EXPECT_EQ(thing->x, -50);
  EXPECT_EQ(thing->y, 0);  // the first tween's y stopped too
  // The stopped tween never reaches its onComplete.
  frame(2);
  EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, WithoutOverwriteBothRunAndTheLaterWritesLast) {
  Actuate::tween(target, 1, props({{"x", 100}}))->ease(easing::Linear::get_easeNone());
  // The false fourth argument turns overwrite off, so both stay in the library. The later one goes
  // from 50 toward 10: 50 + (10 - 50) * 0.5 = 30.
  Actuate::tween(target, 1, props({{"x", 10}}), false)->ease(easing::Linear::get_easeNone());
  frame(0.5);
  // The later one read its start (50) after the earlier one wrote it.
  EXPECT_EQ(thing->x, 30);
  EXPECT_EQ(thing->x_writes, 2);
  EXPECT_EQ(Actuate::getLibrary(target)->size(), 2u);
}

TEST_F(TweenTest, StopByTargetRunsHandlersAndCanWriteTheEnd) {
  int updates = 0, completed = 0;
  Actuate::tween(target, 1, props({{"x", 100}}))
      ->onUpdate(counter(updates))
      ->onComplete(counter(completed));
  // Stopping without the end flag runs onUpdate and onComplete once each but leaves x unwritten.
  Actuate::stop(target);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(thing->x, 0);
  Actuate::tween(target, 1, props({{"x", 100}}));
  // The third argument true writes the end value before stopping.
  Actuate::stop(target, rt::Value(), true);
  EXPECT_EQ(thing->x, 100);
}

TEST_F(TweenTest, StopByNameOrListMatchesOnlyTweensOfThoseNames) {
  auto alpha = Actuate::tween(target, 1, props({{"alpha", 0}}), false);
  auto xy = Actuate::tween(target, 1, props({{"x", 1}}), false);
  auto y = Actuate::tween(target, 1, props({{"y", 1}}), false);
  auto active = [](const auto& a) { return std::dynamic_pointer_cast<SimpleActuator>(a)->active; };
  // A name stops only tweens whose properties include it, and an array stops any tween touching
  // one of its names.
  Actuate::stop(target, "alpha");
  EXPECT_FALSE(active(alpha));
  EXPECT_TRUE(active(xy));
  Actuate::stop(target, rt::Value::array({"x", "y"}));
  EXPECT_FALSE(active(xy));
  EXPECT_FALSE(active(y));
}

TEST_F(TweenTest, NullPropertiesOverwriteEverythingEmptyRecordNothing) {
  int completed = 0;
  auto old = Actuate::tween(target, 5, props({{"x", 1}}));
  // Null properties stop every tween on the target.
  auto blank = Actuate::tween(target, 2, rt::Value());
  EXPECT_FALSE(std::dynamic_pointer_cast<SimpleActuator>(old)->active);
  auto kept = Actuate::tween(target, 5, props({{"y", 1}}));
  // An empty record stops nothing, yet still completes after its own 2 s. x stays 0 because the
  // first tween was stopped before its first write.
  Actuate::tween(target, 2, props({}))->onComplete(counter(completed));
  EXPECT_TRUE(std::dynamic_pointer_cast<SimpleActuator>(kept)->active);
  frame(1.9);
  EXPECT_EQ(completed, 0);
  frame(2);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(thing->x, 0);
}

TEST_F(TweenTest, DelayPostponesWritesAndTheReadingOfStartValues) {
  // The delay of 0.5 means no writes before clock 0.5, and start values are read at the first real
  // step.
  Actuate::tween(target, 1, props({{"x", 100}}))->delay(0.5)->ease(easing::Linear::get_easeNone());
  frame(0.25);
  frame(0.5);
  EXPECT_EQ(thing->x_writes, 0);
  thing->x = 50;  // changed before the first step: the tween starts from here
  frame(1.0);
  // Progress is (1.0 - 0.5) / 1 = 0.5 from the start of 50 that was set during the delay: 50 + 50
  // * 0.5 = 75.
  EXPECT_EQ(thing->x, 75);
}

TEST_F(TweenTest, RepeatsReflectionAndTheirHandlers) {
  int repeats = 0, completed = 0;
  Actuate::tween(target, 1, props({{"x", 10}}))
      ->ease(easing::Linear::get_easeNone())
      ->repeat(2)
      ->reflect()
      ->onRepeat(counter(repeats))
      ->onComplete(counter(completed));
  // Three one-second passes: forward, then reflected back to 0, then forward again. At 2.25 the
  // third pass is a quarter done, so x = 2.5.
  const std::vector<std::pair<double, double>> timeline = {{0.5, 5}, {1.0, 10},   {1.5, 5},
                                                           {2.0, 0}, {2.25, 2.5}, {3.0, 10}};
  for (auto [t, x] : timeline) {
    frame(t);
    EXPECT_DOUBLE_EQ(thing->x, x) << "t=" << t;
  }
  EXPECT_EQ(repeats, 2);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, RepeatWithoutCountNeverEnds) {
  int completed = 0;
  // repeat() without a count never completes, so the actuator stays listed after twenty durations.
  Actuate::tween(target, 1, props({{"x", 10}}))->repeat()->onComplete(counter(completed));
  for (int t = 1; t <= 20; ++t) frame(t);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(SimpleActuator::actuators.size(), 1u);
}

TEST_F(TweenTest, ReverseRunsFromTheEndValuesToTheStart) {
  thing->x = 20;
  // reverse runs from the end 100 back to the start 20: a quarter through, 100 + (20 - 100) * 0.25
  // = 80.
  Actuate::tween(target, 1, props({{"x", 100}}))->ease(easing::Linear::get_easeNone())->reverse();
  frame(0.25);
  EXPECT_EQ(thing->x, 80);
  frame(1);
  EXPECT_EQ(thing->x, 20);
}

TEST_F(TweenTest, SnappingWritesRoundedIntegers) {
  // Halfway values are 2.5 and -2.5, written as the ints 3 and -2. Each case starts a new tween at
  // the current clock, hence now + 0.5, and resets afterwards.
  for (auto [end, expected] : std::vector<std::pair<int, int>>{{5, 3}, {-5, -2}}) {
    auto record = rt::Record::make({{"v", 0}});
    Actuate::tween(rt::Value(record), 1, props({{"v", end}}))
        ->ease(easing::Linear::get_easeNone())
        ->snapping();
    frame(now + 0.5);
    ASSERT_TRUE(record->get("v").is_int());
    EXPECT_EQ(record->get("v").as_int(), expected);
    Actuate::reset();
  }
}

TEST_F(TweenTest, SmartRotationTurnsTheShortWay) {
  const std::vector<std::pair<double, double>> cases = {
      {270, -90}, {-190, 170}, {180, 180}, {-180, -180}, {450, 90}};
  for (auto [change, final_value] : cases) {
    thing->rotation = 0;
    // With smartRotation, a change beyond ±180 wraps by 360: 270 becomes -90, -190 becomes 170 and
    // 450 becomes 90. Exactly ±180 is kept.
    Actuate::tween(target, 1, props({{"rotation", change}}))->smartRotation();
    frame(now + 1);
    EXPECT_EQ(thing->rotation, final_value) << change;
  }
}

TEST_F(TweenTest, AlphaAndVisibleTogetherToggleVisibility) {
  thing->visible = false;
  thing->alpha = 0;
  // Fading in from alpha 0 makes the target visible as soon as the tween is created.
  auto in = Actuate::tween(target, 1, props({{"alpha", 1}, {"visible", true}}));
  EXPECT_TRUE(thing->visible);
  in->autoVisible(false);
  EXPECT_FALSE(thing->visible);  // the earlier visibility comes back
  Actuate::stop(target);
  thing->visible = true;
  thing->alpha = 1;
  // Fading out to alpha 0 ends invisible, even though the record asks for visible true.
  Actuate::tween(target, 1, props({{"alpha", 0}, {"visible", true}}));
  frame(1);
  EXPECT_EQ(thing->alpha, 0);
  EXPECT_FALSE(thing->visible);
}

TEST_F(TweenTest, PauseFreezesAndResumeContinuesLater) {
  int completed = 0;
  Actuate::tween(target, 2, props({{"x", 100}}))
      ->ease(easing::Linear::get_easeNone())
      ->onComplete(counter(completed));
  frame(1);
  EXPECT_EQ(thing->x, 50);
  // Paused at clock 1 with x at 50; frames during the pause write nothing.
  Actuate::pause(target);
  frame(2.5);
  frame(4);
  EXPECT_EQ(thing->x, 50);
  Actuate::resume(target);
  // Resumed at clock 4 after 3 s paused, so the 2 s tween ends at 5. At 4.5, 1.5 s has run: 100 *
  // 0.75 = 75.
  frame(4.5);
  EXPECT_EQ(thing->x, 75);
  frame(4.99);
  EXPECT_EQ(completed, 0);
  frame(5);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, PauseAllAndResumeAllReachEveryLibrary) {
  auto other = std::make_shared<Thing>();
  Actuate::tween(target, 2, props({{"x", 100}}))->ease(easing::Linear::get_easeNone());
  Actuate::tween(rt::Value(other), 2, props({{"x", 100}}))->ease(easing::Linear::get_easeNone());
  // Paused at clock 0 and resumed at 1, both libraries have run 1 of 2 s at clock 2, so each x is
  // 50.
  Actuate::pauseAll();
  frame(1);
  EXPECT_EQ(thing->x_writes + other->x_writes, 0);
  Actuate::resumeAll();
  frame(2);
  EXPECT_EQ(thing->x, 50);
  EXPECT_EQ(other->x, 50);
}

TEST_F(TweenTest, TweenStartedByAHandlerIsFirstSteppedNextFrame) {
  auto other = std::make_shared<Thing>();
  Actuate::tween(target, 1, props({{"x", 1}}))
      ->onComplete(rt::Value(rt::Function([&](const rt::Args&) {
        // Created at clock 1 during an update and not stepped in that same update. It ends at 1.5,
        // so the 1.6 frame writes the end value.
        Actuate::tween(rt::Value(other), 0.5, props({{"x", 10}}));
        return rt::Value();
      })));
  frame(1);
  EXPECT_EQ(other->x_writes, 0);
  frame(1.6);
  EXPECT_EQ(other->x, 10);
}

TEST_F(TweenTest, ResetEndsEverythingSilently) {
  int completed = 0;
  Actuate::tween(target, 1, props({{"x", 1}}))->onComplete(counter(completed));
  Actuate::tween(rt::Value(std::make_shared<Thing>()), 1, props({{"y", 1}}))
      ->onComplete(counter(completed));
  // reset stops everything without running onComplete and empties the libraries and the list.
  Actuate::reset();
  frame(2);
  EXPECT_EQ(completed, 0);
  EXPECT_TRUE(Actuate::targetLibraries().empty());
  EXPECT_TRUE(SimpleActuator::actuators.empty());
}

TEST_F(TweenTest, TimerCompletesAfterItsDurationAndIgnoresNamedStops) {
  int completed = 0;
  auto timer = Actuate::timer(1)->onComplete(counter(completed));
  auto t = std::dynamic_pointer_cast<SimpleActuator>(timer);
  // The timer's properties are a TweenTimer whose progress of 1 is the end value.
  EXPECT_EQ(t->properties.object_as<vesk::tween::TweenTimer>()->progress, 1);
  frame(0.99);
  EXPECT_EQ(completed, 0);
  // Stopping its target by name leaves the timer running.
  Actuate::stop(t->target, "progress");
  EXPECT_TRUE(t->active);
  frame(1.0);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(t->target.object_as<vesk::tween::TweenTimer>()->progress, 1);

  int stopped = 0;
  auto second = Actuate::timer(1)->onComplete(counter(stopped));
  // Stopping by the returned actuator runs onComplete once and deactivates it.
  Actuate::stop(second);
  EXPECT_EQ(stopped, 1);
  EXPECT_FALSE(std::dynamic_pointer_cast<SimpleActuator>(second)->active);
}

TEST_F(TweenTest, TimescaledTweensRunOnTheSumOfFrameSteps) {
  // With timescale the tween runs on the summed frame steps instead of the clock, so the jumps
  // from 10 to 21 count only as 0.25 + 0.5 of progress.
  Actuate::tween(target, 1, props({{"x", 100}}))->ease(easing::Linear::get_easeNone())->timescale();
  frame(10, 0.25);  // rebases the start on the scaled clock
  frame(20, 0.25);
  EXPECT_EQ(thing->x, 25);
  frame(21, 0.5);
  EXPECT_EQ(thing->x, 75);
}

TEST_F(TweenTest, AnUnknownNameOfADeclaredClassRaisesWhenWritten) {
  // Creating the tween succeeds; the unknown name raises only on the first write.
  Actuate::tween(target, 1, props({{"nothing", 5}}));
  EXPECT_THROW(frame(0.5), rt::ReflectError);
}

TEST_F(TweenTest, ConnectsItsStepToTheEngineUpdateThroughTheInstalledHook) {
  vesk::Emitter emitter;
  // The hook must be installed before the first tween, which connects the step to the update
  // event.
  SimpleActuator::connect_update = [&](const vesk::EmitHandler& h) {
    emitter.on(vesk::Ev::update, h);
  };
  Actuate::tween(target, 1, props({{"x", 100}}));
  Actuate::tween(target, 1, props({{"y", 100}}), false);
  EXPECT_TRUE(SimpleActuator::addedEvent);
  ASSERT_NE(emitter.handlers_of(vesk::Ev::update), nullptr);
  // Two tweens register a single handler, guarded by addedEvent.
  EXPECT_EQ(emitter.handlers_of(vesk::Ev::update)->size(), 1u);
  now = 2;
  // At clock 2 the 1 s tween is past its end, so one update event writes 100.
  emitter.emit(vesk::Ev::update, 0.016);
  EXPECT_EQ(thing->x, 100);
}

TEST_F(TweenTest, SettingsChainByName) {
  int completed = 0;
  rt::Value a(std::dynamic_pointer_cast<vesk::tween::actuators::GenericActuator>(
      Actuate::tween(target, 1, props({{"x", 100}}))));
  // Settings can be called by name on the actuator as a reflected object, and ease returns the
  // same actuator, so chains keep working.
  rt::Value same = rt::call(*a.as_object(), "ease", {rt::Value(easing::Linear::get_easeNone())});
  EXPECT_EQ(same, a);
  rt::call(*a.as_object(), "delay", {0.5});
  rt::call(*a.as_object(), "onComplete", {counter(completed)});
  frame(1);
  // Linear with a 0.5 delay: at clock 1 it is half done; it completes at 1.5.
  EXPECT_EQ(thing->x, 50);
  frame(1.5);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, ColoursTweenThemselvesThroughTheInstalledHook) {
  // Once installed, Color::tween returns a handle; after uninstalling it returns null.
  vesk::tween::TweenHooks::install();
  auto colour = calvane::Color::create(1, 1, 1, 1);
  rt::Value handle = colour->tween(2, rt::Value(rt::Record::make({{"a", 0}})));
  ASSERT_TRUE(handle.is_object());
  frame(1);
  EXPECT_DOUBLE_EQ(colour->a, 0.25);  // default ease-out at half way
  frame(2);
  EXPECT_EQ(colour->a, 0);
  // Only the listed channel a changes; r keeps its 1.
  EXPECT_EQ(colour->r, 1);
  vesk::tween::TweenHooks::uninstall();
  EXPECT_TRUE(colour->tween(1, rt::Value(rt::Record::make({{"a", 1}}))).is_null());
}
