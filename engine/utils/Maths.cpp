/*
 * Stateless numeric helpers behind the by-name Maths table: clamping and interpolation, angle
 * wrapping, power-of-two rounding, easing curves, and quick random values drawn through
 * platform_random from rt::Random's shared instance.
 */
#include "engine/utils/Maths.h"

#include <cmath>

#include "runtime/Number.h"
#include "runtime/Random.h"

namespace vesk::utils {

// Scales by 10^precision, converts to an integer through rt::to_int32_nan_min and scales back:
// 3.14159 with precision 2 gives 314.159, then 314, then 3.14.
double Maths::fixed(double value, int precision) {
  const double n = std::pow(10.0, precision);
  return rt::to_int32_nan_min(value * n) / n;
}

// t is clamped to [0, 1], so the result never passes target: lerp(0, 10, 2) gives 10.
double Maths::lerp(double value, double target, double t) {
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return value + t * (target - value);
}

double Maths::weighted_avg(double value, double target, double weight) {
  // A weight of 0 is replaced by 1e-8 so the division below stays finite.
  if (weight == 0) weight = 1e-8;
  return (value * (weight - 1) + target) / weight;
}

double Maths::clamp(double value, double a, double b) {
  if (value < a) return a;
  if (value > b) return b;
  return value;
}

int Maths::clampi(int value, int a, int b) {
  if (value < a) return a;
  if (value > b) return b;
  return value;
}

double Maths::clamp_bottom(double value, double a) {
  return value < a ? a : value;
}

bool Maths::within_range(double value, double low, double high) {
  return value >= low && value <= high;
}

// Moves degrees by whole spans into [lower, upper): with 0 and 360, 370 gives 370 - 1*360 = 10,
// and -10 gives -10 - (-1)*360 = 350.
double Maths::wrap_angle(double degrees, double lower, double upper) {
  const double span = upper - lower;
  return degrees - rt::to_int32_nan_min(std::floor((degrees - lower) / span)) * span;
}

// Smallest power of two not below value, for values 1 to 2^30: 5 becomes 4, the shifts spread its
// top bit into 7, and adding 1 gives 8; 8 stays 8. Zero comes out as 0.
int Maths::nearest_power_of_two(int value) {
  // Wrapping arithmetic on 32 bits, with arithmetic right shifts.
  int32_t v = static_cast<int32_t>(static_cast<uint32_t>(value) - 1u);
  for (int shift : {1, 2, 4, 8, 16}) v |= v >> shift;
  return static_cast<int32_t>(static_cast<uint32_t>(v) + 1u);
}

double Maths::map_linear(double value, double in_start, double in_end, double out_start,
                         double out_end) {
  return out_start + ((value - in_start) * (out_end - out_start)) / (in_end - in_start);
}

// The cubic 3t^2 - 2t^3 of the position within [min, max]; t = 0.5 gives 0.5, and the slope is
// zero at both ends.
double Maths::smoothstep(double x, double min, double max) {
  if (x <= min) return 0;
  if (x >= max) return 1;
  const double t = (x - min) / (max - min);
  return (3 - 2 * t) * t * t;
}

// 6t^5 - 15t^4 + 10t^3 in nested form, flat in slope and curvature at both ends; t = 0.5 again
// gives 0.5.
double Maths::smootherstep(double x, double min, double max) {
  if (x <= min) return 0;
  if (x >= max) return 1;
  const double t = (x - min) / (max - min);
  return (t * (6 * t - 15) + 10) * t * t * t;
}

namespace {
double platform_random() {
  return rt::Random::instance().next_double();
}
}  // namespace

// Built from two draws: the first reaches up to 65280, the second up to 255, so the sum stays
// within 65535 and the quotient within 0 to 1.
double Maths::random16() {
  const double high = platform_random() * 65280;
  return (high + platform_random() * 255) / 65535;
}

// The count max - min + 1 is formed in double so it cannot overflow int; with 1 and 6 a draw in
// [0, 1) floors to 0..5, giving 1..6 with max included.
int Maths::random_int(int min, int max) {
  return min +
         rt::to_int32_nan_min(std::floor(platform_random() * (static_cast<double>(max) - min + 1)));
}

double Maths::random_float(double min, double max) {
  return min + platform_random() * (max - min);
}

double Maths::random_float_spread(double value) {
  return (0.5 - platform_random()) * value;
}

int Maths::sign(double x) {
  if (x < 0) return -1;
  if (x > 0) return 1;
  return 0;
}

double Maths::radians(double degrees) {
  return degrees * PI_OVER_180;
}
double Maths::degrees(double radians) {
  return radians * _180_OVER_PI;
}

}  // namespace vesk::utils
