#pragma once
#include "platform/api/buffers/TypedArray.h"

namespace zerv::api::buffers {

// A handle on a view of unsigned bytes, written clamped to 0..255.
class Uint8ClampedArray : public TypedArray<Uint8ClampedArray, TypedArrayType::Uint8Clamped> {
 public:
  using TypedArray::TypedArray;
};

}  // namespace zerv::api::buffers
