#pragma once
// The tween facade: makes actuators, keeps each target's library of actuators and implements
// overwrite, stop, pause, resume, reset and unload. Targets are objects or records, compared
// by identity.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/tween/actuators/GenericActuator.h"
#include "engine/tween/easing/IEasing.h"

namespace vesk::tween {

using actuators::ActuatorKind;
using actuators::GenericActuatorPtr;
using actuators::IGenericActuatorPtr;
using Library = std::vector<GenericActuatorPtr>;
using LibraryPtr = std::shared_ptr<Library>;

class Actuate {
 public:
  // The kind used when a call passes none.
  static ActuatorKind& defaultActuator();
  // The shared ease-out given to every new actuator.
  static const easing::IEasingPtr& defaultEase();
  static std::unordered_map<const void*, LibraryPtr>& targetLibraries();

  // A duration that is not above 0 applies the end values at once. Null for a null target.
  static IGenericActuatorPtr tween(const rt::Value& target, double duration,
                                   const rt::Value& properties, bool overwrite = true,
                                   const ActuatorKind& kind = {});
  static IGenericActuatorPtr apply(const rt::Value& target, const rt::Value& properties,
                                   const ActuatorKind& kind = {});
  // target: an object, a record or an actuator. properties: null (all), a name, a list of
  // names or a record whose field names are used.
  static void stop(const rt::Value& target, const rt::Value& properties = {}, bool complete = false,
                   bool notify = true);
  static void stop(const IGenericActuatorPtr& actuator, bool complete = false, bool notify = true);
  static void pause(const rt::Value& target);
  static void pause(const IGenericActuatorPtr& actuator);
  static void resume(const rt::Value& target);
  static void resume(const IGenericActuatorPtr& actuator);
  static void pauseAll();
  static void resumeAll();
  // Ends every registered tween without calling any handler.
  static void reset();
  static IGenericActuatorPtr timer(double duration, const ActuatorKind& kind = {});
  static IGenericActuatorPtr motionPath(const rt::Value& target, double duration,
                                        const rt::Value& properties, bool overwrite = true);
  // Calls the target function every step with arguments tweened from start to end.
  static IGenericActuatorPtr update(const rt::Value& target, double duration,
                                    const rt::Value& start = {}, const rt::Value& end = {},
                                    bool overwrite = true);
  static LibraryPtr getLibrary(const rt::Value& target, bool create = true);
  static void unload(const actuators::GenericActuator& actuator);
};

}  // namespace vesk::tween
