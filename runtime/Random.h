#pragma once
// The process's general-purpose random source. It starts seeded from system entropy and the
// clock; tests fix it with seed(n) for a repeatable sequence.
#include <cstdint>
#include <mutex>
#include <random>

namespace rt {

class Random {
 public:
  static Random& instance();

  // Restarts the sequence from `seed`: the same seed always gives the same draws.
  void seed(uint64_t seed);
  // Uniform double in [0, 1).
  double next_double();
  // Uniform integer in [0, n); 0 when n <= 0.
  int32_t next_int(int32_t n);
  // Uniform 64-bit value.
  uint64_t next_u64();
  // Back to an unpredictable seed, as at start.
  void reset();

 private:
  Random();
  uint64_t draw();

  std::mutex _mutex;
  std::mt19937_64 _engine;
};

}  // namespace rt
