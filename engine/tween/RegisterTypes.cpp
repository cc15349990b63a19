/*
 * Publishes the tween layer to the runtime by name: a static-function table for the facade, tables
 * for the Linear and Quad easing accessors, and the type tables of actuators, easings, timer and
 * paths. The by-name wrappers read positional arguments, fill in the same defaults as the C++
 * signatures, and turn returned actuators into runtime values.
 */
#include "engine/tween/RegisterTypes.h"

#include "engine/tween/Actuate.h"
#include "engine/tween/MotionPath.h"
#include "engine/tween/TweenTimer.h"
#include "engine/tween/actuators/MethodActuator.h"
#include "engine/tween/actuators/MotionPathActuator.h"
#include "engine/tween/actuators/SimpleActuator.h"
#include "engine/tween/easing/Easing.h"
#include "runtime/Reflect.h"

namespace vesk::tween {

namespace {
using actuators::GenericActuator;

// An actuator handed back by name is the object itself.
rt::Value value_of(const IGenericActuatorPtr& a) {
  // Null when the facade returned no actuator, as for a null target.
  return rt::Value(std::dynamic_pointer_cast<GenericActuator>(a));
}
bool flag(const rt::Args& a, size_t i, bool absent) {
  // A missing or null argument yields the given default, so by-name callers get the same defaults
  // as the C++ overloads.
  return i < a.size() && !a[i].is_null() ? a[i].to_flag() : absent;
}
rt::Value easing_value(const easing::IEasingPtr& e) {
  return rt::Value(e);
}

const rt::TypeInfo& actuate_info() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<rt::Object>("vesk.tween.Actuate")
          .static_fn("tween",
                     [](const rt::Args& a) {
                       // No kind argument is read, so by-name tweens always use the default
                       // actuator kind; overwrite defaults to true.
                       return value_of(Actuate::tween(rt::arg(a, 0), rt::arg(a, 1).to_number(),
                                                      rt::arg(a, 2), flag(a, 3, true)));
                     })
          .static_fn("apply",
                     [](const rt::Args& a) {
                       return value_of(Actuate::apply(rt::arg(a, 0), rt::arg(a, 1)));
                     })
          .static_fn("stop",
                     [](const rt::Args& a) {
                       // complete defaults to false and notify to true, matching the defaults of
                       // Actuate::stop.
                       Actuate::stop(rt::arg(a, 0), rt::arg(a, 1), flag(a, 2, false),
                                     flag(a, 3, true));
                     })
          .static_fn("pause", [](const rt::Args& a) { Actuate::pause(rt::arg(a, 0)); })
          .static_fn("resume", [](const rt::Args& a) { Actuate::resume(rt::arg(a, 0)); })
          .static_fn("pauseAll", [](const rt::Args&) { Actuate::pauseAll(); })
          .static_fn("resumeAll", [](const rt::Args&) { Actuate::resumeAll(); })
          .static_fn("reset", [](const rt::Args&) { Actuate::reset(); })
          .static_fn(
              "timer",
              [](const rt::Args& a) { return value_of(Actuate::timer(rt::arg(a, 0).to_number())); })
          .static_fn("motionPath",
                     [](const rt::Args& a) {
                       return value_of(Actuate::motionPath(rt::arg(a, 0), rt::arg(a, 1).to_number(),
                                                           rt::arg(a, 2), flag(a, 3, true)));
                     })
          .static_fn(
              "update",
              [](const rt::Args& a) {
                // Arguments 2 and 3 are the start and end values handed to the target function;
                // overwrite sits in slot 4.
                return value_of(Actuate::update(rt::arg(a, 0), rt::arg(a, 1).to_number(),
                                                rt::arg(a, 2), rt::arg(a, 3), flag(a, 4, true)));
              })
          .build();
  return info;
}

const rt::TypeInfo& linear_info() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<rt::Object>("vesk.tween.easing.Linear")
          .static_fn("easeNone",
                     [](const rt::Args&) { return easing_value(easing::Linear::get_easeNone()); })
          .build();
  return info;
}

const rt::TypeInfo& quad_info() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<rt::Object>("vesk.tween.easing.Quad")
          .static_fn("easeIn",
                     [](const rt::Args&) { return easing_value(easing::Quad::get_easeIn()); })
          .static_fn("easeOut",
                     [](const rt::Args&) { return easing_value(easing::Quad::get_easeOut()); })
          .static_fn("easeInOut",
                     [](const rt::Args&) { return easing_value(easing::Quad::get_easeInOut()); })
          .build();
  return info;
}
}  // namespace

// Type tables are reached through the virtual type_info, so throwaway instances are built just to
// ask for them.
void register_types() {
  rt::ClassRegistry& registry = rt::ClassRegistry::instance();
  registry.add(actuate_info());
  registry.add(linear_info());
  registry.add(quad_info());
  registry.add(GenericActuator::static_type_info());
  registry.add(actuators::SimpleActuator::static_type_info());
  // One empty component path serves as its own sample and as both axes of the sample RotationPath,
  // whose constructor calls calculate(0) and so needs real, non-null paths; on an empty path that
  // call yields 0.
  auto path = std::make_shared<ComponentPath>();
  registry.add(actuators::MotionPathActuator::static_type_info());
  registry.add(actuators::MethodActuator::static_type_info());
  registry.add(TweenTimer(0).type_info());
  registry.add(easing::LinearEaseNone().type_info());
  registry.add(easing::QuadEaseIn().type_info());
  registry.add(easing::QuadEaseOut().type_info());
  registry.add(easing::QuadEaseInOut().type_info());
  registry.add(BezierPath(0, 0, 1).type_info());
  registry.add(LinearPath(0, 1).type_info());
  registry.add(path->type_info());
  registry.add(RotationPath(path, path).type_info());
  registry.add(MotionPath().type_info());
}

}  // namespace vesk::tween
