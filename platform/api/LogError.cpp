/*
 * Builds LogError, whose one case, RequireString, always carries a text.
 */
#include "platform/api/LogError.h"

#include <utility>

namespace zerv::api {

LogError::LogError(std::string text)
    : ErrorValue("LogError", "RequireString", Case::RequireString, std::move(text)) {}

LogError LogError::RequireString(std::string text) {
  return LogError(std::move(text));
}

}  // namespace zerv::api
