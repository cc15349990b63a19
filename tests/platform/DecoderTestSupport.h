/*
 * Tests build WAV files by composing bytes: little-endian writers feed chunk and fmt_body, tests
 * concatenate the chunks they produce, and riff wraps the result in a RIFF/WAVE header.
 */
#pragma once
// Helpers shared by the decoder, file-stream and asset-loader tests: fixture paths, and small
// images and WAV files built in memory (and the scratch folder of tests/support).
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/ScratchDir.h"

namespace testsupport {

inline std::string fixture(const std::string& name) {
  // Fixtures resolve under OSTREVEL_SOURCE_DIR when it is set, otherwise relative to the current
  // directory, so tests run from the source root find them without it.
  const char* root = std::getenv("OSTREVEL_SOURCE_DIR");
  return std::string(root ? root : ".") + "/tests/fixtures/" + name;
}

inline std::vector<uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A path that cannot be opened leaves the stream failed, so the result is an empty vector rather
  // than an error.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void put32(std::vector<uint8_t>& v, uint32_t x) {
  // Least significant byte first: 0x01020304 appends 04 03 02 01.
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}
inline void put16(std::vector<uint8_t>& v, uint16_t x) {
  v.push_back(static_cast<uint8_t>(x));
  v.push_back(static_cast<uint8_t>(x >> 8));
}
inline void chunk(std::vector<uint8_t>& v, const char* id, const std::vector<uint8_t>& body,
                  int64_t claimed_size = -1) {
  v.insert(v.end(), id, id + 4);
  // A non-negative claimed_size is written in place of the real length, so a test can build a
  // chunk whose header disagrees with its body; the body is still appended whole.
  put32(v, claimed_size < 0 ? static_cast<uint32_t>(body.size())
                            : static_cast<uint32_t>(claimed_size));
  v.insert(v.end(), body.begin(), body.end());
  // RIFF chunks are word-aligned: an odd body gets one pad byte, which the size field does not
  // count.
  if (body.size() % 2) v.push_back(0);
}
inline std::vector<uint8_t> fmt_body(uint16_t channels, uint32_t rate, uint16_t bits,
                                     size_t extra = 0) {
  std::vector<uint8_t> b;
  put16(b, 1);
  put16(b, channels);
  put32(b, rate);
  // Byte rate and block align derive from the arguments: 2 channels, 44100 Hz and 16 bits give
  // 176400 and 4.
  put32(b, rate * channels * bits / 8);
  put16(b, static_cast<uint16_t>(channels * bits / 8));
  put16(b, bits);
  // With extra, a zero 16-bit extension size is written and zeros fill the rest, so the body grows
  // by exactly extra bytes; it is sized for extra of 2 or more.
  if (extra) {
    put16(b, 0);
    b.resize(b.size() + extra - 2, 0);
  }
  return b;
}
// A RIFF/WAVE file of the given chunks.
inline std::vector<uint8_t> riff(const std::vector<uint8_t>& chunks) {
  std::vector<uint8_t> v{'R', 'I', 'F', 'F'};
  // The RIFF size counts the WAVE tag plus all chunks, which is the whole file minus its 8-byte
  // RIFF header.
  put32(v, static_cast<uint32_t>(chunks.size() + 4));
  v.insert(v.end(), {'W', 'A', 'V', 'E'});
  v.insert(v.end(), chunks.begin(), chunks.end());
  return v;
}

}  // namespace testsupport
