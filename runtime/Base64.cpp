/*
 * Encodes bytes as Base64 text and strictly decodes that text back. Both encode overloads feed one
 * encoder over unsigned bytes. Both decode overloads feed one decoder template, which fills either
 * a std::string or a byte vector. Decoding looks up each character in a reverse table built at
 * compile time from the alphabet.
 */
#include "runtime/Base64.h"

#include <array>

namespace rt {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Every slot starts at -1, and only the 64 alphabet characters get their index. The -1 lets decode
// reject both foreign characters and an "=" inside the data.
constexpr std::array<int8_t, 256> make_reverse() {
  std::array<int8_t, 256> table{};
  for (auto& v : table) v = -1;
  for (int i = 0; i < 64; ++i)
    table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
  return table;
}
constexpr std::array<int8_t, 256> kReverse = make_reverse();

std::string encode(const unsigned char* data, std::size_t size) {
  std::string out;
  // Each started group of three bytes yields four characters: five bytes give (1 + 1) * 4 = 8.
  out.reserve((size / 3 + (size % 3 != 0)) * 4);
  std::size_t i = 0;
  for (; i + 3 <= size; i += 3) {
    // Three bytes are packed into 24 bits and read out as four 6-bit indices, highest first.
    const uint32_t v = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8) | data[i + 2];
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  // One leftover byte gives two characters and "=="; two leftover bytes give three characters and
  // "=".
  if (const std::size_t rest = size - i; rest > 0) {
    uint32_t v = uint32_t{data[i]} << 16;
    if (rest == 2) v |= uint32_t{data[i + 1]} << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

[[noreturn]] void fail(const std::string& problem, std::size_t position) {
  throw Base64Error("invalid Base64 text: " + problem + " at position " + std::to_string(position));
}

template <class Out>
Out decode(std::string_view text) {
  if (text.size() % 4 != 0)
    throw Base64Error("invalid Base64 text: length " + std::to_string(text.size()) +
                      " is not a multiple of 4");
  std::size_t padding = 0;
  // The length is a nonzero multiple of four here, so text[size - 2] exists. Only this trailing
  // run is skipped; any earlier "=" reaches the table lookup and fails.
  if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  const std::size_t data_end = text.size() - padding;
  Out out;
  out.reserve(text.size() / 4 * 3);
  uint32_t v = 0;
  for (std::size_t i = 0; i < data_end; ++i) {
    const int8_t d = kReverse[static_cast<unsigned char>(text[i])];
    if (d < 0) {
      if (text[i] == '=') fail("\"=\" before the end", i);
      fail("character code " + std::to_string(static_cast<unsigned char>(text[i])) +
               " is not in the alphabet",
           i);
    }
    v = (v << 6) | static_cast<uint32_t>(d);
    // Every fourth character completes 24 bits, which become three bytes, and v restarts.
    if (i % 4 == 3) {
      out.push_back(static_cast<typename Out::value_type>((v >> 16) & 0xFF));
      out.push_back(static_cast<typename Out::value_type>((v >> 8) & 0xFF));
      out.push_back(static_cast<typename Out::value_type>(v & 0xFF));
      v = 0;
    }
  }
  // The last group holds 2 (one "=") or 1 (two "=") bytes.
  if (padding == 1) {
    // Three characters hold 18 bits; shifting by 6 aligns them to 24 so the top two bytes are
    // data. Likewise, two characters hold 12 bits and are shifted by 12.
    v <<= 6;
    out.push_back(static_cast<typename Out::value_type>((v >> 16) & 0xFF));
    out.push_back(static_cast<typename Out::value_type>((v >> 8) & 0xFF));
  } else if (padding == 2) {
    v <<= 12;
    out.push_back(static_cast<typename Out::value_type>((v >> 16) & 0xFF));
  }
  return out;
}

}  // namespace

std::string base64_encode(std::string_view bytes) {
  return encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}
std::string base64_encode(std::span<const uint8_t> bytes) {
  return encode(bytes.data(), bytes.size());
}

std::string base64_decode(std::string_view text) {
  return decode<std::string>(text);
}
std::vector<uint8_t> base64_decode_bytes(std::string_view text) {
  return decode<std::vector<uint8_t>>(text);
}

}  // namespace rt
