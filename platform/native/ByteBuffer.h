#pragma once
// A growable block of bytes that the decoders fill before the bytes are copied into a runtime
// buffer. Small results stay in the inline storage; larger ones move to one heap block. Every
// size computation is checked: a request that would overflow or pass `max_size` fails instead
// of wrapping, and bytes added by growing are zeroed, so padding never leaks old memory.
#include <cstddef>
#include <cstdint>

namespace zerv::io {

class ByteBuffer {
 public:
  static constexpr size_t INLINE_SIZE = 16;
  // Runtime buffers are indexed by 32-bit integers; nothing larger can be handed on.
  static constexpr size_t max_size = 0x7fffffff;

  ByteBuffer() = default;
  ~ByteBuffer();
  ByteBuffer(const ByteBuffer&) = delete;
  ByteBuffer& operator=(const ByteBuffer&) = delete;
  ByteBuffer(ByteBuffer&& other) noexcept;
  ByteBuffer& operator=(ByteBuffer&& other) noexcept;

  uint8_t* data() { return _data; }
  const uint8_t* data() const { return _data; }
  size_t length() const { return _length; }
  size_t capacity() const { return _capacity; }
  bool on_heap() const { return _data != _inline; }

  // Makes room for at least `capacity` bytes; false (and unchanged) when it cannot.
  bool reserve(size_t capacity);
  // Sets the length; bytes between the old and the new length are zeroed.
  bool resize(size_t length);
  // Appends `count` bytes.
  bool append(const void* bytes, size_t count);
  // Back to empty inline storage, freeing the heap block.
  void release();

 private:
  uint8_t _inline[INLINE_SIZE] = {};
  uint8_t* _data = _inline;
  size_t _capacity = INLINE_SIZE;
  size_t _length = 0;
};

}  // namespace zerv::io
