#pragma once
#include "platform/api/buffers/TypedArray.h"

namespace zerv::api::buffers {

// A handle on a view of signed 16-bit integers.
class Int16Array : public TypedArray<Int16Array, TypedArrayType::Int16> {
 public:
  using TypedArray::TypedArray;
};

}  // namespace zerv::api::buffers
