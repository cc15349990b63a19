/*
 * Allocates, copies and range-checks the byte blocks behind typed views. The public constructor
 * always zero-fills. `from` takes the unzeroed path because it overwrites every byte at once.
 * `check_range` is the bounds test that blit, ArrayBufferIO and the view code call.
 */
#include "platform/api/buffers/ArrayBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "platform/api/buffers/TAError.h"

namespace zerv::api::buffers {

ArrayBuffer::ArrayBuffer(int32_t byteLength) : ArrayBuffer(byteLength, true) {}

ArrayBuffer::ArrayBuffer(int32_t byteLength, bool zeroed) {
  // The length is checked before any allocation, so a refused length allocates nothing.
  if (byteLength < 0)
    throw TAError::RangeError("negative buffer length " + std::to_string(byteLength));
  // At least one byte, so that even an empty buffer has an address of its own.
  const size_t size = std::max<size_t>(static_cast<size_t>(byteLength), 1);
  // The C allocator's pointer is held under the Free deleter, so it is released with std::free. A
  // zero length still allocates one byte: 0 gives size 1, but _length stays 0.
  _bytes.reset(static_cast<uint8_t*>(zeroed ? std::calloc(size, 1) : std::malloc(size)));
  if (!_bytes) throw std::bad_alloc();
  _length = byteLength;
}

ArrayBufferPtr ArrayBuffer::_new(int32_t byteLength) {
  return std::make_shared<ArrayBuffer>(byteLength);
}

ArrayBufferPtr ArrayBuffer::from(std::span<const uint8_t> bytes) {
  if (bytes.size() > static_cast<size_t>(INT32_MAX))
    throw TAError::RangeError("buffer of " + std::to_string(bytes.size()) + " bytes is too long");
  // The private constructor is called directly because make_shared cannot reach it. The size was
  // already checked against INT32_MAX, so the cast keeps every byte.
  std::shared_ptr<ArrayBuffer> buffer(new ArrayBuffer(static_cast<int32_t>(bytes.size()), false));
  if (!bytes.empty()) std::memcpy(buffer->data(), bytes.data(), bytes.size());
  return buffer;
}

void ArrayBuffer::check_range(int64_t pos, int64_t size) const {
  // The sum is done in 64 bits so it cannot wrap: pos 2147483647 with size 1 gives 2147483648,
  // which is refused rather than turned negative.
  if (pos < 0 || size < 0 || pos + size > get_length())
    throw TAError::RangeError("bytes " + std::to_string(pos) + ".." + std::to_string(pos + size) +
                              " outside a buffer of " + std::to_string(get_length()) + " bytes");
}

void ArrayBuffer::blit(int32_t pos, const ArrayBuffer& src, int32_t srcpos, int32_t len) {
  // Both ranges are checked before any byte moves, so a refused copy leaves this buffer untouched.
  src.check_range(srcpos, len);
  check_range(pos, len);
  if (len > 0) std::memmove(data() + pos, src.data() + srcpos, static_cast<size_t>(len));
}

}  // namespace zerv::api::buffers
