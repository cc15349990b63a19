#pragma once
// How one element of each kind is read and written at a byte position of a buffer: integer
// kinds travel as signed 32-bit values, float kinds as doubles. A number copied in from an
// array is truncated to 32 bits first for the integer kinds.
#include <cstdint>
#include <type_traits>

#include "platform/api/buffers/ArrayBufferIO.h"
#include "platform/api/buffers/TypedArrayType.h"
#include "runtime/Number.h"

namespace zerv::api::buffers::detail {

template <int32_t Kind>
struct Element {
  static_assert(TypedArrayType::is_typed(Kind), "a blank kind has no elements");
  using value_type = std::conditional_t<TypedArrayType::is_float(Kind), double, int32_t>;
  using T = TypedArrayType;

  static value_type read(const ArrayBufferPtr& b, int32_t pos) {
    if constexpr (Kind == T::Int8)
      return ArrayBufferIO::getInt8(b, pos);
    else if constexpr (Kind == T::Int16)
      return ArrayBufferIO::getInt16(b, pos);
    else if constexpr (Kind == T::Uint8 || Kind == T::Uint8Clamped)
      return ArrayBufferIO::getUint8(b, pos);
    else if constexpr (Kind == T::Uint16)
      return ArrayBufferIO::getUint16(b, pos);
    else if constexpr (Kind == T::Int32 || Kind == T::Uint32)
      return ArrayBufferIO::getInt32(b, pos);
    else if constexpr (Kind == T::Float32)
      return ArrayBufferIO::getFloat32(b, pos);
    else
      return ArrayBufferIO::getFloat64(b, pos);
  }

  static void write(const ArrayBufferPtr& b, int32_t pos, value_type v) {
    if constexpr (Kind == T::Int8 || Kind == T::Uint8)
      ArrayBufferIO::setUint8(b, pos, v);
    else if constexpr (Kind == T::Uint8Clamped)
      ArrayBufferIO::setUint8Clamped(b, pos, v);
    else if constexpr (Kind == T::Int16 || Kind == T::Uint16)
      ArrayBufferIO::setUint16(b, pos, v);
    else if constexpr (Kind == T::Int32 || Kind == T::Uint32)
      ArrayBufferIO::setInt32(b, pos, v);
    else if constexpr (Kind == T::Float32)
      ArrayBufferIO::setFloat32(b, pos, v);
    else
      ArrayBufferIO::setFloat64(b, pos, v);
  }

  static void write_number(const ArrayBufferPtr& b, int32_t pos, double v) {
    if constexpr (TypedArrayType::is_float(Kind))
      write(b, pos, v);
    else
      write(b, pos, rt::to_int32_nan_min(v));
  }
};

// write_number for a kind known only at run time; blank kinds are the caller's to refuse.
void write_number(int32_t kind, const ArrayBufferPtr& b, int32_t pos, double v);

}  // namespace zerv::api::buffers::detail
