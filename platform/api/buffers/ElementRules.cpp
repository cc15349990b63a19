/*
 * Maps an element kind known only at run time to the matching compile-time Element rule, so a
 * caller holding a plain int kind can store a number without a template.
 */
#include "platform/api/buffers/ElementRules.h"

namespace zerv::api::buffers::detail {

void write_number(int32_t kind, const ArrayBufferPtr& b, int32_t pos, double v) {
  using T = TypedArrayType;
  switch (kind) {
    case T::Int8:
      return Element<T::Int8>::write_number(b, pos, v);
    case T::Int16:
      return Element<T::Int16>::write_number(b, pos, v);
    case T::Int32:
      return Element<T::Int32>::write_number(b, pos, v);
    case T::Uint8:
      return Element<T::Uint8>::write_number(b, pos, v);
    case T::Uint8Clamped:
      return Element<T::Uint8Clamped>::write_number(b, pos, v);
    case T::Uint16:
      return Element<T::Uint16>::write_number(b, pos, v);
    case T::Uint32:
      return Element<T::Uint32>::write_number(b, pos, v);
    case T::Float32:
      return Element<T::Float32>::write_number(b, pos, v);
    case T::Float64:
      return Element<T::Float64>::write_number(b, pos, v);
    // None (0) and any value outside 1..9 land here and store nothing, without an error; refusing
    // such kinds is left to the caller.
    default:
      return;
  }
}

}  // namespace zerv::api::buffers::detail
