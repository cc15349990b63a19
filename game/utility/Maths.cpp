/*
 * One template clamps ints and doubles, testing the lower bound first. So Clamp(7, 10, 5) gives 10
 * while Clamp(12, 10, 5) gives 5.
 */
#include "game/utility/Maths.h"

namespace utility {

namespace {
template <typename T>
T clamp(T value, T min, T max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}
}  // namespace

int Maths::Clamp(int value, int min, int max) {
  return clamp(value, min, max);
}

double Maths::ClampF(double value, double min, double max) {
  return clamp(value, min, max);
}

}  // namespace utility
