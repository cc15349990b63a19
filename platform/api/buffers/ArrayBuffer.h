#pragma once
// A fixed-length block of bytes shared by reference: the storage under every typed view.
// New buffers are zero-filled. Every access path (views, ArrayBufferIO, the block copy)
// checks its byte range against the length here, so nothing reads or writes outside it.
//
// The bytes are the C allocator's own: a large new buffer is zeroed by the system as its pages
// are first touched, not written over in full when it is made (the renderer's vertex lists are
// megabytes that are mostly never drawn into), and a copy is written once, not zeroed first.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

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

  int32_t get_length() const { return _length; }
  uint8_t* data() { return _bytes.get(); }
  const uint8_t* data() const { return _bytes.get(); }

  // Copies `len` bytes of `src` from `srcpos` to `pos` of this buffer (the two may be the same
  // buffer and overlap). A negative position or length, or a range running past either end,
  // raises TAError::RangeError and copies nothing.
  void blit(int32_t pos, const ArrayBuffer& src, int32_t srcpos, int32_t len);

  // Raises TAError::RangeError unless the bytes [pos, pos + size) lie inside the buffer.
  void check_range(int64_t pos, int64_t size) const;

 private:
  struct Free {
    void operator()(uint8_t* bytes) const { std::free(bytes); }
  };
  // Zeroed (`zeroed`) or left for the caller to fill.
  ArrayBuffer(int32_t byteLength, bool zeroed);

  std::unique_ptr<uint8_t, Free> _bytes;
  int32_t _length = 0;
};

}  // namespace zerv::api::buffers
