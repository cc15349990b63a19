/*
 * Builds the typed arrays' range error and turns an empty detail into no detail at all.
 */
#include "platform/api/buffers/TAError.h"

#include <optional>
#include <utility>

namespace zerv::api::buffers {

TAError::TAError(std::string detail)
    : ErrorValue("TAError", "RangeError", Case::RangeError,
                 detail.empty() ? std::nullopt : std::optional<std::string>(std::move(detail))) {}

TAError TAError::RangeError(std::string detail) {
  return TAError(std::move(detail));
}

}  // namespace zerv::api::buffers
