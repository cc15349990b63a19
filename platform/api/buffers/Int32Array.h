#pragma once
#include "platform/api/buffers/TypedArray.h"

namespace zerv::api::buffers {

// A handle on a view of signed 32-bit integers.
class Int32Array : public TypedArray<Int32Array, TypedArrayType::Int32> {
 public:
  using TypedArray::TypedArray;
};

}  // namespace zerv::api::buffers
