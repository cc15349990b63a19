#include "runtime/Random.h"

#include <chrono>

namespace rt {

namespace {

uint64_t entropy_seed() {
  std::random_device device;
  const uint64_t high = device(), low = device();
  const auto now =
      static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
  // A weak or constant random_device still gets a different start each run from the clock.
  return ((high << 32) | low) ^ (now * 0x9E3779B97F4A7C15ull);
}

}  // namespace

Random& Random::instance() {
  static Random source;
  return source;
}

Random::Random() : _engine(entropy_seed()) {}

void Random::seed(uint64_t seed) {
  std::lock_guard lock(_mutex);
  _engine.seed(seed);
}

void Random::reset() {
  seed(entropy_seed());
}

uint64_t Random::draw() {
  std::lock_guard lock(_mutex);
  return _engine();
}

uint64_t Random::next_u64() {
  return draw();
}

double Random::next_double() {
  // The top 53 bits scaled by 2^-53: every value is exactly representable and below 1.
  return static_cast<double>(draw() >> 11) * 0x1.0p-53;
}

int32_t Random::next_int(int32_t n) {
  if (n <= 0) return 0;
  // Rejection keeps every result equally likely (a bare modulo would favour small values).
  const uint64_t range = static_cast<uint64_t>(n);
  const uint64_t limit = UINT64_MAX - UINT64_MAX % range;
  uint64_t v;
  do v = draw();
  while (v >= limit);
  return static_cast<int32_t>(v % range);
}

}  // namespace rt
