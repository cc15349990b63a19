#pragma once
#include "platform/api/buffers/TypedArray.h"

namespace zerv::api::buffers {

// A handle on a view of binary32 floats (read as doubles).
class Float32Array : public TypedArray<Float32Array, TypedArrayType::Float32> {
 public:
  using TypedArray::TypedArray;
};

}  // namespace zerv::api::buffers
