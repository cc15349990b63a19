/*
 * Tweens a private record whose keys param0, param1 and so on each hold one argument, then calls
 * the target function with that record's values in order. initialize fills the record from the
 * `start` list and gives each numeric entry a PropertyDetails aimed at the record, so the
 * inherited write_values moves those keys. update and complete copy the keys back into
 * currentParameters and make the call. apply skips the record and calls the target once with the
 * raw `end` list.
 */
#include "engine/tween/actuators/MethodActuator.h"

#include "engine/tween/TweenAccess.h"
#include "runtime/Reflect.h"

namespace vesk::tween::actuators {

namespace {
// Key under which argument i lives in tweenProperties; index 2 gives "param2".
std::string param_name(size_t i) {
  return "param" + std::to_string(i);
}
// Any value that is not an array reads as an empty list, so a missing or malformed `start` or
// `end` means zero arguments.
rt::Array list_of(const rt::Value& v) {
  return v.is_array() ? *v.as_array() : rt::Array{};
}
}  // namespace

MethodActuator::MethodActuator(rt::Value target, double duration, rt::Value properties)
    : SimpleActuator(std::move(target), duration, std::move(properties)),
      tweenProperties(rt::Record::make()) {
  // Both defaults are written into the properties record itself. A missing `end` reuses `start`,
  // so every numeric argument gets a change of 0 and is passed unchanged each step.
  if (this->properties.is_record()) {
    rt::Record& record = *this->properties.as_record();
    if (!record.has("start")) record.set("start", rt::Value::array());
    if (!record.has("end")) record.set("end", record.get("start"));
  }
  // One slot per start entry, so the argument count is fixed before the first step.
  currentParameters.assign(start_list().size(), rt::Value());
}

GenericActuatorPtr MethodActuator::make(const rt::Value& target, double duration,
                                        const rt::Value& properties) {
  return std::make_shared<MethodActuator>(target, duration, properties);
}

// Read fresh on each call rather than cached, so its length always reflects the current `start`
// field.
rt::Array MethodActuator::start_list() const {
  return list_of(access::get_field(properties, "start"));
}

// Rebuilds the argument list from the record in index order. An argument whose start was not a
// number keeps the value stored by initialize, so it reaches the target unchanged.
void MethodActuator::call_target() {
  const size_t n = start_list().size();
  currentParameters.resize(n);
  for (size_t i = 0; i < n; ++i) currentParameters[i] = tweenProperties->get(param_name(i));
  if (target.is_function()) target.call(currentParameters);
}

// Calls the target with the `end` list directly, not with the record, so arguments that are not
// numbers come from `end` here.
void MethodActuator::apply() {
  if (target.is_function()) target.call(list_of(access::get_field(properties, "end")));
}

// The call comes before the base completion, so the target sees the final values before any
// completion handler runs.
void MethodActuator::complete(bool notify) {
  call_target();
  SimpleActuator::complete(notify);
}

void MethodActuator::initialize() {
  const rt::Array start = start_list();
  const rt::Array end = list_of(access::get_field(properties, "end"));
  // Example: start [0, 5] and end [10] give param0 from 0 with change 10, and param1 from 5 with
  // change 0.
  for (size_t i = 0; i < start.size(); ++i) {
    const std::string name = param_name(i);
    tweenProperties->set(name, start[i]);
    if (!start[i].is_number()) continue;
    // A missing end value keeps the argument where it starts.
    const double to = i < end.size() ? access::to_number(end[i]) : start[i].as_number();
    propertyDetails.push_back(std::make_shared<PropertyDetails>(
        rt::Value(tweenProperties), name, start[i].as_number(), to - start[i].as_number()));
  }
  // The tweened count can be smaller than the argument count, because only numeric starts get a
  // detail.
  detailsLength = static_cast<int>(propertyDetails.size());
  initialized = true;
}

// On the last step the base update clears active and completes, so this call is skipped and the
// final call comes from complete instead. The target is therefore called exactly once with the end
// values.
void MethodActuator::update(double time) {
  SimpleActuator::update(time);
  if (active && initialized) call_target();
}

const rt::TypeInfo& MethodActuator::type_info() const {
  return static_type_info();
}

const rt::TypeInfo& MethodActuator::static_type_info() {
  // Exposes tweenProperties as a field and lists both members for reflection.
  static const rt::TypeInfo info =
      rt::TypeBuilder<MethodActuator>("vesk.tween.actuators.MethodActuator",
                                      &SimpleActuator::static_type_info())
          .field("tweenProperties", &MethodActuator::tweenProperties)
          .listed({"currentParameters", "tweenProperties"})
          .build();
  return info;
}

}  // namespace vesk::tween::actuators
