/*
 * Checks that the utils and tween register_types calls make classes and their statics reachable by
 * dotted name through the ClassRegistry singleton, and that reflected calls give the expected
 * results. call_static looks up the class first, then the static, and throws ReflectError naming
 * whichever one is missing. The registry is reset at the end, so later tests start without these
 * registrations.
 */
#include <gtest/gtest.h>

#include "engine/tween/RegisterTypes.h"
#include "engine/tween/TweenTimer.h"
#include "engine/tween/actuators/SimpleActuator.h"
#include "engine/utils/RegisterTypes.h"
#include "runtime/Reflect.h"

namespace {
rt::Value call_static(const char* cls, const char* fn, const rt::Args& args) {
  const rt::TypeInfo* info = rt::ClassRegistry::instance().find(cls);
  if (!info) throw rt::ReflectError(std::string("missing ") + cls);
  const rt::StaticInfo* s = info->find_static(fn);
  if (!s) throw rt::ReflectError(std::string("missing ") + fn);
  return s->call(args);
}
}  // namespace

TEST(UtilsRegisterTypes, ClassesAndStaticsAreReachableByDottedName) {
  vesk::utils::register_types();
  vesk::tween::register_types();
  // The three bytes hold two code points, so uLength gives 2.
  EXPECT_EQ(call_static("vesk.utils.unifill.Unifill", "uLength", {"a\xC3\xA9"}).as_int(), 2);
  EXPECT_EQ(
      call_static("vesk.utils.unifill.InternalEncoding", "get_internalEncoding", {}).as_string(),
      "UTF-8");
  EXPECT_EQ(call_static("vesk.utils.unifill.Unicode", "maxCodePoint", {}).as_int(), 0x10FFFF);
  // 370 wraps into 0..360 as 10.
  EXPECT_EQ(call_static("vesk.utils.Maths", "wrap_angle", {370, 0, 360}).as_number(), 10);
  EXPECT_EQ(call_static("vesk.utils.unifill.CodePoint", "toString", {0x41}).as_string(), "A");
  auto random = rt::ClassRegistry::instance().create("vesk.utils.Random", {1});
  // The first output of a generator seeded with 1 must match exactly.
  EXPECT_EQ(rt::call(*random, "get").as_number(), 16807.0 / 2147483647.0 + 2.33e-10);
  auto timer = rt::ClassRegistry::instance().create("vesk.tween.TweenTimer", {0.5});
  EXPECT_EQ(rt::get(*timer, "progress").as_number(), 0.5);
  EXPECT_NE(rt::ClassRegistry::instance().find("vesk.tween.actuators.MethodActuator"), nullptr);
  EXPECT_NE(rt::ClassRegistry::instance().find("vesk.utils.unifill.CodePointIter"), nullptr);

  auto record = rt::Record::make({{"v", 0}});
  // A tween with duration 0 applies the target value 3 at once and still returns the actuator
  // object.
  rt::Value actuator = call_static("vesk.tween.Actuate", "tween",
                                   {rt::Value(record), 0, rt::Value(rt::Record::make({{"v", 3}}))});
  EXPECT_EQ(record->get("v").as_int(), 3);
  EXPECT_TRUE(actuator.is_object());
  EXPECT_EQ(rt::get(actuator, "duration").as_number(), 0);
  rt::ClassRegistry::instance().reset();
}
