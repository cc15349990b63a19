/*
 * Computes Debug's name padding and restores its logging defaults.
 */
#include "platform/api/Debug.h"

namespace zerv::api {

std::string Debug::_get_spacing(std::string_view name) {
  // Signed 64-bit arithmetic lets a long name go negative, not wrap: width 16 and a 5-letter name
  // give 7 spaces.
  int64_t n = int64_t{_log_width} - static_cast<int64_t>(name.size()) - 4;
  return n > 0 ? std::string(static_cast<size_t>(n), ' ') : std::string();
}

void Debug::reset() {
  _level = 1;
  _filter.reset();
  _exclude.reset();
  _log_width = 16;
}

}  // namespace zerv::api
