#pragma once
// The one monotonic clock every timed behaviour reads: seconds since its first reading.
// Tests install an override and move time by hand instead of sleeping.
#include <functional>

namespace rt {

class Clock {
 public:
  // Seconds since the first reading (that reading gives 0), or the override's value.
  static double now();
  // While set, now() returns what `source` returns.
  static void set_override(std::function<double()> source);
  static void clear_override();
  // Clears the override and restarts the clock: the next reading is time 0 again.
  static void reset();
};

}  // namespace rt
