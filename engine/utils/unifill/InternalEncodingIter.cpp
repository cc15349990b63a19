/*
 * Advances an offset over a stored string by the width of the code point at each step, without
 * decoding, and exposes its fields and methods to the runtime's reflection.
 */
#include "engine/utils/unifill/InternalEncodingIter.h"

#include <cstdint>

#include "engine/utils/unifill/Utf8Impl.h"
#include "runtime/Reflect.h"

namespace vesk::utils::unifill {

int InternalEncodingIter::next() {
  // The offset before advancing is returned, so a fresh iterator's first call yields its starting
  // index.
  const int at = index;
  // Past the end every position is one unit wide; stop at the int range instead of wrapping.
  const int width = Utf8Impl::width_at(string, index);
  // For example, with index INT32_MAX - 1 and width 3 the index becomes INT32_MAX, which keeps
  // hasNext false from then on.
  index = index > INT32_MAX - width ? INT32_MAX : index + width;
  return at;
}

const rt::TypeInfo& InternalEncodingIter::type_info() const {
  static const rt::TypeInfo info =
      rt::TypeBuilder<InternalEncodingIter>("vesk.utils.unifill.InternalEncodingIter")
          .field("string", &InternalEncodingIter::string)
          .field("index", &InternalEncodingIter::index)
          .field("endIndex", &InternalEncodingIter::endIndex)
          .listed({"string", "index", "endIndex"})
          .method("hasNext",
                  [](InternalEncodingIter& it, const rt::Args&) { return rt::Value(it.hasNext()); })
          .method("next",
                  [](InternalEncodingIter& it, const rt::Args&) { return rt::Value(it.next()); })
          .build();
  return info;
}

}  // namespace vesk::utils::unifill
