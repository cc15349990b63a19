/*
 * Keeps the case and a separate copy of the message alongside runtime_error's what(); case_name
 * maps any out-of-range case to "error".
 */
#include "platform/types/Error.h"

namespace zerv::types {

Error::Error(Case c, const std::string& message)
    : std::runtime_error(message), _case(c), _message(message) {}

const char* Error::case_name(Case c) {
  switch (c) {
    case error:
      return "error";
    case init:
      return "init";
    case windowing:
      return "windowing";
    case parse:
      return "parse";
  }
  return "error";
}

}  // namespace zerv::types
