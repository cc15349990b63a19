#pragma once
#include "platform/api/buffers/TypedArray.h"

namespace zerv::api::buffers {

// A handle on a view of binary64 floats.
class Float64Array : public TypedArray<Float64Array, TypedArrayType::Float64> {
 public:
  using TypedArray::TypedArray;
};

}  // namespace zerv::api::buffers
