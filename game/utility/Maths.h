#pragma once
// Clamping of whole and fractional numbers.

namespace utility {

class Maths {
 public:
  Maths() = delete;

  // min below min, max above max, else the value (min is tested first).
  static int Clamp(int value, int min, int max);
  static double ClampF(double value, double min, double max);
};

}  // namespace utility
