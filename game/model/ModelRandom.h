#pragma once
// The random source of the newspaper model's stores. Tests install a fixed sequence; the game
// draws from the program's random source (rt::Random). Kept as one injectable slot so the stores never reach for a
// global generator of their own.
#include <cstdint>
#include <functional>

class ModelRandom {
 public:
  // Returns a number in [0, 1).
  using Source = std::function<double()>;

  static void setSource(Source source);
  // Back to the program's random source, seeded with `seed`.
  static void reset(uint32_t seed = 5489u);
  static double next();
  // A uniform integer from 0 to n-1; 0 when n is 0 or less.
  static int index(int n);

 private:
  static Source& source();
};
