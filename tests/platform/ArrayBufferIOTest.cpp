// Single little-endian values at byte positions of a buffer, and the block copy.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/api/buffers/ArrayBuffer.h"
#include "platform/api/buffers/ArrayBufferIO.h"
#include "platform/api/buffers/TAError.h"

namespace zab = zerv::api::buffers;
using zab::ArrayBuffer;
using IO = zab::ArrayBufferIO;

namespace {
// Copies the whole buffer into a vector so one comparison covers every byte, including bytes a
// write should not touch.
std::vector<uint8_t> bytes_of(const zab::ArrayBufferPtr& b) {
  return std::vector<uint8_t>(b->data(), b->data() + b->get_length());
}
}  // namespace

// Each case writes into a new zero-filled 4-byte buffer, compares all four bytes and then reads
// the value back. Setters keep only the low bits: 0x1ff stores 0xff, and 0x12345 stores 0x45,0x23
// and reads back as 0x2345.
TEST(ArrayBufferIO, IntegersStoreLowBitsLittleEndianAndReadBackByKind) {
  struct Case {
    const char* name;
    std::function<void(const zab::ArrayBufferPtr&)> write;
    std::vector<uint8_t> bytes;
    std::function<int32_t(const zab::ArrayBufferPtr&)> read;
    int32_t read_value;
  };
  // Reads are compared as int32_t, so Uint32 all-ones shows up as -1, and Int8 reading byte 0xfe
  // gives -2 through sign extension.
  const Case cases[] = {
      {"Int8",
       [](auto& b) { IO::setInt8(b, 1, -2); },
       {0, 0xfe, 0, 0},
       [](auto& b) { return IO::getInt8(b, 1); },
       -2},
      {"Uint8",
       [](auto& b) { IO::setUint8(b, 1, 0x1ff); },
       {0, 0xff, 0, 0},
       [](auto& b) { return IO::getUint8(b, 1); },
       255},
      {"Uint8Clamped high",
       [](auto& b) { IO::setUint8Clamped(b, 0, 999); },
       {255, 0, 0, 0},
       [](auto& b) { return IO::getUint8(b, 0); },
       255},
      {"Uint8Clamped low",
       [](auto& b) { IO::setUint8Clamped(b, 0, -9); },
       {0, 0, 0, 0},
       [](auto& b) { return IO::getUint8(b, 0); },
       0},
      {"Int16",
       [](auto& b) { IO::setInt16(b, 2, -2); },
       {0, 0, 0xfe, 0xff},
       [](auto& b) { return IO::getInt16(b, 2); },
       -2},
      {"Uint16",
       [](auto& b) { IO::setUint16(b, 2, 0x12345); },
       {0, 0, 0x45, 0x23},
       [](auto& b) { return IO::getUint16(b, 2); },
       0x2345},
      {"Int32",
       [](auto& b) { IO::setInt32(b, 0, 0x01020304); },
       {4, 3, 2, 1},
       [](auto& b) { return IO::getInt32(b, 0); },
       0x01020304},
      {"Uint32",
       [](auto& b) { IO::setUint32(b, 0, -1); },
       {255, 255, 255, 255},
       [](auto& b) { return IO::getUint32(b, 0); },
       -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto buffer = ArrayBuffer::_new(4);
    c.write(buffer);
    EXPECT_EQ(bytes_of(buffer), c.bytes);
    EXPECT_EQ(c.read(buffer), c.read_value);
  }
}

// setFloat32 narrows to single precision, so 0.1 reads back as 0.1f widened, not as 0.1. Float64
// at offset 4 fills bytes 4 to 11 of the 12 and round-trips exactly.
TEST(ArrayBufferIO, FloatsRoundTripInTheirBinaryFormats) {
  auto buffer = ArrayBuffer::_new(12);
  IO::setFloat32(buffer, 0, 1.0);
  EXPECT_EQ(bytes_of(buffer)[3], 0x3f);  // 1.0f is 0x3f800000, stored low byte first
  IO::setFloat32(buffer, 0, 0.1);
  EXPECT_EQ(IO::getFloat32(buffer, 0), static_cast<double>(0.1f));
  IO::setFloat64(buffer, 4, 0.1);
  EXPECT_EQ(IO::getFloat64(buffer, 4), 0.1);
}

// The value is truncated toward zero before clamping to 0..255: -0.5 becomes 0, 12.9 becomes 12,
// 255.9 becomes 255. Huge magnitudes saturate and NaN gives 0.
TEST(ArrayBufferIO, ClampTruncatesThenClamps) {
  const std::pair<double, int32_t> cases[] = {{-0.5, 0},    {-1, 0},       {12.9, 12},
                                              {255.9, 255}, {256, 255},    {1e300, 255},
                                              {-1e300, 0},  {0.0 / 0.0, 0}};
  for (auto [in, out] : cases) {
    SCOPED_TRACE(in);
    EXPECT_EQ(IO::_clamp(in), out);
  }
}

// The check covers the full width of each access: setUint16 at 3 needs bytes 3 and 4 of a 4-byte
// buffer, and getFloat64 at 0 needs 8 bytes. A null buffer also throws TAError, and the buffer
// staying all zero shows no partial write.
TEST(ArrayBufferIO, AccessPastTheBufferRaisesRangeErrorAndWritesNothing) {
  auto buffer = ArrayBuffer::_new(4);
  const std::function<void()> misuses[] = {
      [&] { IO::getInt8(buffer, 4); },       [&] { IO::getInt8(buffer, -1); },
      [&] { IO::setUint16(buffer, 3, 1); },  [&] { IO::getInt32(buffer, 1); },
      [&] { IO::setFloat32(buffer, 2, 1); }, [&] { IO::getFloat64(buffer, 0); },
      [&] { IO::getUint8(nullptr, 0); },
  };
  for (size_t i = 0; i < std::size(misuses); ++i) {
    SCOPED_TRACE(i);
    EXPECT_THROW(misuses[i](), zab::TAError);
  }
  EXPECT_EQ(bytes_of(buffer), std::vector<uint8_t>(4, 0));
}

// blit(1, source, 2, 2) copies source bytes 2 and 3, which hold 3 and 4, into target bytes 1 and
// 2.
TEST(ArrayBuffer, BlockCopyChecksBothRangesBeforeCopying) {
  auto source = ArrayBuffer::_new(4);
  for (int i = 0; i < 4; ++i) source->data()[i] = static_cast<uint8_t>(i + 1);
  auto target = ArrayBuffer::_new(4);
  target->blit(1, *source, 2, 2);
  EXPECT_EQ(bytes_of(target), (std::vector<uint8_t>{0, 3, 4, 0}));

  struct Bad {
    int32_t pos, srcpos, len;
  };
  // Negative position, source position or length all fail, as does either range running past 4
  // bytes (3+2 = 5). The target keeps its bytes after each refusal.
  const Bad bad[] = {{-1, 0, 1}, {0, -1, 1}, {0, 0, -1}, {3, 0, 2}, {0, 3, 2}};
  for (const auto& b : bad) {
    SCOPED_TRACE(std::to_string(b.pos) + "," + std::to_string(b.srcpos) + "," +
                 std::to_string(b.len));
    EXPECT_THROW(target->blit(b.pos, *source, b.srcpos, b.len), zab::TAError);
  }
  EXPECT_EQ(bytes_of(target), (std::vector<uint8_t>{0, 3, 4, 0}));
  // New buffers start zero-filled, and a negative length is refused with TAError.
  EXPECT_EQ(bytes_of(ArrayBuffer::_new(3)), std::vector<uint8_t>(3, 0));
  EXPECT_THROW(ArrayBuffer::_new(-1), zab::TAError);
}
