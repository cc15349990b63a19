#include "game/model/ModelRandom.h"

#include <cmath>
#include <memory>
#include <random>

namespace {
ModelRandom::Source seeded(uint32_t seed) {
  auto engine = std::make_shared<std::mt19937>(seed);
  return [engine] { return std::generate_canonical<double, 53>(*engine); };
}
}  // namespace

ModelRandom::Source& ModelRandom::source() {
  static Source s = seeded(std::random_device{}());
  return s;
}

void ModelRandom::setSource(Source s) {
  source() = s ? std::move(s) : seeded(5489u);
}

void ModelRandom::reset(uint32_t seed) {
  source() = seeded(seed);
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
