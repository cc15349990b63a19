/*
 * Builds the only PromiseError case, UnhandledPromiseRejection: its constructor fixes the error's
 * name and case, and keeps only the promise's text.
 */
#include "platform/api/PromiseError.h"

#include <utility>

namespace zerv::api {

PromiseError::PromiseError(std::string promise_text)
    : ErrorValue("PromiseError", "UnhandledPromiseRejection", Case::UnhandledPromiseRejection,
                 std::move(promise_text)) {}

PromiseError PromiseError::UnhandledPromiseRejection(std::string promise_text) {
  return PromiseError(std::move(promise_text));
}

}  // namespace zerv::api
