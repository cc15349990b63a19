/*
 * Tweens each named property along an IComponentPath taken from the properties record, instead of
 * moving it from start by change. initialize reads each property's current value from the target
 * into its path's start and records a PropertyPathDetails. write_values then asks each path for
 * the value at the eased progress and writes it to the target as a field or a property. apply
 * writes each path's end value directly.
 */
#include "engine/tween/actuators/MotionPathActuator.h"

#include <cmath>

#include "engine/tween/TweenAccess.h"
#include "engine/tween/actuators/PropertyPathDetails.h"
#include "runtime/Number.h"
#include "runtime/Reflect.h"

namespace vesk::tween::actuators {

namespace {
// Every entry in properties must be a component path; any other value throws TypeError, both in
// initialize and in apply.
IComponentPathPtr path_of(const rt::Value& properties, const std::string& name) {
  IComponentPathPtr path = access::get_field(properties, name).object_as<IComponentPath>();
  if (!path) throw rt::TypeError("motion path property '" + name + "' is not a component path");
  return path;
}
}  // namespace

GenericActuatorPtr MotionPathActuator::make(const rt::Value& target, double duration,
                                            const rt::Value& properties) {
  return std::make_shared<MotionPathActuator>(target, duration, properties);
}

void MotionPathActuator::apply() {
  // Writes each path's end value through a generic write, without the field or property choice
  // made in initialize.
  for (const std::string& name : access::field_names(properties))
    access::write(target, name, path_of(properties, name)->get_end());
}

void MotionPathActuator::initialize() {
  for (const std::string& name : access::field_names(properties)) {
    IComponentPathPtr path = path_of(properties, name);
    // The choice is made once per property and stored in the details, so every later write uses
    // the same route.
    const bool isField = access::has_field(target, name);
    // The path starts from wherever the target is now, so a path tween continues from the current
    // value rather than jumping.
    path->start = access::to_number(isField ? access::get_field(target, name)
                                            : access::get_property(target, name));
    propertyDetails.push_back(std::make_shared<PropertyPathDetails>(target, name, path, isField));
  }
  detailsLength = static_cast<int>(propertyDetails.size());
  initialized = true;
}

void MotionPathActuator::write_values(double p) {
  // Reversal only applies on the special branch. Smart rotation is not applied to paths.
  const double e = _ease->calculate(special && _reverse ? 1 - p : p);
  for (int k = 0; k < detailsLength; ++k) {
    const auto& d =
        static_cast<const PropertyPathDetails&>(*propertyDetails[static_cast<size_t>(k)]);
    const double v = d.path->calculate(e);
    // Snapping rounds to a 32-bit integer. For example, 3.6 is written as 4.
    const rt::Value value = _snapping ? rt::Value(rt::round_to_int32(v)) : rt::Value(v);
    // A null target is skipped, but only after its value has been computed.
    if (d.target.is_null()) continue;
    if (d.isField)
      access::set_field(d.target, d.propertyName, value);
    else
      access::set_property(d.target, d.propertyName, value);
  }
}

const rt::TypeInfo& MotionPathActuator::type_info() const {
  return static_type_info();
}

const rt::TypeInfo& MotionPathActuator::static_type_info() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<MotionPathActuator>("vesk.tween.actuators.MotionPathActuator",
                                          &SimpleActuator::static_type_info())
          .build();
  return info;
}

}  // namespace vesk::tween::actuators
