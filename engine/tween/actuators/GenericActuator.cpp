/*
 * Holds a tween's target, end values and chainable settings, and runs its update and completion
 * handlers; at this level the timing methods move, pause, resume and stop do nothing. Every setter
 * stores its value and returns the same actuator through shared_from_this, so an actuator must be
 * owned by a shared_ptr. Completion runs the handlers and then removes the actuator from its
 * target's library through Actuate::unload. The by-name table exposes the fields and wraps each
 * setter, so runtime callers get the actuator object back for chaining.
 */
#include "engine/tween/actuators/GenericActuator.h"

#include "engine/tween/Actuate.h"
#include "engine/tween/TweenAccess.h"
#include "runtime/Reflect.h"

namespace vesk::tween::actuators {

GenericActuator::GenericActuator(rt::Value target, double duration, rt::Value properties)
    : duration(duration),
      properties(std::move(properties)),
      target(std::move(target)),
      _ease(Actuate::defaultEase()) {}

IGenericActuatorPtr GenericActuator::set_special(bool& setting, bool value) {
  setting = value;
  // special records that one of reflect, reverse, smartRotation or snapping was set, even when the
  // value given was false.
  special = true;
  return self();
}

IGenericActuatorPtr GenericActuator::self() {
  // shared_from_this throws std::bad_weak_ptr when no shared_ptr owns this actuator.
  return std::static_pointer_cast<GenericActuator>(shared_from_this());
}

void GenericActuator::apply() {
  // Each field of the properties value is copied onto the target with write, so a record field on
  // the target is set directly and anything else is set through its property.
  for (const std::string& name : access::field_names(properties))
    access::write(target, name, access::get_field(properties, name));
}

IGenericActuatorPtr GenericActuator::autoVisible(bool value) {
  _autoVisible = value;
  return self();
}

rt::Value GenericActuator::callMethod(const rt::Value& handler, const rt::Args& parameters) {
  return handler.call(parameters);
}

void GenericActuator::change() {
  if (!_onUpdate.is_null()) callMethod(_onUpdate, _onUpdateParams);
}

void GenericActuator::complete(bool notify) {
  // Handlers may drop the last other reference to this actuator.
  auto keep = shared_from_this();
  if (notify) {
    // With notify, the update handler runs once more just before the completion handler.
    change();
    if (!_onComplete.is_null()) callMethod(_onComplete, _onCompleteParams);
  }
  // Unloading happens even when notify is false, so a silent completion still leaves the library.
  Actuate::unload(*this);
}

IGenericActuatorPtr GenericActuator::delay(double seconds) {
  _delay = seconds;
  return self();
}

IGenericActuatorPtr GenericActuator::ease(easing::IEasingPtr easing) {
  _ease = std::move(easing);
  return self();
}

IGenericActuatorPtr GenericActuator::timescale(bool value) {
  timescaled = value;
  return self();
}

IGenericActuatorPtr GenericActuator::onComplete(rt::Value handler, rt::Args parameters) {
  _onComplete = std::move(handler);
  _onCompleteParams = std::move(parameters);
  // keep holds the actuator alive, because complete below may unload the last other reference to
  // it.
  auto keep = self();
  // When duration is exactly 0, setting the handler completes the actuator at once with notify, so
  // tween(t, 0, props).onComplete(f) runs any update handler, then f, then unloads; a negative
  // duration does not take this path.
  if (duration == 0) complete(true);
  return keep;
}

IGenericActuatorPtr GenericActuator::onRepeat(rt::Value handler, rt::Args parameters) {
  _onRepeat = std::move(handler);
  _onRepeatParams = std::move(parameters);
  return self();
}

IGenericActuatorPtr GenericActuator::onUpdate(rt::Value handler, rt::Args parameters) {
  _onUpdate = std::move(handler);
  _onUpdateParams = std::move(parameters);
  return self();
}

IGenericActuatorPtr GenericActuator::reflect(bool value) {
  return set_special(_reflect, value);
}

IGenericActuatorPtr GenericActuator::repeat(int times) {
  _repeat = times;
  return self();
}

IGenericActuatorPtr GenericActuator::reverse(bool value) {
  return set_special(_reverse, value);
}

IGenericActuatorPtr GenericActuator::smartRotation(bool value) {
  return set_special(_smartRotation, value);
}

IGenericActuatorPtr GenericActuator::snapping(bool value) {
  return set_special(_snapping, value);
}

namespace {
// By name, a setting hands back the actuator object itself.
rt::Value handle(const IGenericActuatorPtr& a) {
  // Null when the setter's result is not a GenericActuator.
  return rt::Value(std::dynamic_pointer_cast<GenericActuator>(a));
}
template <IGenericActuatorPtr (GenericActuator::*Setting)(bool)>
std::function<rt::Value(GenericActuator&, const rt::Args&)> flag_setting() {
  return [](GenericActuator& a, const rt::Args& args) {
    const rt::Value& v = rt::arg(args, 0);
    // A null first argument turns the setting on, matching the true defaults of the C++ setters.
    return handle((a.*Setting)(v.is_null() ? true : v.to_flag()));
  };
}
template <IGenericActuatorPtr (GenericActuator::*Setting)(rt::Value, rt::Args)>
std::function<rt::Value(GenericActuator&, const rt::Args&)> handler_setting() {
  return [](GenericActuator& a, const rt::Args& args) {
    // Handler parameters must come as an array; any other second argument leaves the handler with
    // no parameters.
    const rt::Value& params = rt::arg(args, 1);
    return handle(
        (a.*Setting)(rt::arg(args, 0), params.is_array() ? *params.as_array() : rt::Args{}));
  };
}
}  // namespace

const rt::TypeInfo& GenericActuator::type_info() const {
  return static_type_info();
}

const rt::TypeInfo& GenericActuator::static_type_info() {
  // Built once, on the first call, and shared by type_info and register_types.
  static const rt::TypeInfo info =
      rt::TypeBuilder<GenericActuator>("vesk.tween.actuators.GenericActuator")
          .field("duration", &GenericActuator::duration)
          .field("properties", &GenericActuator::properties)
          .field("target", &GenericActuator::target)
          .field("_autoVisible", &GenericActuator::_autoVisible)
          .field("_delay", &GenericActuator::_delay)
          .field("_reflect", &GenericActuator::_reflect)
          .field("_repeat", &GenericActuator::_repeat)
          .field("_reverse", &GenericActuator::_reverse)
          .field("_smartRotation", &GenericActuator::_smartRotation)
          .field("_snapping", &GenericActuator::_snapping)
          .field("special", &GenericActuator::special)
          .field("timescaled", &GenericActuator::timescaled)
          .listed({"duration", "properties", "target", "_autoVisible", "_delay", "_ease",
                   "_onComplete", "_onCompleteParams", "_onRepeat", "_onRepeatParams", "_onUpdate",
                   "_onUpdateParams", "_reflect", "_repeat", "_reverse", "_smartRotation",
                   "_snapping", "special", "timescaled"})
          .method("apply", no_arg_op<GenericActuator, &GenericActuator::apply>())
          .method("change", no_arg_op<GenericActuator, &GenericActuator::change>())
          .method("complete",
                  [](GenericActuator& a, const rt::Args& args) {
                    // With no argument, complete notifies; otherwise the first argument's flag
                    // decides.
                    a.complete(args.empty() || args[0].to_flag());
                  })
          .method("move", no_arg_op<GenericActuator, &GenericActuator::move>())
          .method("pause", no_arg_op<GenericActuator, &GenericActuator::pause>())
          .method("resume", no_arg_op<GenericActuator, &GenericActuator::resume>())
          .method("stop",
                  [](GenericActuator& a, const rt::Args& args) {
                    // Arguments are properties, complete and notify in that order, and each flag
                    // is read with to_flag.
                    a.stop(rt::arg(args, 0), rt::arg(args, 1).to_flag(),
                           rt::arg(args, 2).to_flag());
                  })
          .method("callMethod",
                  [](GenericActuator& a, const rt::Args& args) {
                    const rt::Value& params = rt::arg(args, 1);
                    return a.callMethod(rt::arg(args, 0),
                                        params.is_array() ? *params.as_array() : rt::Args{});
                  })
          .method("autoVisible", flag_setting<&GenericActuator::autoVisible>())
          .method("reflect", flag_setting<&GenericActuator::reflect>())
          .method("reverse", flag_setting<&GenericActuator::reverse>())
          .method("timescale", flag_setting<&GenericActuator::timescale>())
          .method("smartRotation", flag_setting<&GenericActuator::smartRotation>())
          .method("snapping", flag_setting<&GenericActuator::snapping>())
          .method("delay",
                  [](GenericActuator& a, const rt::Args& args) {
                    return handle(a.delay(rt::arg(args, 0).to_number()));
                  })
          .method("repeat",
                  [](GenericActuator& a, const rt::Args& args) {
                    const rt::Value& times = rt::arg(args, 0);
                    // A null count is passed as -1, the same as the C++ default.
                    return handle(a.repeat(times.is_null() ? -1 : rt::Convert<int>::from(times)));
                  })
          .method("ease",
                  [](GenericActuator& a, const rt::Args& args) {
                    return handle(a.ease(rt::arg(args, 0).object_as<easing::IEasing>()));
                  })
          .method("onComplete", handler_setting<&GenericActuator::onComplete>())
          .method("onRepeat", handler_setting<&GenericActuator::onRepeat>())
          .method("onUpdate", handler_setting<&GenericActuator::onUpdate>())
          .build();
  return info;
}

}  // namespace vesk::tween::actuators
