#pragma once
#include "platform/api/buffers/TypedArray.h"

namespace zerv::api::buffers {

// A handle on a view of unsigned bytes.
class Uint8Array : public TypedArray<Uint8Array, TypedArrayType::Uint8> {
 public:
  using TypedArray::TypedArray;
};

}  // namespace zerv::api::buffers
