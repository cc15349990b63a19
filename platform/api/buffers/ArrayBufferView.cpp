/*
 * Sets up, slices and fills typed views over ArrayBuffers. The constructor makes a view that owns
 * a fresh buffer. The init methods point an existing view at a copy of another view, at a shared
 * buffer, or at a new buffer filled from numbers. subarray and set share or copy bytes between
 * views. Element indexes pass through check_elements and element_pos, and byte counts through
 * checked_bytes, so every size is known to fit 32 bits before it is stored. detail::write_number
 * converts numbers by the view's type.
 */
#include "platform/api/buffers/ArrayBufferView.h"

#include <cmath>
#include <stdexcept>

#include "platform/api/buffers/ElementRules.h"
#include "platform/api/buffers/TAError.h"
#include "runtime/Number.h"

namespace zerv::api::buffers {

namespace {

// Byte counts are computed wide and refused when they leave the 32-bit range of the fields.
int32_t checked_bytes(int64_t count, int32_t per_element) {
  // For the counts passed here the 64-bit product cannot overflow. 2^31 elements of 4 bytes give
  // 8589934592, which is refused. A negative count gives negative bytes and is refused too.
  int64_t bytes = count * per_element;
  if (bytes < 0 || bytes > INT32_MAX)
    throw TAError::RangeError(std::to_string(count) + " elements do not fit a buffer");
  return static_cast<int32_t>(bytes);
}

void check_elements(int64_t begin, int64_t end, int32_t length) {
  // The empty range begin == end is accepted, even at begin == length, so a zero-length slice at
  // the end is allowed.
  if (begin < 0 || end < begin || end > length)
    throw TAError::RangeError("elements " + std::to_string(begin) + ".." + std::to_string(end) +
                              " outside a view of length " + std::to_string(length));
}

}  // namespace

ArrayBufferView::ArrayBufferView(int32_t type, std::optional<double> count)
    : type(type), bytesPerElement(TypedArrayType::bytes_for(type)) {
  // With no count, or a zero count, the constructor returns before any buffer is made. buffer
  // stays null and every size stays 0.
  if (!count || *count == 0) return;
  // The sign and size are judged on the number itself: keeping only the low 32 bits would
  // turn a count such as -2273805824 into two billion elements.
  const double whole = std::trunc(*count);
  // NaN and anything not above 0 count as 0 elements. Anything above INT32_MAX is pinned to
  // INT32_MAX + 1, so checked_bytes refuses it even at one byte per element. A count of 3.7 for
  // 4-byte elements gives n = 3 and byteLength 12.
  const int64_t n = !(whole > 0) ? 0 : whole > INT32_MAX ? int64_t{INT32_MAX} + 1 : int64_t(whole);
  byteLength = checked_bytes(n, bytesPerElement);
  buffer = ArrayBuffer::_new(byteLength);
  // length is stored only after checked_bytes has shown that n elements fit, so narrowing n loses
  // no bits.
  length = static_cast<int32_t>(n);
}

ArrayBufferViewPtr ArrayBufferView::create(int32_t type, std::optional<double> count) {
  return std::make_shared<ArrayBufferView>(type, count);
}

ArrayBufferViewPtr ArrayBufferView::subarray(int32_t begin, std::optional<int32_t> end) {
  if (!TypedArrayType::is_typed(type))
    throw std::invalid_argument("subarray on a blank ArrayBufferView");
  if (!buffer) throw std::invalid_argument(TypedArrayType::invalid_arguments_text(type));
  // end defaults to length. begin and stop are element indexes of this view and are checked before
  // any byte arithmetic.
  int32_t stop = end.value_or(length);
  check_elements(begin, stop, length);
  // This is the byte position of element begin in the shared buffer: with byteOffset 8, begin 2
  // and 4-byte elements, offset is 16.
  int64_t offset = byteOffset + int64_t{begin} * bytesPerElement;
  int32_t bytes = checked_bytes(stop - begin, bytesPerElement);
  // The view's fields are public, so the slice is also checked against the buffer itself before
  // the new view points into it.
  buffer->check_range(offset, bytes);
  // A blank view is made and then pointed at the same buffer, so writes through either view are
  // seen by the other.
  auto view = create(type);
  view->buffer = buffer;
  view->byteOffset = static_cast<int32_t>(offset);
  view->byteLength = bytes;
  view->length = stop - begin;
  return view;
}

ArrayBufferView& ArrayBufferView::initTypedArray(const ArrayBufferViewPtr& view) {
  if (!view) throw std::invalid_argument(TypedArrayType::invalid_arguments_text(type));
  if (view->type != type) throw std::invalid_argument("unimplemented");
  // Starting from an empty buffer means a source view without a buffer still leaves this view with
  // a buffer of length 0.
  auto copy = ArrayBuffer::_new(0);
  if (view->buffer) {
    // The copy runs from the source's byte offset to the end of its buffer, not just over its
    // byteLength: offset 4 in a 16-byte buffer gives a 12-byte copy.
    int32_t n = view->buffer->get_length() - view->byteOffset;
    if (n < 0) throw TAError::RangeError("byte offset past the end of the buffer");
    copy = ArrayBuffer::_new(n);
    copy->blit(0, *view->buffer, view->byteOffset, n);
  }
  buffer = copy;
  length = view->length;
  byteOffset = 0;
  // byteLength is recomputed from the element count, so it can be shorter than the copied buffer.
  byteLength = checked_bytes(length, bytesPerElement);
  return *this;
}

ArrayBufferView& ArrayBufferView::initBuffer(const ArrayBufferPtr& source, int32_t offset,
                                             std::optional<int32_t> len) {
  if (!source) throw std::invalid_argument(TypedArrayType::invalid_arguments_text(type));
  if (offset < 0) throw TAError::RangeError("negative byte offset");
  // Offset 2 with 4-byte elements is refused, because every element would be misaligned.
  if (offset % bytesPerElement != 0)
    throw TAError::RangeError("byte offset " + std::to_string(offset) +
                              " is not a multiple of the element size");
  int32_t size = source->get_length();
  int64_t bytes;
  if (!len) {
    // Without a length the view runs to the end of the buffer, so the buffer must hold whole
    // elements.
    bytes = int64_t{size} - offset;
    if (size % bytesPerElement != 0)
      throw TAError::RangeError("buffer length " + std::to_string(size) +
                                " is not a multiple of the element size");
    if (bytes < 0) throw TAError::RangeError("byte offset past the end of the buffer");
  } else {
    if (*len < 0) throw TAError::RangeError("negative element length");
    bytes = int64_t{*len} * bytesPerElement;
    // With a 16-byte buffer, offset 8 plus 3 four-byte elements needs bytes 8..20 and is refused.
    if (offset + bytes > size)
      throw TAError::RangeError(std::to_string(*len) + " elements at byte " +
                                std::to_string(offset) + " run past a buffer of " +
                                std::to_string(size) + " bytes");
  }
  buffer = source;
  byteOffset = offset;
  byteLength = static_cast<int32_t>(bytes);
  // Both branches leave bytes a whole number of elements, so this division loses nothing.
  length = byteLength / bytesPerElement;
  return *this;
}

ArrayBufferView& ArrayBufferView::initArray(std::span<const double> array) {
  int32_t bytes = checked_bytes(static_cast<int64_t>(array.size()), bytesPerElement);
  byteOffset = 0;
  length = static_cast<int32_t>(array.size());
  byteLength = bytes;
  buffer = ArrayBuffer::_new(bytes);
  // copyFromArray checks indexes against length, which is why length and the buffer are set first.
  copyFromArray(array, 0);
  return *this;
}

void ArrayBufferView::set(const ArrayBufferViewPtr& view,
                          std::optional<std::span<const double>> array, int32_t offset) {
  // Exactly one source is allowed: giving both, or neither, is refused.
  if ((view != nullptr) == array.has_value())
    throw std::invalid_argument("Invalid .set call. either view, or array must be not-null.");
  if (array) return copyFromArray(*array, offset);
  // The other view's own bytes land at element `offset` of this view, and must fit inside it.
  int64_t dest = int64_t{offset} * bytesPerElement;
  // Both sides are counted from this view's start. A 12-byte source at element 2 of a 16-byte view
  // with 4-byte elements needs bytes 8..20 and is refused.
  if (offset < 0 || dest + view->byteLength > byteLength)
    throw TAError::RangeError(std::to_string(view->byteLength) + " bytes at element " +
                              std::to_string(offset) + " run past a view of " +
                              std::to_string(byteLength) + " bytes");
  // An empty source copies nothing and needs no buffer on either side.
  if (view->byteLength == 0) return;
  if (!view->buffer || !buffer) throw TAError::RangeError("no buffer");
  // blit checks both buffers' ranges again and uses memmove, so a source view that overlaps this
  // one in the same buffer copies its original bytes.
  buffer->blit(static_cast<int32_t>(byteOffset + dest), *view->buffer, view->byteOffset,
               view->byteLength);
}

void ArrayBufferView::cloneBuffer(const ArrayBufferPtr& source, int32_t begin) {
  if (!source) throw std::invalid_argument(TypedArrayType::invalid_arguments_text(type));
  // A negative begin forces n to -1, so it is refused with the same message as a start past the
  // end. Begin 4 in a 10-byte buffer copies 6 bytes.
  int32_t n = begin < 0 ? -1 : source->get_length() - begin;
  if (n < 0)
    throw TAError::RangeError("clone start " + std::to_string(begin) + " outside a buffer of " +
                              std::to_string(source->get_length()) + " bytes");
  auto copy = ArrayBuffer::_new(n);
  copy->blit(0, *source, begin, n);
  // Only the buffer is replaced. The old offset and sizes may not fit the copy, and data() checks
  // that range again when it is called.
  buffer = copy;
}

int32_t ArrayBufferView::bytesForType(int32_t t) const {
  return TypedArrayType::bytes_for(t);
}

int32_t ArrayBufferView::toByteLength(int32_t count) const {
  // A negative count gives negative bytes and is refused: -1 element of 4 bytes gives -4.
  return checked_bytes(count, bytesPerElement);
}

void ArrayBufferView::copyFromArray(std::span<const double> array, int32_t offset) {
  if (!TypedArrayType::is_typed(type))
    throw std::invalid_argument("copyFromArray on a base type ArrayBuffer");
  // The whole target range is checked before the first write, so an array that runs too far writes
  // nothing.
  check_elements(offset, int64_t{offset} + static_cast<int64_t>(array.size()), length);
  for (size_t i = 0; i < array.size(); ++i)
    detail::write_number(type, buffer, element_pos(offset + static_cast<int32_t>(i)), array[i]);
}

std::string ArrayBufferView::toString() const {
  return std::string(TypedArrayType::class_name(type)) +
         " [byteLength:" + std::to_string(byteLength) + ", length:" + std::to_string(length) + "]";
}

uint8_t* ArrayBufferView::data() const {
  // A blank view yields null rather than raising.
  if (!buffer) return nullptr;
  buffer->check_range(byteOffset, byteLength);
  return buffer->data() + byteOffset;
}

int32_t ArrayBufferView::element_pos(int32_t index) const {
  // index + 1 is widened so that index INT32_MAX does not overflow.
  check_elements(index, int64_t{index} + 1, length);
  int64_t pos = byteOffset + int64_t{index} * bytesPerElement;
  // Even for a valid index, byteOffset plus index times the element size can pass INT32_MAX, so it
  // is refused instead of narrowed.
  if (pos > INT32_MAX) throw TAError::RangeError("element past the 32-bit byte range");
  return static_cast<int32_t>(pos);
}

}  // namespace zerv::api::buffers
