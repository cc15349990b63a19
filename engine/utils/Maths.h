#pragma once
// Numeric helpers. The quick random values draw from the process's general random source, not
// from the engine's seeded generator.
#include <cstdint>

namespace vesk::utils {

class Maths {
 public:
  // Derived from the rounded pi 3.14159265358979, as the rest of the engine's angles are.
  static constexpr double PI_OVER_180 = 0.017453292519943278;
  static constexpr double _180_OVER_PI = 57.29577951308238;

  static double fixed(double value, int precision);
  static double lerp(double value, double target, double t);
  static double weighted_avg(double value, double target, double weight);
  static double clamp(double value, double a, double b);
  static int clampi(int value, int a, int b);
  static double clamp_bottom(double value, double a);
  static bool within_range(double value, double low, double high);
  static double wrap_angle(double degrees, double lower, double upper);
  static int nearest_power_of_two(int value);
  static double map_linear(double value, double in_start, double in_end, double out_start,
                           double out_end);
  static double smoothstep(double x, double min, double max);
  static double smootherstep(double x, double min, double max);
  static double random16();
  static int random_int(int min, int max);
  static double random_float(double min, double max);
  static double random_float_spread(double value);
  static int sign(double x);
  static double radians(double degrees);
  static double degrees(double radians);
};

}  // namespace vesk::utils
