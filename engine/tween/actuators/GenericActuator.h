#pragma once
// Settings and callbacks of a tween, without timing. The default actuator adds the timing.
#include <functional>
#include <memory>

#include "engine/tween/actuators/IGenericActuator.h"
#include "runtime/Object.h"

namespace vesk::tween::actuators {

class GenericActuator;
using GenericActuatorPtr = std::shared_ptr<GenericActuator>;
// An actuator kind: makes an actuator from (target, duration, properties).
using ActuatorKind = std::function<GenericActuatorPtr(const rt::Value&, double, const rt::Value&)>;

// A by-name operation that calls a member function without arguments and returns null.
template <typename C, auto Method>
std::function<rt::Value(C&, const rt::Args&)> no_arg_op() {
  return [](C& c, const rt::Args&) {
    (c.*Method)();
    return rt::Value();
  };
}

class GenericActuator : public rt::Object, public IGenericActuator {
 public:
  GenericActuator(rt::Value target, double duration, rt::Value properties);

  double duration;
  rt::Value properties;
  rt::Value target;
  bool _autoVisible = true;
  double _delay = 0;
  easing::IEasingPtr _ease;
  rt::Value _onComplete;
  rt::Args _onCompleteParams;
  rt::Value _onRepeat;
  rt::Args _onRepeatParams;
  rt::Value _onUpdate;
  rt::Args _onUpdateParams;
  bool _reflect = false;
  int _repeat = 0;
  bool _reverse = false;
  bool _smartRotation = false;
  bool _snapping = false;
  bool special = false;
  bool timescaled = false;

  // Writes every end value on the target at once.
  virtual void apply();
  IGenericActuatorPtr autoVisible(bool value = true) override;
  virtual rt::Value callMethod(const rt::Value& handler, const rt::Args& parameters = {});
  virtual void change();
  // Runs the update and completion handlers when notify is set, then leaves the library.
  virtual void complete(bool notify = true);
  IGenericActuatorPtr delay(double seconds) override;
  IGenericActuatorPtr ease(easing::IEasingPtr easing) override;
  virtual void move() {}
  IGenericActuatorPtr timescale(bool value = true) override;
  IGenericActuatorPtr onComplete(rt::Value handler, rt::Args parameters = {}) override;
  IGenericActuatorPtr onRepeat(rt::Value handler, rt::Args parameters = {}) override;
  IGenericActuatorPtr onUpdate(rt::Value handler, rt::Args parameters = {}) override;
  virtual void pause() {}
  IGenericActuatorPtr reflect(bool value = true) override;
  IGenericActuatorPtr repeat(int times = -1) override;
  virtual void resume() {}
  IGenericActuatorPtr reverse(bool value = true) override;
  IGenericActuatorPtr smartRotation(bool value = true) override;
  IGenericActuatorPtr snapping(bool value = true) override;
  virtual void stop(const rt::Value& properties, bool complete, bool notify) {}

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& static_type_info();

 protected:
  IGenericActuatorPtr self();
  IGenericActuatorPtr set_special(bool& setting, bool value);
};

}  // namespace vesk::tween::actuators
