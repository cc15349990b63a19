#pragma once
// A fixed-length block of bytes shared by reference: the storage under every typed view.
// New buffers are zero-filled. Every access path (views, ArrayBufferIO, the block copy)
// checks its byte range against the length here, so nothing reads or writes outside it.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "runtime/Object.h"

namespace zerv::api::buffers {

class ArrayBuffer;
using ArrayBufferPtr = std::shared_ptr<ArrayBuffer>;

class ArrayBuffer : public rt::Object {
 public:
  // A negative length raises TAError::RangeError.
  explicit ArrayBuffer(int32_t byteLength);
  static ArrayBufferPtr _new(int32_t byteLength);
  // A new buffer holding a copy of the given bytes.
  static ArrayBufferPtr from(std::span<const uint8_t> bytes);

  int32_t get_length() const { return static_cast<int32_t>(_bytes.size()); }
  uint8_t* data() { return _bytes.data(); }
  const uint8_t* data() const { return _bytes.data(); }

  // Copies `len` bytes of `src` from `srcpos` to `pos` of this buffer (the two may be the same
  // buffer and overlap). A negative position or length, or a range running past either end,
  // raises TAError::RangeError and copies nothing.
  void blit(int32_t pos, const ArrayBuffer& src, int32_t srcpos, int32_t len);

  // Raises TAError::RangeError unless the bytes [pos, pos + size) lie inside the buffer.
  void check_range(int64_t pos, int64_t size) const;

 private:
  std::vector<uint8_t> _bytes;
};

}  // namespace zerv::api::buffers
