/*
 * Implements InternalEncoding by forwarding each static to the shared UTF-8 routines, so offsets,
 * widths and decoding match those used by Utf8 and Unifill. Its only logic of its own picks a
 * walking direction from an offset's sign and turns a validation error into a boolean.
 */
#include "engine/utils/unifill/InternalEncoding.h"

#include "engine/utils/unifill/Utf8Impl.h"

namespace vesk::utils::unifill {

int InternalEncoding::codeUnitAt(std::string_view s, int index) {
  return Utf8Impl::unit_at(s, index);
}
int InternalEncoding::codePointAt(std::string_view s, int index) {
  return Utf8Impl::decode(s, index);
}
std::string InternalEncoding::charAt(std::string_view s, int index) {
  return Utf8Impl::substr(s, index, Utf8Impl::width_at(s, index));
}
int InternalEncoding::codePointCount(std::string_view s, int beginIndex, int endIndex) {
  return Utf8Impl::count(s, beginIndex, endIndex);
}
int InternalEncoding::codePointWidthAt(std::string_view s, int index) {
  return Utf8Impl::width_at(s, index);
}
int InternalEncoding::codePointWidthBefore(std::string_view s, int index) {
  return Utf8Impl::width_before(s, index);
}
int InternalEncoding::offsetByCodePoints(std::string_view s, int index, int codePointOffset) {
  // A non-negative offset walks forward; a negative one walks backward by its magnitude, so -2
  // from offset 10 steps back over two code points.
  return codePointOffset >= 0 ? Utf8Impl::forward(s, index, codePointOffset)
                              : Utf8Impl::backward(s, index, Utf8Impl::negate(codePointOffset));
}
int InternalEncoding::backwardOffsetByCodePoints(std::string_view s, int index,
                                                 int codePointOffset) {
  // This mirrors offsetByCodePoints: a positive offset walks backward, and zero or a negative
  // offset walks forward by its magnitude.
  return codePointOffset <= 0 ? Utf8Impl::forward(s, index, Utf8Impl::negate(codePointOffset))
                              : Utf8Impl::backward(s, index, codePointOffset);
}
std::string InternalEncoding::fromCodePoint(int code) {
  return Utf8Impl::encode(code);
}
std::string InternalEncoding::fromCodePoints(const std::vector<int>& codes) {
  std::string out;
  for (int c : codes) Utf8Impl::encode_into(out, c);
  return out;
}
void InternalEncoding::validate(std::string_view s) {
  Utf8Impl::validate(s);
}
bool InternalEncoding::isValidString(std::string_view s) {
  try {
    Utf8Impl::validate(s);
    return true;
  } catch (const Exception& e) {
    // Only a bad byte sequence counts as invalid; an exception of any other kind is rethrown
    // unchanged.
    if (e.kind() == Exception::Kind::InvalidCodeUnitSequence) return false;
    throw;
  }
}

}  // namespace vesk::utils::unifill
