#pragma once
// The default actuator: keeps the running list and steps it once per engine update.
#include <functional>
#include <vector>

#include "engine/core/Emitter.h"
#include "engine/tween/actuators/GenericActuator.h"
#include "engine/tween/actuators/PropertyDetails.h"

namespace vesk::tween::actuators {

class SimpleActuator;
using SimpleActuatorPtr = std::shared_ptr<SimpleActuator>;

class SimpleActuator : public GenericActuator {
 public:
  SimpleActuator(rt::Value target, double duration, rt::Value properties);
  static GenericActuatorPtr make(const rt::Value& target, double duration,
                                 const rt::Value& properties);

  double timeOffset = 0;
  bool active = true;
  bool cacheVisible = false;
  int detailsLength = 0;
  bool initialized = false;
  bool paused = false;
  double pauseTime = 0;
  std::vector<PropertyDetailsPtr> propertyDetails;
  bool sendChange = false;
  bool setVisible = false;
  double startTime = 0;
  bool toggleVisible = false;
  bool has_timescaled_starttime = false;

  // Running actuators in start order; inactive ones leave at the next pass.
  static inline std::vector<SimpleActuatorPtr> actuators;
  static inline int actuatorsLength = 0;
  static inline bool addedEvent = false;
  // The scaled clock: the sum of every update's frame step.
  static inline double update_timer = 0;
  // The real clock as read at the start of the latest pass.
  static inline double current_time = 0;

  // Connects a handler to the engine's update event. The engine core installs it when it
  // starts; the first actuator made afterwards connects on_internal_update through it.
  static inline std::function<void(const vesk::EmitHandler&)> connect_update;

  // One pass over the running actuators; step is the update event's frame step in seconds.
  static void on_internal_update(const rt::Value& step);
  // The real clock: seconds since start, unaffected by the engine's time scale.
  static double real_clock();
  // Empties the running list, restarts both clocks and forgets the update hook (for tests).
  static void reset_statics();

  IGenericActuatorPtr autoVisible(bool value = true) override;
  IGenericActuatorPtr delay(double seconds) override;
  void move() override;
  IGenericActuatorPtr onUpdate(rt::Value handler, rt::Args parameters = {}) override;
  void pause() override;
  void resume() override;
  void stop(const rt::Value& properties, bool complete, bool notify) override;
  virtual rt::Value getField(const rt::Value& object, const std::string& name);
  virtual void initialize();
  virtual void setField(const rt::Value& object, const std::string& name, const rt::Value& value);
  virtual void setProperty(const PropertyDetails& details, const rt::Value& value);
  virtual void update(double time);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& static_type_info();

 protected:
  // Writes the values of eased progress for linear progress p.
  virtual void write_values(double p);
  double clock() const { return timescaled ? update_timer : current_time; }
  static void ensure_connected();
};

}  // namespace vesk::tween::actuators
