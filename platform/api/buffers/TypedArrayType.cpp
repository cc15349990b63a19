/*
 * Gives each element kind's handle-class name, and the constructor error text built from that
 * name.
 */
#include "platform/api/buffers/TypedArrayType.h"

namespace zerv::api::buffers {

const char* TypedArrayType::class_name(int32_t type) {
  switch (type) {
    case Int8:
      return "Int8Array";
    case Int16:
      return "Int16Array";
    case Int32:
      return "Int32Array";
    case Uint8:
      return "Uint8Array";
    case Uint8Clamped:
      return "Uint8ClampedArray";
    case Uint16:
      return "Uint16Array";
    case Uint32:
      return "Uint32Array";
    case Float32:
      return "Float32Array";
    case Float64:
      return "Float64Array";
    // None and every unknown value share the base view's name, so their error text ends in
    // "ArrayBufferView".
    default:
      return "ArrayBufferView";
  }
}

std::string TypedArrayType::invalid_arguments_text(int32_t type) {
  return std::string("Invalid constructor arguments for ") + class_name(type);
}

}  // namespace zerv::api::buffers
