#pragma once
// Calls the target function every step with a list of arguments tweened from properties'
// `start` list to its `end` list; arguments that are not numbers pass through unchanged.
#include "engine/tween/actuators/SimpleActuator.h"

namespace vesk::tween::actuators {

class MethodActuator : public SimpleActuator {
 public:
  MethodActuator(rt::Value target, double duration, rt::Value properties);
  static GenericActuatorPtr make(const rt::Value& target, double duration,
                                 const rt::Value& properties);

  rt::Args currentParameters;
  rt::RecordPtr tweenProperties;

  void apply() override;
  void complete(bool notify = true) override;
  void initialize() override;
  void update(double time) override;
  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& static_type_info();

 private:
  rt::Array start_list() const;
  void call_target();
};

}  // namespace vesk::tween::actuators
