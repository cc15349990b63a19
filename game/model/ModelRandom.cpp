#include "game/model/ModelRandom.h"

#include <cmath>

#include "runtime/Random.h"

namespace {
// The program's one random source, so seeding it fixes the model's draws too.
double programRandom() { return rt::Random::instance().next_double(); }
}  // namespace

ModelRandom::Source& ModelRandom::source() {
  static Source s = programRandom;
  return s;
}

void ModelRandom::setSource(Source s) {
  source() = s ? std::move(s) : Source(programRandom);
}

void ModelRandom::reset(uint32_t seed) {
  rt::Random::instance().seed(seed);
  source() = programRandom;
}

double ModelRandom::next() {
  double r = source()();
  // A source that strays outside [0, 1) must not index past a pool.
  if (!(r >= 0.0)) return 0.0;
  if (r >= 1.0) return std::nextafter(1.0, 0.0);
  return r;
}

int ModelRandom::index(int n) {
  if (n <= 0) return 0;
  int i = static_cast<int>(std::floor(next() * n));
  return i < n ? i : n - 1;
}
