#pragma once
// Short base-62 identifiers that look random but never repeat within the process.
#include <cstdint>
#include <string>

namespace rt {

class UniqueId {
 public:
  // `value` in base 62, most significant digit first, no leading zeros: digits "0"-"9" for
  // 0-9, "A"-"Z" for 10-35, "a"-"z" for 36-61. 0 -> "0", 61 -> "z", 62 -> "10".
  static std::string to_base62(uint64_t value);

  // A fresh value. The first 2147483647 values are a keyed shuffle of a process-wide counter
  // onto [0, 2147483647) (so they look like random draws from that range, yet no two are
  // equal); later ones continue at 2147483647 and up, so they can never equal an earlier one.
  static uint64_t next_value();
  // to_base62(next_value()): 1 to 6 characters for a long while.
  static std::string next();

  // Restarts the counter with a new shuffle key taken from rt::Random, so seeding rt::Random
  // and then calling reset() makes the sequence repeatable in tests.
  static void reset();
};

}  // namespace rt
