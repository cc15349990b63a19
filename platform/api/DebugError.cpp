/*
 * Builds DebugError values: each factory pairs its case name with the matching Case index and the
 * carried text, under the type name DebugError.
 */
#include "platform/api/DebugError.h"

#include <utility>

namespace zerv::api {

DebugError::DebugError(std::string case_name, int32_t index, std::string text)
    : ErrorValue("DebugError", std::move(case_name), index, std::move(text)) {}

DebugError DebugError::assertion(std::string text) {
  return DebugError("assertion", Case::assertion, std::move(text));
}

DebugError DebugError::null_assertion(std::string text) {
  return DebugError("null_assertion", Case::null_assertion, std::move(text));
}

}  // namespace zerv::api
