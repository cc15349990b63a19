#pragma once
// The platform layer's logging settings. Nothing in the program reads them: the native log
// keeps its own level and the engine has its own debug service. Including this header also
// brings the module's error values, DebugError and LogError.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/api/DebugError.h"
#include "platform/api/LogError.h"

namespace zerv::api {

class Debug {
 public:
  Debug() = delete;

  static inline int32_t _level = 1;
  static inline std::optional<std::vector<std::string>> _filter;
  static inline std::optional<std::vector<std::string>> _exclude;
  static inline int32_t _log_width = 16;

  // Padding after a name: _log_width - length - 4 spaces, none when that is 0 or less.
  static std::string _get_spacing(std::string_view name);

  // Restores the defaults (tests).
  static void reset();
};

}  // namespace zerv::api
