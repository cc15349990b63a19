/*
 * Follows MotionPath segments and method tweens. A path is built from line and bezier segments,
 * and its x, y and rotation components act as easings that Actuate::motionPath reads as end
 * values. Progress is shared between segments in proportion to their strengths. Actuate::update
 * and MethodActuator call a function with tweened numbers, passing text arguments through
 * unchanged.
 */
#include <gtest/gtest.h>

#include "engine/tween/Actuate.h"
#include "engine/tween/MotionPath.h"
#include "engine/tween/actuators/MethodActuator.h"
#include "engine/tween/easing/Easing.h"
#include "tests/engine/TweenFixture.h"

using vesk::tween::Actuate;
using vesk::tween::MotionPath;
namespace easing = vesk::tween::easing;

TEST_F(TweenTest, MotionPathLineSegmentsShareTheProgressByStrength) {
  MotionPath path;
  path.line(100, 0).line(100, 100);
  Actuate::motionPath(target, 1, props({{"x", path.get_x()}, {"y", path.get_y()}}))
      ->ease(easing::Linear::get_easeNone());
  const std::vector<std::tuple<double, double, double>> timeline = {
      {0.25, 50, 0}, {0.5, 100, 0}, {0.75, 100, 50}, {1.0, 100, 100}};
  for (auto [t, x, y] : timeline) {
    frame(t);
    EXPECT_DOUBLE_EQ(thing->x, x) << t;
    EXPECT_DOUBLE_EQ(thing->y, y) << t;
  }
}

TEST(TweenMotionPath, SegmentsAndComponentPaths) {
  MotionPath curve;
  curve.bezier(100, 0, 50, 100);
  // The values fit a quadratic curve from the origin with (100, 0) as end and (50, 100) as
  // control: 0.25 * 100 + 0.5 * 50 = 50 for x, and 0.5 * 100 = 50 for y.
  EXPECT_DOUBLE_EQ(curve.get_x()->calculate(0.5), 50);
  EXPECT_DOUBLE_EQ(curve.get_y()->calculate(0.5), 50);

  MotionPath weighted;
  weighted.line(10, 0, 1).line(20, 0, 3);
  // Strengths 1 and 3 give the first segment progress 0 to 0.25, so 0.125 is halfway to 10, giving
  // 5.
  EXPECT_DOUBLE_EQ(weighted.get_x()->calculate(0.25), 10);
  EXPECT_DOUBLE_EQ(weighted.get_x()->calculate(0.125), 5);
  EXPECT_DOUBLE_EQ(weighted.get_x()->calculate(1), 20);
  // Progress past the last segment, and any progress on an empty path, gives 0.
  EXPECT_EQ(weighted.get_x()->calculate(1.5), 0);  // beyond the last segment
  EXPECT_EQ(weighted.get_x()->get_end(), 20);
  EXPECT_EQ(MotionPath().get_x()->calculate(0.5), 0);

  MotionPath right;
  right.line(100, 0);
  auto rotation = right.get_rotation();
  // get_rotation returns the same object on each call.
  EXPECT_EQ(rotation, right.get_rotation());
  EXPECT_DOUBLE_EQ(rotation->start, 180);
  rotation->offset = 90;
  // offset is added to the end: 180 + 90 = 270.
  EXPECT_DOUBLE_EQ(rotation->get_end(), 270);
}

TEST_F(TweenTest, MotionPathApplyWritesTheEndsAndRefusesNonPaths) {
  MotionPath path;
  path.line(30, 40);
  // Zero duration writes the path ends at once.
  Actuate::motionPath(target, 0, props({{"x", path.get_x()}, {"y", path.get_y()}}));
  EXPECT_EQ(thing->x, 30);
  EXPECT_EQ(thing->y, 40);
  Actuate::motionPath(target, 1, props({{"x", 5}}));
  // A plain number where a path is expected raises only on the first step.
  EXPECT_THROW(frame(0.5), rt::TypeError);
}

TEST_F(TweenTest, MethodTweenCallsWithTweenedNumbersAndUnchangedTexts) {
  std::vector<rt::Args> calls;
  rt::Value fn(rt::Function([&](const rt::Args& a) {
    calls.push_back(a);
    return rt::Value();
  }));
  Actuate::update(fn, 1, rt::Value::array({0, "s"}), rt::Value::array({10, "u"}))
      ->ease(easing::Linear::get_easeNone());
  frame(0.5);
  frame(1);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0][0].as_number(), 5);
  EXPECT_EQ(calls[0][1].as_string(), "s");
  EXPECT_EQ(calls[1][0].as_number(), 10);
  // The text keeps its start value "s", even on the final call.
  EXPECT_EQ(calls[1][1].as_string(), "s");
}

TEST_F(TweenTest, MethodActuatorWithoutEndRepeatsTheStartValues) {
  std::vector<double> seen;
  rt::Value fn(rt::Function([&](const rt::Args& a) {
    seen.push_back(a.at(0).as_number());
    return rt::Value();
  }));
  auto record = rt::Record::make({{"start", rt::Value::array({3})}});
  // The record has no "end", so end is set from start, which changes the caller's record; every
  // call then gets 3.
  auto actuator = vesk::tween::actuators::MethodActuator::make(fn, 1, rt::Value(record));
  actuator->move();
  frame(0.5);
  frame(1);
  EXPECT_EQ(seen, (std::vector<double>{3, 3}));
  EXPECT_EQ(record->get("end"), record->get("start"));
  // Zero duration calls the function once at once with the end values.
  Actuate::update(fn, 0, rt::Value::array({1}), rt::Value::array({7}));
  EXPECT_EQ(seen.back(), 7);
}
