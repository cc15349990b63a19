/*
 * Computes the MD5 digest of a byte buffer as 32 lowercase hex characters. Both public overloads
 * hand raw bytes to digest_hex. It feeds every whole 64-byte block to process_block, then builds
 * one or two padded tail blocks from the leftover bytes and the bit length. Finally it prints the
 * four state words. No state survives between calls.
 */
#include "runtime/Md5.h"

#include <array>
#include <cstring>

namespace rt {

namespace {

// Per-round left-rotation amounts and the sine-derived constants, floor(abs(sin(i + 1)) * 2^32).
constexpr uint32_t kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

uint32_t rotl(uint32_t x, uint32_t n) {
  // n always comes from kShift, between 4 and 23, so 32 - n is never 32 and the right shift stays
  // defined.
  return (x << n) | (x >> (32 - n));
}

void process_block(std::array<uint32_t, 4>& state, const unsigned char* block) {
  uint32_t m[16];
  // Words are read little-endian: bytes 01 02 03 04 make 0x04030201.
  for (int i = 0; i < 16; ++i)
    m[i] = uint32_t{block[i * 4]} | (uint32_t{block[i * 4 + 1]} << 8) |
           (uint32_t{block[i * 4 + 2]} << 16) | (uint32_t{block[i * 4 + 3]} << 24);
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  // Four rounds of 16 steps differ in the mixing function f and the order g of message words; at i
  // = 17, g = (85 + 1) % 16 = 6.
  for (uint32_t i = 0; i < 64; ++i) {
    uint32_t f, g;
    if (i < 16) {
      f = (b & c) | (~b & d);
      g = i;
    } else if (i < 32) {
      f = (d & b) | (~d & c);
      g = (5 * i + 1) % 16;
    } else if (i < 48) {
      f = b ^ c ^ d;
      g = (3 * i + 5) % 16;
    } else {
      f = c ^ (b | ~d);
      g = (7 * i) % 16;
    }
    // The new b is computed from the old words before they rotate one place, so this order of
    // assignments matters.
    const uint32_t next = b + rotl(a + f + kSine[i] + m[g], kShift[i]);
    a = d;
    d = c;
    c = b;
    b = next;
  }
  // The block's result is added to the incoming state rather than replacing it; this chains each
  // block to all before it.
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

std::string digest_hex(const unsigned char* data, std::size_t size) {
  std::array<uint32_t, 4> state = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  // whole is size rounded down to 64: size 130 gives whole 128 and a rest of 2.
  std::size_t whole = size - size % 64;
  for (std::size_t i = 0; i < whole; i += 64) process_block(state, data + i);

  // Padding: a 1 bit, zeros to 56 bytes mod 64, then the bit length (mod 2^64) little-endian.
  unsigned char tail[128] = {};
  const std::size_t rest = size - whole;
  if (rest > 0) std::memcpy(tail, data + whole, rest);
  // rest is at most 63, so this byte always lands inside the first tail block.
  tail[rest] = 0x80;
  // At rest 56 or more, the 0x80 byte and the 8 length bytes no longer fit in one block: rest 60
  // uses 128 bytes with the length at 120..127, while rest 55 fits in 64.
  const std::size_t tail_size = rest < 56 ? 64 : 128;
  // Unsigned multiplication wraps, giving the length mod 2^64.
  const uint64_t bits = static_cast<uint64_t>(size) * 8u;
  for (int i = 0; i < 8; ++i) tail[tail_size - 8 + i] = static_cast<unsigned char>(bits >> (8 * i));
  for (std::size_t i = 0; i < tail_size; i += 64) process_block(state, tail + i);

  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(32);
  // Each word prints low byte first, high nibble before low nibble.
  for (uint32_t word : state)
    for (int byte = 0; byte < 4; ++byte) {
      const unsigned v = (word >> (8 * byte)) & 0xFF;
      out += kHex[v >> 4];
      out += kHex[v & 15];
    }
  return out;
}

}  // namespace

// The view's bytes are hashed as they are, with no text conversion; an empty view hashes a single
// padding block.
std::string md5_hex(std::string_view bytes) {
  return digest_hex(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}
std::string md5_hex(std::span<const uint8_t> bytes) {
  return digest_hex(bytes.data(), bytes.size());
}

}  // namespace rt
