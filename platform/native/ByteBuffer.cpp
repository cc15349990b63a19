/*
 * Owns either the inline array or one malloc'd block, and `on_heap` tells which by comparing
 * pointers. Every growth path goes through `reserve`, which checks the limit before allocating.
 * `release` is the single point that frees memory and returns to inline storage.
 */
#include "platform/native/ByteBuffer.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace zerv::io {

ByteBuffer::~ByteBuffer() {
  release();
}

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept {
  *this = std::move(other);
}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
  // A self-move must return early, because `release` would otherwise empty the source before it is
  // read.
  if (this == &other) return *this;
  release();
  if (other.on_heap()) {
    _data = other._data;
    _capacity = other._capacity;
  } else {
    // After `release`, `_data` already points at this object's own inline array, so copying the
    // bytes is enough.
    std::memcpy(_inline, other._inline, INLINE_SIZE);
  }
  _length = other._length;
  // The source is left empty and inline, so its destructor frees nothing that now belongs here.
  other._data = other._inline;
  other._capacity = INLINE_SIZE;
  other._length = 0;
  return *this;
}

bool ByteBuffer::reserve(size_t capacity) {
  if (capacity <= _capacity) return true;
  if (capacity > max_size) return false;
  // Grow geometrically, but never past the limit.
  size_t target = _capacity > max_size / 2 ? max_size : _capacity * 2;
  if (target < capacity) target = capacity;
  uint8_t* block = nullptr;
  if (on_heap()) {
    block = static_cast<uint8_t*>(std::realloc(_data, target));
    if (!block) return false;
  } else {
    block = static_cast<uint8_t*>(std::malloc(target));
    if (!block) return false;
    // Only the used bytes move from the inline array; the rest of the new block stays
    // uninitialised until `resize` zeroes it.
    std::memcpy(block, _inline, _length);
  }
  _data = block;
  _capacity = target;
  return true;
}

bool ByteBuffer::resize(size_t length) {
  if (!reserve(length)) return false;
  if (length > _length) std::memset(_data + _length, 0, length - _length);
  _length = length;
  return true;
}

bool ByteBuffer::append(const void* bytes, size_t count) {
  // The check is written as a subtraction so that `_length + count` is never computed when it
  // could wrap.
  if (count > max_size - _length) return false;
  size_t start = _length;
  if (!resize(_length + count)) return false;
  if (count) std::memcpy(_data + start, bytes, count);
  return true;
}

void ByteBuffer::release() {
  if (on_heap()) std::free(_data);
  _data = _inline;
  _capacity = INLINE_SIZE;
  _length = 0;
  std::memset(_inline, 0, INLINE_SIZE);
}

}  // namespace zerv::io
