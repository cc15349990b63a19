/*
 * Advances and scales the Random generator's state, and builds the by-name table through which
 * scripts create a generator from a seed, read its state and draw from it. Every draw method goes
 * through get, so the same calls in the same order from the same seed give the same values.
 */
#include "engine/utils/Random.h"

#include <cmath>

#include "runtime/Number.h"
#include "runtime/Reflect.h"

namespace vesk::utils {

// The product stays below 2^53 for any seed under the modulus, so fmod works on exact integers; a
// seed of 0 stays 0 on every call.
double Random::get() {
  _seed = std::fmod(_seed * 16807.0, 2147483647.0);
  return _seed / 2147483647.0 + 2.33e-10;
}

// float_(5) takes the range 0 to 5; float_(2, 5) gives 2 plus a draw times 3.
double Random::float_(double min, std::optional<double> max) {
  if (!max) {
    max = min;
    min = 0;
  }
  return min + get() * (*max - min);
}

int Random::int_(double min, std::optional<double> max) {
  if (!max) {
    max = min;
    min = 0;
  }
  // floor(min + span * draw): int_(10) spreads over 0 to 9.
  return rt::to_int32_nan_min(std::floor(min + (*max - min) * get()));
}

// The draw is never below 2.33e-10 for a seed of 0 or more, so a chance of 0 is never true.
bool Random::bool_(double chance) {
  return chance > get();
}
int Random::sign(double chance) {
  return chance > get() ? 1 : -1;
}
int Random::bit(double chance) {
  return chance > get() ? 1 : 0;
}
void Random::reset() {
  initial = _seed;
}

// Restarts the sequence at value as well as recording it as the starting value; returns value so
// the by-name method can hand it back.
double Random::set_initial(double value) {
  _seed = initial = value;
  return value;
}

namespace {
double num(const rt::Args& a, size_t i) {
  return rt::arg(a, i).to_number();
}
std::optional<double> opt(const rt::Args& a, size_t i) {
  return rt::Convert<std::optional<double>>::from(rt::arg(a, i));
}
// A missing or null first argument gives 0.5, the same default the C++ signatures use.
double chance(const rt::Args& a) {
  return a.empty() || a[0].is_null() ? 0.5 : num(a, 0);
}
}  // namespace

// Built once on first call and shared by every instance. The "initial" field setter stores only
// the starting value, while the property of that name goes through set_initial and so also
// restarts the sequence; "seed" has no setter.
const rt::TypeInfo& Random::type_info() const {
  static const rt::TypeInfo info =
      rt::TypeBuilder<Random>("vesk.utils.Random")
          .factory([](const rt::Args& a) { return std::make_shared<Random>(num(a, 0)); })
          .field("seed", [](Random& r) { return rt::Value(r.seed()); })
          .field(
              "initial", [](Random& r) { return rt::Value(r.initial); },
              [](Random& r, const rt::Value& v) { r.initial = v.to_number(); })
          .property("initial", std::function<rt::Value(Random&)>([](Random& r) {
                      return rt::Value(r.initial);
                    }),
                    std::function<void(Random&, const rt::Value&)>(
                        [](Random& r, const rt::Value& v) { r.set_initial(v.to_number()); }))
          .listed({"seed", "initial"})
          .method("get", [](Random& r, const rt::Args&) { return rt::Value(r.get()); })
          .method("float",
                  [](Random& r, const rt::Args& a) {
                    return rt::Value(r.float_(num(a, 0), opt(a, 1)));
                  })
          .method("int", [](Random& r,
                            const rt::Args& a) { return rt::Value(r.int_(num(a, 0), opt(a, 1))); })
          .method("bool",
                  [](Random& r, const rt::Args& a) { return rt::Value(r.bool_(chance(a))); })
          .method("sign", [](Random& r, const rt::Args& a) { return rt::Value(r.sign(chance(a))); })
          .method("bit", [](Random& r, const rt::Args& a) { return rt::Value(r.bit(chance(a))); })
          .method("reset", [](Random& r, const rt::Args&) { r.reset(); })
          .method("set_initial",
                  [](Random& r, const rt::Args& a) { return rt::Value(r.set_initial(num(a, 0))); })
          .build();
  return info;
}

}  // namespace vesk::utils
