#pragma once
// Single little-endian values at a byte position of a buffer (counted from the buffer's start,
// no view involved). Integers travel as signed 32-bit values: a setter stores the low bits of
// its argument, getUint32 returns the 32 bits as a signed value. Every call checks that its
// bytes lie inside the buffer and raises TAError::RangeError otherwise (a null buffer too).
#include <cstdint>

#include "platform/api/buffers/ArrayBuffer.h"

namespace zerv::api::buffers {

class ArrayBufferIO {
 public:
  ArrayBufferIO() = delete;

  static int32_t getInt8(const ArrayBufferPtr& buffer, int32_t pos);
  static void setInt8(const ArrayBufferPtr& buffer, int32_t pos, int32_t value);
  static int32_t getUint8(const ArrayBufferPtr& buffer, int32_t pos);
  static void setUint8(const ArrayBufferPtr& buffer, int32_t pos, int32_t value);
  static void setUint8Clamped(const ArrayBufferPtr& buffer, int32_t pos, int32_t value);
  static int32_t getInt16(const ArrayBufferPtr& buffer, int32_t pos);
  static void setInt16(const ArrayBufferPtr& buffer, int32_t pos, int32_t value);
  static int32_t getUint16(const ArrayBufferPtr& buffer, int32_t pos);
  static void setUint16(const ArrayBufferPtr& buffer, int32_t pos, int32_t value);
  static int32_t getInt32(const ArrayBufferPtr& buffer, int32_t pos);
  static void setInt32(const ArrayBufferPtr& buffer, int32_t pos, int32_t value);
  static int32_t getUint32(const ArrayBufferPtr& buffer, int32_t pos);
  static void setUint32(const ArrayBufferPtr& buffer, int32_t pos, int32_t value);
  static double getFloat32(const ArrayBufferPtr& buffer, int32_t pos);
  static void setFloat32(const ArrayBufferPtr& buffer, int32_t pos, double value);
  static double getFloat64(const ArrayBufferPtr& buffer, int32_t pos);
  static void setFloat64(const ArrayBufferPtr& buffer, int32_t pos, double value);

  // Truncates toward zero, then clamps to 0..255 (NaN gives 0, huge values 255).
  static int32_t _clamp(double value);
};

}  // namespace zerv::api::buffers
