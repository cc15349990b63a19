/*
 * Reads and writes single 1, 2, 4 or 8 byte values in a buffer, in little-endian order. Each
 * accessor goes through bytes_at for the null and range check. Then load or store builds or splits
 * the value byte by byte. Signed getters sign-extend by casting to the narrower signed type, and
 * floats move as their bit patterns through std::bit_cast.
 */
#include "platform/api/buffers/ArrayBufferIO.h"

#include <bit>

#include "platform/api/buffers/TAError.h"

namespace zerv::api::buffers {

namespace {

template <int N>
uint8_t* bytes_at(const ArrayBufferPtr& buffer, int32_t pos) {
  // A null buffer raises the same RangeError kind as a position outside the buffer.
  if (!buffer) throw TAError::RangeError("no buffer");
  buffer->check_range(pos, N);
  return buffer->data() + pos;
}

// Byte-wise so the stored order is little-endian whatever the host's order.
template <int N>
uint64_t load(const ArrayBufferPtr& buffer, int32_t pos) {
  const uint8_t* p = bytes_at<N>(buffer, pos);
  uint64_t v = 0;
  // Walks from the highest byte down: bytes 0x34 at p[0] and 0x12 at p[1] give v = 0x1234.
  for (int i = N - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

template <int N>
void store(const ArrayBufferPtr& buffer, int32_t pos, uint64_t v) {
  uint8_t* p = bytes_at<N>(buffer, pos);
  // Writes the low byte first, then shifts v right each time. Bits above N bytes are dropped, so
  // setUint8 of 300 stores 44.
  for (int i = 0; i < N; ++i, v >>= 8) p[i] = static_cast<uint8_t>(v & 0xff);
}

int32_t bits32(uint64_t v) {
  // Truncates to 32 bits, then reinterprets them: 0xFFFFFFFF becomes -1. getUint32 goes through
  // here too, so it returns the same value as getInt32.
  return static_cast<int32_t>(static_cast<uint32_t>(v));
}
uint64_t low32(int32_t v) {
  // Goes through uint32_t so a negative value keeps only its 32 two's-complement bits: -1 becomes
  // 0xFFFFFFFF, not a sign-extended 64-bit value.
  return static_cast<uint32_t>(v);
}

}  // namespace

int32_t ArrayBufferIO::getInt8(const ArrayBufferPtr& b, int32_t pos) {
  // The byte is narrowed to int8_t, so 0xFF reads as -1 here while getUint8 reads it as 255.
  return static_cast<int8_t>(load<1>(b, pos));
}
void ArrayBufferIO::setInt8(const ArrayBufferPtr& b, int32_t pos, int32_t v) {
  store<1>(b, pos, low32(v));
}
int32_t ArrayBufferIO::getUint8(const ArrayBufferPtr& b, int32_t pos) {
  return static_cast<int32_t>(load<1>(b, pos));
}
void ArrayBufferIO::setUint8(const ArrayBufferPtr& b, int32_t pos, int32_t v) {
  store<1>(b, pos, low32(v));
}
void ArrayBufferIO::setUint8Clamped(const ArrayBufferPtr& b, int32_t pos, int32_t v) {
  // The value is clamped before it is stored instead of keeping its low bits: 300 stores 255 and
  // -5 stores 0.
  store<1>(b, pos, v < 0 ? 0 : v > 255 ? 255 : v);
}
int32_t ArrayBufferIO::getInt16(const ArrayBufferPtr& b, int32_t pos) {
  return static_cast<int16_t>(load<2>(b, pos));
}
void ArrayBufferIO::setInt16(const ArrayBufferPtr& b, int32_t pos, int32_t v) {
  store<2>(b, pos, low32(v));
}
int32_t ArrayBufferIO::getUint16(const ArrayBufferPtr& b, int32_t pos) {
  return static_cast<int32_t>(load<2>(b, pos));
}
void ArrayBufferIO::setUint16(const ArrayBufferPtr& b, int32_t pos, int32_t v) {
  store<2>(b, pos, low32(v));
}
int32_t ArrayBufferIO::getInt32(const ArrayBufferPtr& b, int32_t pos) {
  return bits32(load<4>(b, pos));
}
void ArrayBufferIO::setInt32(const ArrayBufferPtr& b, int32_t pos, int32_t v) {
  store<4>(b, pos, low32(v));
}
int32_t ArrayBufferIO::getUint32(const ArrayBufferPtr& b, int32_t pos) {
  return bits32(load<4>(b, pos));
}
void ArrayBufferIO::setUint32(const ArrayBufferPtr& b, int32_t pos, int32_t v) {
  store<4>(b, pos, low32(v));
}
double ArrayBufferIO::getFloat32(const ArrayBufferPtr& b, int32_t pos) {
  return std::bit_cast<float>(static_cast<uint32_t>(load<4>(b, pos)));
}
void ArrayBufferIO::setFloat32(const ArrayBufferPtr& b, int32_t pos, double v) {
  // The double is rounded to float before its bits are stored, so reading it back gives the
  // nearest float, not the argument: 0.1 does not come back exactly.
  store<4>(b, pos, std::bit_cast<uint32_t>(static_cast<float>(v)));
}
double ArrayBufferIO::getFloat64(const ArrayBufferPtr& b, int32_t pos) {
  return std::bit_cast<double>(load<8>(b, pos));
}
void ArrayBufferIO::setFloat64(const ArrayBufferPtr& b, int32_t pos, double v) {
  store<8>(b, pos, std::bit_cast<uint64_t>(v));
}

int32_t ArrayBufferIO::_clamp(double value) {
  // Compared as a double so that huge values clamp instead of wrapping; NaN gives 0.
  if (!(value > -1)) return 0;
  if (value >= 256) return 255;
  // Values below 256 truncate toward zero: 255.9 gives 255 and 0.5 gives 0.
  return static_cast<int32_t>(value);
}

}  // namespace zerv::api::buffers
