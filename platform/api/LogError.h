#pragma once
// The platform log's error value; nothing raises it yet, it completes the set of the module.
#include <string>

#include "platform/api/ErrorValue.h"

namespace zerv::api {

class LogError : public ErrorValue {
 public:
  struct Case {
    static constexpr int32_t RequireString = 0;
  };

  static LogError RequireString(std::string text);

 private:
  explicit LogError(std::string text);
};

}  // namespace zerv::api
