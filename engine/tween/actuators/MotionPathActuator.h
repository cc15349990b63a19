#pragma once
// Moves properties along component paths (x, y and optionally rotation of a motion path).
#include "engine/tween/actuators/SimpleActuator.h"

namespace vesk::tween::actuators {

class MotionPathActuator : public SimpleActuator {
 public:
  using SimpleActuator::SimpleActuator;
  static GenericActuatorPtr make(const rt::Value& target, double duration,
                                 const rt::Value& properties);

  void apply() override;
  void initialize() override;
  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& static_type_info();

 protected:
  void write_values(double p) override;
};

}  // namespace vesk::tween::actuators
