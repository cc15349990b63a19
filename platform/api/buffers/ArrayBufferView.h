#pragma once
// A typed little-endian window on a shared ArrayBuffer: element i lives at
// byteOffset + i * bytesPerElement of `buffer`. Several views may share one buffer and see
// each other's writes. Every element operation works inside the view's own range
// [byteOffset, byteOffset + byteLength) and raises TAError::RangeError past it; misuse (a blank
// view, an absent source) raises std::invalid_argument carrying the exact text.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/api/buffers/ArrayBuffer.h"
#include "platform/api/buffers/TypedArrayType.h"
#include "runtime/Object.h"

namespace zerv::api::buffers {

class ArrayBufferView;
using ArrayBufferViewPtr = std::shared_ptr<ArrayBufferView>;

class ArrayBufferView : public rt::Object {
 public:
  const int32_t type;
  ArrayBufferPtr buffer;
  int32_t byteOffset = 0;
  int32_t byteLength = 0;
  int32_t length = 0;
  const int32_t bytesPerElement;

  // Without a count (or with 0) the view is blank: no buffer, all sizes 0. A negative count
  // gives a view over a new empty buffer; a fractional one is truncated.
  explicit ArrayBufferView(int32_t type, std::optional<double> count = std::nullopt);
  static ArrayBufferViewPtr create(int32_t type, std::optional<double> count = std::nullopt);

  // A view of the same kind on the same bytes: elements begin..end-1 of this view (end
  // defaults to length). Requires 0 <= begin <= end <= length.
  virtual ArrayBufferViewPtr subarray(int32_t begin, std::optional<int32_t> end = std::nullopt);
  // A copy of a view of the same kind into a new buffer (from its byte offset to the end of
  // its buffer).
  virtual ArrayBufferView& initTypedArray(const ArrayBufferViewPtr& view);
  // This view becomes a window on `buffer`; every check comes before any field changes.
  virtual ArrayBufferView& initBuffer(const ArrayBufferPtr& buffer, int32_t byteOffset = 0,
                                      std::optional<int32_t> len = std::nullopt);
  // A new buffer sized to the numbers and filled from them.
  virtual ArrayBufferView& initArray(std::span<const double> array);
  // Copies in from exactly one source, starting at element `offset` of this view: the bytes
  // covered by another view, or numbers converted by this view's kind.
  virtual void set(const ArrayBufferViewPtr& view, std::optional<std::span<const double>> array,
                   int32_t offset = 0);
  // Replaces `buffer` by a copy of `source` from byte `begin` on; sizes stay as they were.
  virtual void cloneBuffer(const ArrayBufferPtr& source, int32_t begin = 0);
  virtual int32_t bytesForType(int32_t type) const;
  virtual int32_t toByteLength(int32_t count) const;
  // Converts and stores each number at elements offset, offset + 1, ... of this view.
  virtual void copyFromArray(std::span<const double> array, int32_t offset = 0);
  // "Float32Array [byteLength:12, length:3]"; "ArrayBufferView [...]" for a blank kind.
  virtual std::string toString() const;

  // The first byte the view covers, for uploads of byteLength bytes; null without a buffer.
  // Raises TAError::RangeError when the covered range does not lie inside the buffer.
  uint8_t* data() const;
  // The byte position in `buffer` of element `index`, after checking 0 <= index < length.
  int32_t element_pos(int32_t index) const;
};

}  // namespace zerv::api::buffers
