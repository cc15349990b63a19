/*
 * Fills the tween slot of calvane::MathHooks with a call into Actuate::tween, and clears the slots
 * again on uninstall.
 */
#include "engine/tween/TweenHooks.h"

#include "engine/tween/Actuate.h"
#include "renderer/math/MathHooks.h"

namespace vesk::tween {

void TweenHooks::install() {
  calvane::MathHooks::tween = [](const rt::ObjectPtr& target, double duration,
                                 const rt::RecordPtr& properties, bool overwrite) {
    // The actuator comes back as a runtime value, null when tween produced none.
    return rt::Value(std::dynamic_pointer_cast<actuators::GenericActuator>(
        Actuate::tween(rt::Value(target), duration, rt::Value(properties), overwrite)));
  };
}

void TweenHooks::uninstall() {
  calvane::MathHooks::reset();
}

}  // namespace vesk::tween
