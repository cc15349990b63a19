#pragma once
// What the maths types need from the layers above: the tween engine, through which colours
// animate themselves. The engine installs the slot when it starts; without it (no engine) a
// colour tween starts nothing and returns null.
#include <functional>

#include "runtime/Value.h"

namespace calvane {

class MathHooks {
 public:
  // Starts a tween of `target`'s named properties (written by name through their setters)
  // towards the record's end values; returns the tween's handle.
  using Tween = std::function<rt::Value(const rt::ObjectPtr& target, double duration,
                                        const rt::RecordPtr& properties, bool overwrite)>;
  static Tween tween;

  static rt::Value start_tween(const rt::ObjectPtr& target, double duration,
                               const rt::RecordPtr& properties, bool overwrite);
  static void reset();
};

}  // namespace calvane
