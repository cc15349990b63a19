/*
 * Forwards StringU8's byte reads to the shared UTF-8 routines, so its indices and lengths are byte
 * counts.
 */
#include "engine/utils/unifill/StringU8.h"

#include "engine/utils/unifill/Utf8Impl.h"

namespace vesk::utils::unifill {

int StringU8::codeUnitAt(std::string_view s, int index) {
  return Utf8Impl::unit_at(s, index);
}

std::string StringU8::substr(std::string_view s, int pos, std::optional<int> length) {
  return Utf8Impl::substr(s, pos, length);
}

}  // namespace vesk::utils::unifill
