/*
 * Checks, encodes and joins single code points; only _new validates, and the others pass the int
 * straight to the UTF-8 encoder.
 */
#include "engine/utils/unifill/CodePoint.h"

#include "engine/utils/unifill/Unicode.h"
#include "engine/utils/unifill/Utf8Impl.h"

namespace vesk::utils::unifill {

int CodePoint::_new(int code) {
  // Rejects negatives, values above 0x10FFFF and the whole surrogate range 0xD800 to 0xDFFF.
  if (!Unicode::isScalar(code)) throw Exception::InvalidCodePoint(code);
  return code;
}

std::string CodePoint::toString(int a) {
  return Utf8Impl::encode(a);
}

std::string CodePoint::cons(int a, std::string_view s) {
  std::string out = Utf8Impl::encode(a);
  out.append(s);
  return out;
}

std::string CodePoint::snoc(std::string_view s, int a) {
  std::string out(s);
  Utf8Impl::encode_into(out, a);
  return out;
}

}  // namespace vesk::utils::unifill
