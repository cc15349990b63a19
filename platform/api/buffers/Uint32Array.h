#pragma once
#include "platform/api/buffers/TypedArray.h"

namespace zerv::api::buffers {

// A handle on a view of 32-bit integers (read back as signed 32-bit values).
class Uint32Array : public TypedArray<Uint32Array, TypedArrayType::Uint32> {
 public:
  using TypedArray::TypedArray;
};

}  // namespace zerv::api::buffers
