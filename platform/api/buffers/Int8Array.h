#pragma once
#include "platform/api/buffers/TypedArray.h"

namespace zerv::api::buffers {

// A handle on a view of signed bytes.
class Int8Array : public TypedArray<Int8Array, TypedArrayType::Int8> {
 public:
  using TypedArray::TypedArray;
};

}  // namespace zerv::api::buffers
