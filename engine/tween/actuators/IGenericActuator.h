#pragma once
// What a caller holds of a running tween: each setting stores its value and returns the same
// actuator, so settings chain.
#include <memory>

#include "engine/tween/easing/IEasing.h"
#include "runtime/Value.h"

namespace vesk::tween::actuators {

class IGenericActuator;
using IGenericActuatorPtr = std::shared_ptr<IGenericActuator>;

class IGenericActuator {
 public:
  virtual ~IGenericActuator() = default;
  virtual IGenericActuatorPtr autoVisible(bool value = true) = 0;
  virtual IGenericActuatorPtr delay(double seconds) = 0;
  virtual IGenericActuatorPtr ease(easing::IEasingPtr easing) = 0;
  virtual IGenericActuatorPtr onComplete(rt::Value handler, rt::Args parameters = {}) = 0;
  virtual IGenericActuatorPtr onRepeat(rt::Value handler, rt::Args parameters = {}) = 0;
  virtual IGenericActuatorPtr onUpdate(rt::Value handler, rt::Args parameters = {}) = 0;
  virtual IGenericActuatorPtr reflect(bool value = true) = 0;
  virtual IGenericActuatorPtr repeat(int times = -1) = 0;
  virtual IGenericActuatorPtr reverse(bool value = true) = 0;
  virtual IGenericActuatorPtr timescale(bool value = true) = 0;
  virtual IGenericActuatorPtr smartRotation(bool value = true) = 0;
  virtual IGenericActuatorPtr snapping(bool value = true) = 0;
};

}  // namespace vesk::tween::actuators
