/*
 * Pairs a stored string with an offset walker: the walker finds where each code point starts, and
 * next() decodes the code point at that offset.
 */
#include "engine/utils/unifill/CodePointIter.h"

#include "engine/utils/unifill/Utf8Impl.h"
#include "runtime/Reflect.h"

namespace vesk::utils::unifill {

// s must stay declared before itr, because itr is built from a copy of s, which only holds the
// text once str has been moved into it.
CodePointIter::CodePointIter(std::string str)
    : s(std::move(str)), itr(s, 0, static_cast<int>(s.size())) {}

int CodePointIter::next() {
  return Utf8Impl::decode(s, itr.next());
}

const rt::TypeInfo& CodePointIter::type_info() const {
  static const rt::TypeInfo info =
      rt::TypeBuilder<CodePointIter>("vesk.utils.unifill.CodePointIter")
          .field("s", &CodePointIter::s)
          .listed({"s", "itr"})
          .method("hasNext",
                  [](CodePointIter& it, const rt::Args&) { return rt::Value(it.hasNext()); })
          .method("next", [](CodePointIter& it, const rt::Args&) { return rt::Value(it.next()); })
          .build();
  return info;
}

}  // namespace vesk::utils::unifill
