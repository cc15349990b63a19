#pragma once
// The element kinds of the typed arrays, with their element sizes and handle-class names.
#include <cstdint>
#include <string>

namespace zerv::api::buffers {

struct TypedArrayType {
  static constexpr int32_t None = 0;
  static constexpr int32_t Int8 = 1;
  static constexpr int32_t Int16 = 2;
  static constexpr int32_t Int32 = 3;
  static constexpr int32_t Uint8 = 4;
  static constexpr int32_t Uint8Clamped = 5;
  static constexpr int32_t Uint16 = 6;
  static constexpr int32_t Uint32 = 7;
  static constexpr int32_t Float32 = 8;
  static constexpr int32_t Float64 = 9;

  // 2 for the 16-bit kinds, 4 for the 32-bit ones, 8 for Float64, 1 for everything else
  // (None and unknown values included).
  static constexpr int32_t bytes_for(int32_t type) {
    switch (type) {
      case Int16:
      case Uint16:
        return 2;
      case Int32:
      case Uint32:
      case Float32:
        return 4;
      case Float64:
        return 8;
      default:
        return 1;
    }
  }

  // True for the nine kinds that have a handle class; None and unknown values are blank.
  static constexpr bool is_typed(int32_t type) { return type >= Int8 && type <= Float64; }
  static constexpr bool is_float(int32_t type) { return type == Float32 || type == Float64; }

  // "Int8Array" ... "Float64Array", or "ArrayBufferView" for a blank kind.
  static const char* class_name(int32_t type);

  // "Invalid constructor arguments for " and the class name: the error of an absent source.
  static std::string invalid_arguments_text(int32_t type);
};

}  // namespace zerv::api::buffers
