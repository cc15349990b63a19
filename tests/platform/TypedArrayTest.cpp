// Typed views over shared byte buffers: construction forms, conversion rules, offsets, the
// exact texts of misuse and the range checks that keep every access inside the buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/api/buffers/ArrayBuffer.h"
#include "platform/api/buffers/ArrayBufferView.h"
#include "platform/api/buffers/Float32Array.h"
#include "platform/api/buffers/Float64Array.h"
#include "platform/api/buffers/Int16Array.h"
#include "platform/api/buffers/Int32Array.h"
#include "platform/api/buffers/Int8Array.h"
#include "platform/api/buffers/TAError.h"
#include "platform/api/buffers/Uint16Array.h"
#include "platform/api/buffers/Uint32Array.h"
#include "platform/api/buffers/Uint8Array.h"
#include "platform/api/buffers/Uint8ClampedArray.h"

namespace zab = zerv::api::buffers;
using zab::ArrayBuffer;
using zab::ArrayBufferView;
using zab::TypedArrayType;

namespace {

// Copies the buffer's whole contents into a vector so that tests can compare bytes directly.
std::vector<uint8_t> bytes_of(const zab::ArrayBufferPtr& b) {
  return std::vector<uint8_t>(b->data(), b->data() + b->get_length());
}

// Byte i holds the value i, so any value read back shows which byte offset it came from.
zab::ArrayBufferPtr counting_buffer(int32_t n) {
  auto b = ArrayBuffer::_new(n);
  for (int32_t i = 0; i < n; ++i) b->data()[i] = static_cast<uint8_t>(i);
  return b;
}

// Passes only if f throws a TAError whose text and case are both RangeError. If f raises nothing,
// the test fails, and any other exception type escapes the catch.
void expect_range_error(const std::function<void()>& f) {
  try {
    f();
    ADD_FAILURE() << "no error raised";
  } catch (const zab::TAError& e) {
    EXPECT_EQ(e.toString(), "TAError.RangeError");
    EXPECT_EQ(e.index(), zab::TAError::Case::RangeError);
  }
}

// Passes only if f throws std::invalid_argument with exactly this text. TAError and other types
// are not caught here.
void expect_text(const std::function<void()>& f, const std::string& text) {
  try {
    f();
    ADD_FAILURE() << "no error raised, expected: " << text;
  } catch (const std::invalid_argument& e) {
    EXPECT_EQ(e.what(), text);
  }
}

}  // namespace

// Large buffers come zeroed from the system, small ones from the heap; copies hold exactly the
// bytes given, and a buffer reused from freed memory is zeroed all the same.
TEST(ArrayBuffer, NewBuffersOfAnySizeAreZeroAndCopiesExact) {
  // The sizes cover one byte, one page and 4 MiB, so both allocation paths are tested.
  for (int32_t size : {1, 4096, 4 << 20}) {
    {
      // This scoped buffer is filled with a non-zero byte and then freed, so the next _new of the
      // same size may reuse that memory and must still come back zeroed.
      auto dirty = zab::ArrayBuffer::_new(size);
      std::memset(dirty->data(), 0xAB, static_cast<size_t>(size));
    }
    auto fresh = zab::ArrayBuffer::_new(size);
    EXPECT_EQ(fresh->get_length(), size);
    EXPECT_EQ(bytes_of(fresh), std::vector<uint8_t>(static_cast<size_t>(size), 0)) << size;
    std::vector<uint8_t> given(static_cast<size_t>(size));
    // The pattern wraps modulo 256, so the copy differs both from zeros and from plain indices.
    for (size_t i = 0; i < given.size(); ++i) given[i] = static_cast<uint8_t>(i * 7 + 1);
    EXPECT_EQ(bytes_of(zab::ArrayBuffer::from(given)), given) << size;
  }
  // An empty buffer still has a non-null data pointer.
  auto empty = zab::ArrayBuffer::from({});
  EXPECT_EQ(empty->get_length(), 0);
  EXPECT_NE(empty->data(), nullptr);
}

TEST(TypedArray, CountFormMakesAZeroedBufferOrABlankView) {
  // Three four-byte floats give a zeroed 12-byte buffer at offset 0.
  zab::Float32Array f(3);
  EXPECT_EQ(bytes_of(f.view()->buffer), std::vector<uint8_t>(12, 0));
  EXPECT_EQ(f.view()->byteOffset, 0);
  EXPECT_EQ(zab::Float32Array::get_length(f), 3);
  EXPECT_EQ(zab::Float32Array::toString(f), "Float32Array [byteLength:12, length:3]");

  // A count of zero leaves a blank view with no buffer, while a negative count gives a real empty
  // buffer.
  zab::Uint8Array zero(0);
  EXPECT_EQ(zero.view()->buffer, nullptr);
  EXPECT_EQ(zab::Uint8Array::get_length(zero), 0);

  zab::Uint8Array negative(-5);
  ASSERT_NE(negative.view()->buffer, nullptr);
  EXPECT_EQ(negative.view()->buffer->get_length(), 0);
  EXPECT_EQ(zab::Uint8Array::get_length(negative), 0);

  // 2.9 truncates to 2 elements, which is 4 bytes for two-byte integers.
  zab::Int16Array fractional(2.9);
  EXPECT_EQ(zab::Int16Array::toString(fractional), "Int16Array [byteLength:4, length:2]");

  // Counts are judged as numbers, not by their low 32 bits: a large negative one is empty, and
  // one past the int range is refused without allocating.
  for (double count : {-2273805824.0, -1e300, -0.5, static_cast<double>(NAN)}) {
    zab::Uint8Array v(count);
    EXPECT_EQ(zab::Uint8Array::get_length(v), 0) << count;
  }
  for (double count : {4294967297.0, 1e300, static_cast<double>(INFINITY)})
    EXPECT_THROW({ zab::Uint8Array v(count); }, zab::TAError) << count;
}

// Each case uses four-byte floats: an absent length takes the remaining bytes, which must be whole
// elements. For example, 16 bytes from offset 4 give (16 - 4) / 4 = 3 elements and 12 bytes.
TEST(TypedArray, FromBytesChecksOffsetAlignmentAndLength) {
  struct Case {
    int32_t buffer_bytes;
    std::optional<int32_t> offset;
    std::optional<int32_t> len;
    bool ok;
    int32_t length, byte_offset, byte_length;
  };
  const Case cases[] = {
      {10, 0, std::nullopt, false, 0, 0, 0},  // 10 bytes are not whole floats
      {16, 4, std::nullopt, true, 3, 4, 12},
      {16, 2, std::nullopt, false, 0, 0, 0},  // misaligned
      {16, 4, 4, false, 0, 0, 0},             // 4 + 16 > 16
      {16, 4, 3, true, 3, 4, 12},
      {16, std::nullopt, 2, true, 2, 0, 8},  // an absent offset counts as 0
      {16, -4, std::nullopt, false, 0, 0, 0},
      {16, 20, std::nullopt, false, 0, 0, 0},  // offset past the end
      {16, 0, -1, false, 0, 0, 0},             // negative element length
      {0, 0, std::nullopt, true, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.buffer_bytes) + " bytes, offset " +
                 std::to_string(c.offset.value_or(-99)) + ", len " +
                 std::to_string(c.len.value_or(-99)));
    auto buffer = ArrayBuffer::_new(c.buffer_bytes);
    if (!c.ok) {
      expect_range_error([&] { zab::Float32Array::fromBytes(buffer, c.offset, c.len); });
      continue;
    }
    auto f = zab::Float32Array::fromBytes(buffer, c.offset, c.len);
    // The view shares the given buffer rather than copying it.
    EXPECT_EQ(f.view()->buffer, buffer);
    EXPECT_EQ(f.view()->length, c.length);
    EXPECT_EQ(f.view()->byteOffset, c.byte_offset);
    EXPECT_EQ(f.view()->byteLength, c.byte_length);
  }
}

TEST(TypedArray, FailedInitBufferLeavesTheViewAsItWas) {
  auto view = ArrayBufferView::create(TypedArrayType::Int32, 2);
  auto before = view->buffer;
  // With two ints (8 bytes), offset 4 plus 4 elements of 4 bytes needs 20 bytes of a 16-byte
  // buffer, so the call raises and the view keeps its previous buffer and sizes.
  expect_range_error([&] { view->initBuffer(ArrayBuffer::_new(16), 4, 4); });
  EXPECT_EQ(view->buffer, before);
  EXPECT_EQ(view->toString(), "Int32Array [byteLength:8, length:2]");
}

TEST(TypedArray, NumbersAreConvertedByTheKindsRule) {
  struct Case {
    int32_t kind;
    double written;
    double read;
  };
  // Integer kinds truncate and then keep their low bits, so 300 becomes 300 - 256 = 44, 200
  // becomes 200 - 256 = -56, and 40000 becomes 40000 - 65536 = -25536. The clamped kind saturates
  // at 0 and 255 and truncates 12.9 to 12. Uint32 reads back as a signed 32-bit value, which is
  // why 4294967295 reads as -1.
  const Case cases[] = {
      {TypedArrayType::Uint8, 300, 44},
      {TypedArrayType::Uint8, 300.7, 44},
      {TypedArrayType::Uint8, -1, 255},
      {TypedArrayType::Uint8Clamped, 300, 255},
      {TypedArrayType::Uint8Clamped, -5, 0},
      {TypedArrayType::Uint8Clamped, 12.9, 12},
      {TypedArrayType::Int8, 200, -56},
      {TypedArrayType::Int16, 40000, -25536},
      {TypedArrayType::Uint16, -1, 65535},
      {TypedArrayType::Int32, 4294967297.0, 1},  // low 32 bits of the truncation
      {TypedArrayType::Int32, -7.9, -7},
      {TypedArrayType::Uint32, 4294967295.0, -1},
      {TypedArrayType::Float32, 0.1, static_cast<double>(0.1f)},
      {TypedArrayType::Float32, 1e300, HUGE_VAL},  // past binary32's range
      {TypedArrayType::Float64, 0.1, 0.1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(TypedArrayType::class_name(c.kind)) + " <- " +
                 std::to_string(c.written));
    auto view = ArrayBufferView::create(c.kind);
    // Writing 0 first puts the tested value at element 1, a non-zero offset. initArray sizes the
    // view to these two numbers.
    const double numbers[] = {0, c.written};
    view->initArray(numbers);
    // Reading back through a handle of the same kind.
    double got = 0;
    // Reads back through the handle type that matches the view's kind, so each kind's own read
    // conversion applies.
    switch (c.kind) {
      case TypedArrayType::Int8:
        got = zab::Int8Array::__get(view, 1);
        break;
      case TypedArrayType::Int16:
        got = zab::Int16Array::__get(view, 1);
        break;
      case TypedArrayType::Int32:
        got = zab::Int32Array::__get(view, 1);
        break;
      case TypedArrayType::Uint8:
        got = zab::Uint8Array::__get(view, 1);
        break;
      case TypedArrayType::Uint8Clamped:
        got = zab::Uint8ClampedArray::__get(view, 1);
        break;
      case TypedArrayType::Uint16:
        got = zab::Uint16Array::__get(view, 1);
        break;
      case TypedArrayType::Uint32:
        got = zab::Uint32Array::__get(view, 1);
        break;
      case TypedArrayType::Float32:
        got = zab::Float32Array::__get(view, 1);
        break;
      case TypedArrayType::Float64:
        got = zab::Float64Array::__get(view, 1);
        break;
    }
    EXPECT_EQ(got, c.read);
  }
  // Confirms that the Float32 case really rounds, because 0.1 is not exact in binary32.
  EXPECT_NE(static_cast<double>(0.1f), 0.1);
}

TEST(TypedArray, ElementWritesStoreTheKindsBitsAndReturnTheValueWritten) {
  zab::Uint8ClampedArray clamped(1);
  // The setter returns the number it was given (300), not the clamped value it stored (255).
  EXPECT_EQ(zab::Uint8ClampedArray::__set(clamped, 0, 300), 300);
  EXPECT_EQ(zab::Uint8ClampedArray::__get(clamped, 0), 255);
  zab::Uint8Array bytes(1);
  zab::Uint8Array::__set(bytes, 0, 300);
  EXPECT_EQ(bytes[0], 44);
}

TEST(TypedArray, ViewsOfOneBufferReadTheSameBytesByTheirOwnKind) {
  auto buffer = ArrayBuffer::_new(4);
  // All four bytes are 0xff, so each kind reads its own width of them: index 1 of the Uint16 view
  // covers bytes 2 and 3.
  std::memset(buffer->data(), 0xff, 4);
  EXPECT_EQ(zab::Uint8Array::__get(zab::Uint8Array(buffer), 0), 255);
  EXPECT_EQ(zab::Int8Array::__get(zab::Int8Array(buffer), 0), -1);
  EXPECT_EQ(zab::Uint32Array::__get(zab::Uint32Array(buffer), 0), -1);
  EXPECT_EQ(zab::Uint16Array::__get(zab::Uint16Array(buffer), 1), 65535);

  zab::Int32Array ints(buffer);
  // 0x01020304 is stored with its lowest byte first.
  zab::Int32Array::__set(ints, 0, 0x01020304);
  EXPECT_EQ(bytes_of(buffer), (std::vector<uint8_t>{4, 3, 2, 1}));  // little-endian
}

TEST(TypedArray, OperationsWorkFromTheViewsOwnByteOffset) {
  auto buffer = counting_buffer(16);
  // With no length, the view covers bytes 4 to 15, so element 0 is byte 4.
  auto bytes = zab::Uint8Array::fromBytes(buffer, 4);
  EXPECT_EQ(zab::Uint8Array::__get(bytes, 0), 4);

  // The subarray keeps the absolute offset 4 into the buffer, not 0.
  auto sub = zab::Uint8Array::subarray(bytes, 0, 2);
  EXPECT_EQ(sub.view()->byteOffset, 4);
  EXPECT_EQ(sub[0], 4);
  EXPECT_EQ(sub[1], 5);

  const double numbers[] = {100, 101};
  // Starting at element 1 of the view, the two numbers go to buffer bytes 5 and 6.
  bytes.view()->set(nullptr, numbers, 1);
  EXPECT_EQ(buffer->data()[4], 4);  // untouched: element 0 of the view
  EXPECT_EQ(buffer->data()[5], 100);
  EXPECT_EQ(buffer->data()[6], 101);

  // With no offset, the copy starts at element 0 (byte 4) and leaves byte 3 before the view alone.
  bytes.view()->copyFromArray(numbers);
  EXPECT_EQ(buffer->data()[4], 100);
  EXPECT_EQ(buffer->data()[3], 3);
}

TEST(TypedArray, SetFromAViewCopiesThatViewsBytes) {
  auto source_buffer = counting_buffer(8);
  auto source = zab::Uint8Array::fromBytes(source_buffer, 4, 2);  // bytes 4 and 5
  zab::Uint8Array target(4);
  // The two source bytes (values 4 and 5) land at target elements 1 and 2.
  target.view()->set(source, std::nullopt, 1);
  EXPECT_EQ(bytes_of(target.view()->buffer), (std::vector<uint8_t>{0, 4, 5, 0}));

  // A copy that would run past the target view raises and changes nothing.
  expect_range_error([&] { target.view()->set(source, std::nullopt, 3); });
  expect_range_error([&] { target.view()->set(source, std::nullopt, -1); });
  EXPECT_EQ(bytes_of(target.view()->buffer), (std::vector<uint8_t>{0, 4, 5, 0}));

  // Overlapping ranges of one buffer copy as if through a temporary.
  auto whole = zab::Uint8Array::fromBytes(source_buffer);
  // Elements 0 to 3 go to offset 2. A forward byte-by-byte copy would reread bytes 2 and 3 after
  // overwriting them and give 0,1,0,1,0,1,6,7.
  whole.view()->set(zab::Uint8Array::subarray(whole, 0, 4), std::nullopt, 2);
  EXPECT_EQ(bytes_of(source_buffer), (std::vector<uint8_t>{0, 1, 0, 1, 2, 3, 6, 7}));
}

TEST(TypedArray, SubarraySharesTheBufferAndStaysInsideTheView) {
  zab::Int16Array whole(6);
  // `a` covers elements 1 to 3 and `b` covers elements 3 to 5 of the same six-element buffer, so
  // a[2] and b[0] alias.
  auto a = zab::Int16Array::subarray(whole, 1, 4);
  auto b = zab::Int16Array::subarray(whole, 3, 6);
  a[2] = 77;  // element 3 of the buffer
  EXPECT_EQ(b[0], 77);
  b[0] = -3;
  EXPECT_EQ(a[2], -3);
  // toBytes returns the shared buffer itself.
  EXPECT_EQ(zab::Int16Array::toBytes(a), whole.view()->buffer);
  EXPECT_EQ(zab::Int16Array::subarray(whole, 2).view()->length, 4);  // end defaults to length

  // The bad pairs are a negative begin, a begin after its end, an end past the length of 6, and a
  // begin past the length.
  const std::pair<int32_t, int32_t> bad[] = {{-1, 2}, {4, 3}, {0, 7}, {7, 7}};
  for (auto [begin, end] : bad) {
    SCOPED_TRACE(std::to_string(begin) + ".." + std::to_string(end));
    expect_range_error([&] { zab::Int16Array::subarray(whole, begin, end); });
  }
  // `a` has only 3 elements, so end 4 is refused even though the underlying buffer has room.
  expect_range_error([&] { zab::Int16Array::subarray(a, 0, 4); });  // past the view's end
}

TEST(TypedArray, EveryElementAccessIsRangeChecked) {
  auto buffer = ArrayBuffer::_new(8);
  // From offset 4 of an 8-byte buffer, exactly one element fits.
  auto ints = zab::Int32Array::fromBytes(buffer, 4);  // one element, bytes 4..7
  const std::function<void()> misuses[] = {
      [&] { zab::Int32Array::__get(ints, -1); },
      [&] { zab::Int32Array::__get(ints, 1); },
      [&] { zab::Int32Array::__set(ints, 1, 5); },
      [&] { ints[1] = 5; },
      [&] {
        const double two[] = {1, 2};
        // Two values cannot fit into one element, and the check happens before any write.
        ints.view()->copyFromArray(two);
      },
      [&] {
        const double one[] = {1};
        ints.view()->copyFromArray(one, -1);
      },
      [&] { zab::Uint8Array(0)[0] = 1; },  // blank view: no elements at all
  };
  for (size_t i = 0; i < std::size(misuses); ++i) {
    SCOPED_TRACE(i);
    expect_range_error(misuses[i]);
  }
  // The buffer is still all zeros, which proves that no misuse wrote even part of its data.
  EXPECT_EQ(bytes_of(buffer), std::vector<uint8_t>(8, 0));
}

TEST(TypedArray, MisuseRaisesTheExactTexts) {
  // Both None and an unknown kind code produce a blank base view with no element size.
  auto blank = ArrayBufferView::create(TypedArrayType::None);
  EXPECT_EQ(blank->toString(), "ArrayBufferView [byteLength:0, length:0]");
  EXPECT_EQ(ArrayBufferView::create(42)->toString(), "ArrayBufferView [byteLength:0, length:0]");

  const std::vector<double> none;
  const double one[] = {1};
  zab::Uint8Array bytes(4);
  const std::pair<std::function<void()>, std::string> cases[] = {
      {[&] { blank->copyFromArray(none); }, "copyFromArray on a base type ArrayBuffer"},
      {[&] { blank->initArray(one); }, "copyFromArray on a base type ArrayBuffer"},
      {[&] { blank->subarray(0, 0); }, "subarray on a blank ArrayBufferView"},
      {[&] { bytes.view()->set(zab::Uint8Array(1), one); },
       "Invalid .set call. either view, or array must be not-null."},
      {[&] { bytes.view()->set(nullptr, std::nullopt); },
       "Invalid .set call. either view, or array must be not-null."},
      {[&] { bytes.view()->initTypedArray(zab::Int8Array(4)); }, "unimplemented"},
      {[&] { zab::Float32Array::fromBytes(nullptr); },
       "Invalid constructor arguments for Float32Array"},
      {[&] { zab::Uint8ClampedArray(zab::ArrayBufferPtr()); },
       "Invalid constructor arguments for Uint8ClampedArray"},
      {[&] { zab::Int16Array::subarray(zab::Int16Array(0), 0, 0); },
       "Invalid constructor arguments for Int16Array"},
      {[&] { zab::Float64Array::get_length(zab::Float64Array()); },
       "Invalid constructor arguments for Float64Array"},
      {[&] { zab::Uint16Array(bytes.view()); }, "Invalid constructor arguments for Uint16Array"},
  };
  for (const auto& [f, text] : cases) {
    SCOPED_TRACE(text);
    expect_text(f, text);
  }
  // initArray on a blank kind has already sized the view when the copy refuses.
  EXPECT_EQ(blank->toString(), "ArrayBufferView [byteLength:1, length:1]");
}

TEST(TypedArray, InitTypedArrayAndCloneBufferCopyIntoNewBuffers) {
  auto buffer = counting_buffer(8);
  // Two 16-bit elements cover bytes 2 to 5.
  auto source = zab::Uint16Array::fromBytes(buffer, 2, 2);  // bytes 2..5
  auto copy = ArrayBufferView::create(TypedArrayType::Uint16);
  // The new buffer holds the source bytes from its offset to the end of the source buffer (six
  // bytes), while the view keeps two elements and 4 bytes.
  copy->initTypedArray(source);
  EXPECT_NE(copy->buffer, buffer);
  EXPECT_EQ(bytes_of(copy->buffer), (std::vector<uint8_t>{2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(copy->toString(), "Uint16Array [byteLength:4, length:2]");

  // Copies bytes 6 to 7 into a new buffer, but the element count stays 2.
  copy->cloneBuffer(buffer, 6);
  EXPECT_EQ(bytes_of(copy->buffer), (std::vector<uint8_t>{6, 7}));
  EXPECT_EQ(copy->length, 2);  // sizes stay; element 1 now lies outside the buffer
  expect_range_error([&] { zab::Uint16Array::__get(copy, 1); });
  // Offset 9 lies past the 8-byte buffer, and a negative offset is refused.
  expect_range_error([&] { copy->cloneBuffer(buffer, 9); });
  expect_range_error([&] { copy->cloneBuffer(buffer, -1); });
}

TEST(TypedArray, CppCallersBuildFromContainersAndUploadFromData) {
  zab::Float32Array listed{1.5, -2, 3};
  EXPECT_EQ(listed.length(), 3);
  EXPECT_EQ(listed[1], -2.0);

  std::vector<float> vertices = {0.25f, 0.5f};
  zab::Float32Array from_floats(vertices);
  EXPECT_EQ(from_floats[1], 0.5);
  std::vector<int> ints = {300, -1};
  // Integers are converted by the kind's rule, so 300 becomes 44 just as it does for doubles.
  EXPECT_EQ(zab::Uint8Array(ints)[0], 44);

  auto buffer = counting_buffer(16);
  // Two floats starting at byte 8, so data() points 8 bytes into the buffer.
  zab::Float32Array window(buffer, 8, 2);
  EXPECT_EQ(window.data(), buffer->data() + 8);
  EXPECT_EQ(window.byte_length(), 8);
  // A default handle has no view, so data() is null instead of raising.
  EXPECT_EQ(zab::Float32Array().data(), nullptr);

  // A handle converts to its view and back, sharing it.
  zerv::api::buffers::ArrayBufferViewPtr view = window;
  zab::Float32Array again(view);
  EXPECT_EQ(again.view(), window.view());
  EXPECT_EQ(zab::Float32Array::BYTES_PER_ELEMENT, 4);
  EXPECT_EQ(zab::Float64Array::BYTES_PER_ELEMENT, 8);
  EXPECT_EQ(zab::Uint8ClampedArray::BYTES_PER_ELEMENT, 1);
}
