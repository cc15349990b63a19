#include "runtime/UniqueId.h"

#include <array>
#include <mutex>

#include "runtime/Random.h"

namespace rt {

namespace {

constexpr uint64_t kShuffled = 2147483647;  // values below this come from the shuffle
constexpr uint64_t kMask = (uint64_t{1} << 31) - 1;

struct State {
  std::mutex mutex;
  bool keyed = false;
  std::array<uint64_t, 4> key{};
  uint64_t counter = 0;

  void rekey() {
    Random& random = Random::instance();
    for (auto& k : key) k = random.next_u64() & kMask;
    key[1] |= 1;  // multipliers must be odd to be invertible modulo 2^31
    key[2] |= 1;
    keyed = true;
    counter = 0;
  }

  // A bijection of [0, 2^31): every step (xor, odd multiply, xor-shift, add) is invertible
  // modulo 2^31, so distinct inputs give distinct outputs.
  uint64_t permute(uint64_t x) const {
    x = (x ^ key[0]) & kMask;
    x = (x * key[1]) & kMask;
    x ^= x >> 16;
    x = (x * key[2]) & kMask;
    x ^= x >> 13;
    return (x + key[3]) & kMask;
  }

  // The permutation restricted to [0, kShuffled): 2^31 - 1 itself is stepped past (cycle
  // walking), which keeps the map one-to-one on the smaller range.
  uint64_t shuffle(uint64_t x) const {
    uint64_t y = permute(x);
    while (y >= kShuffled) y = permute(y);
    return y;
  }
};

State& state() {
  static State s;
  return s;
}

}  // namespace

std::string UniqueId::to_base62(uint64_t value) {
  static constexpr char kDigits[] =
      "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  char buffer[16];
  std::size_t n = sizeof buffer;
  do {
    buffer[--n] = kDigits[value % 62];
    value /= 62;
  } while (value > 0);
  return std::string(buffer + n, sizeof buffer - n);
}

uint64_t UniqueId::next_value() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (!s.keyed) s.rekey();
  const uint64_t n = s.counter++;
  return n < kShuffled ? s.shuffle(n) : n;
}

std::string UniqueId::next() {
  return to_base62(next_value());
}

void UniqueId::reset() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.rekey();
}

}  // namespace rt
