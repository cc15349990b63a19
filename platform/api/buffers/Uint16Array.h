#pragma once
#include "platform/api/buffers/TypedArray.h"

namespace zerv::api::buffers {

// A handle on a view of unsigned 16-bit integers.
class Uint16Array : public TypedArray<Uint16Array, TypedArrayType::Uint16> {
 public:
  using TypedArray::TypedArray;
};

}  // namespace zerv::api::buffers
