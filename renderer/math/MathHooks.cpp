/*
 * start_tween forwards to the installed tween slot and returns a null value while none is set;
 * reset empties the slot.
 */
#include "renderer/math/MathHooks.h"

namespace calvane {

MathHooks::Tween MathHooks::tween;

rt::Value MathHooks::start_tween(const rt::ObjectPtr& target, double duration,
                                 const rt::RecordPtr& properties, bool overwrite) {
  if (!tween) return rt::Value();
  return tween(target, duration, properties, overwrite);
}

void MathHooks::reset() {
  tween = nullptr;
}

}  // namespace calvane
