/*
 * Implements the code-point-indexed string operations. Each one turns code-point indices into byte
 * offsets by walking from the start, runs a byte-level search or slice, and turns a found byte
 * position back into a code-point index. uCodePointAt decodes the whole string on every call, so a
 * loop over indices costs quadratic time.
 */
#include "engine/utils/unifill/Unifill.h"

#include <stdexcept>

#include "engine/utils/unifill/InternalEncoding.h"
#include "engine/utils/unifill/Utf8Impl.h"
#include "runtime/Number.h"

namespace vesk::utils::unifill {

namespace {
int size_of(std::string_view s) {
  return static_cast<int>(s.size());
}
// Byte offset of code point k (k >= 0), or past the end when there are fewer.
int offset(std::string_view s, int k) {
  return Utf8Impl::forward(s, 0, k);
}
// The system substring: bounds clamped to the string and swapped when reversed.
std::string substring(std::string_view s, int start, int end) {
  // For example, start 7 and end 2 on a 5-byte string clamp to 5 and 2, then swap to take bytes 2
  // to 5.
  const int n = size_of(s);
  start = start < 0 ? 0 : (start > n ? n : start);
  end = end < 0 ? 0 : (end > n ? n : end);
  if (start > end) std::swap(start, end);
  return std::string(s.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
}
}  // namespace

std::vector<int> Unifill::decode_all(std::string_view s) {
  std::vector<int> out;
  const size_t n = s.size();
  auto u = [s](size_t i) { return static_cast<int>(static_cast<unsigned char>(s[i])); };
  for (size_t i = 0; i < n;) {
    const int c0 = u(i);
    // The width comes from the lead byte alone, so a stray continuation byte (0x80 to 0xBF) is
    // read as a two-byte lead.
    const size_t w = c0 < 0x80 ? 1 : c0 < 0xE0 ? 2 : c0 < 0xF0 ? 3 : 4;
    // For example, a lone 0xE2 as the last byte needs three bytes where only one remains, so it
    // raises.
    if (i + w > n) throw std::runtime_error("Invalid UTF8");
    switch (w) {
      case 1:
        out.push_back(c0);
        break;
      case 2:
        // For example, the bytes C3 A9 give (0x03 << 6) | 0x29 = 0xE9.
        out.push_back(((c0 & 0x3F) << 6) | (u(i + 1) & 0x7F));
        break;
      case 3:
        out.push_back(((c0 & 0x1F) << 12) | ((u(i + 1) & 0x7F) << 6) | (u(i + 2) & 0x7F));
        break;
      default:
        out.push_back(((c0 & 0x0F) << 18) | ((u(i + 1) & 0x7F) << 12) | ((u(i + 2) & 0x7F) << 6) |
                      (u(i + 3) & 0x7F));
    }
    i += w;
  }
  return out;
}

int Unifill::uLength(std::string_view s) {
  return Utf8Impl::count(s, 0, size_of(s));
}

int Unifill::uCodePointAt(std::string_view s, int index) {
  const std::vector<int> codes = decode_all(s);
  // Any index out of range, including a negative one, yields 0 instead of raising.
  if (index < 0 || static_cast<size_t>(index) >= codes.size()) return 0;
  return codes[static_cast<size_t>(index)];
}

std::string Unifill::uCharAt(std::string_view s, int index) {
  return Utf8Impl::encode(uCodePointAt(s, index));
}

int Unifill::uIndexOf(std::string_view s, std::string_view value, std::optional<int> startIndex) {
  const int k = startIndex.value_or(0);
  // startIndex counts code points; a negative one searches from the start.
  const int start = k >= 0 ? offset(s, k) : 0;
  const size_t pos = s.find(value, static_cast<size_t>(start));
  // The match's byte position is turned back into a code-point index by counting the code points
  // before it.
  return pos == std::string_view::npos ? -1 : Utf8Impl::count(s, 0, static_cast<int>(pos));
}

int Unifill::uLastIndexOf(std::string_view s, std::string_view value,
                          std::optional<int> startIndex) {
  // The default is the byte length minus one, which is never less than the code-point count minus
  // one, so the search covers the whole string.
  const int k = startIndex.value_or(size_of(s) - 1);
  const int start = k >= 0 ? offset(s, k) : 0;
  const size_t pos = s.rfind(value, static_cast<size_t>(start));
  return pos == std::string_view::npos ? -1 : Utf8Impl::count(s, 0, static_cast<int>(pos));
}

std::vector<std::string> Unifill::uSplit(std::string_view s, std::string_view delimiter) {
  // An empty delimiter gives one string per code point, and an empty s then gives an empty list.
  if (!delimiter.empty()) return rt::split(s, delimiter);
  std::vector<std::string> out;
  for (int pos = 0, n = size_of(s); pos < n;) {
    const int w = Utf8Impl::width_at(s, pos);
    out.push_back(Utf8Impl::substr(s, pos, w));
    pos += w;
  }
  return out;
}

std::string Unifill::uSubstr(std::string_view s, int startIndex, std::optional<int> length) {
  const int n = size_of(s);
  // A negative start counts code points back from the end.
  const int start = startIndex >= 0 ? offset(s, startIndex)
                                    : Utf8Impl::backward(s, n, Utf8Impl::negate(startIndex));
  int end = n;
  // A negative length gives an empty result; with no length the slice runs to the end.
  if (length) end = *length < 0 ? start : Utf8Impl::forward(s, start, *length);
  return substring(s, start, end);
}

std::string Unifill::uSubstring(std::string_view s, int startIndex, std::optional<int> endIndex) {
  const int start = startIndex < 0 ? 0 : offset(s, startIndex);
  int end = size_of(s);
  // Reversed bounds are swapped by substring, so uSubstring("abc", 2, 0) returns "ab".
  if (endIndex) end = *endIndex < 0 ? 0 : offset(s, *endIndex);
  return substring(s, start, end);
}

int Unifill::uCompare(std::string_view a, std::string_view b) {
  const int na = size_of(a), nb = size_of(b);
  int i = 0, j = 0;
  while (i < na) {
    if (j >= nb) return 1;
    const int ca = Utf8Impl::decode(a, i);
    i += Utf8Impl::width_at(a, i);
    const int cb = Utf8Impl::decode(b, j);
    j += Utf8Impl::width_at(b, j);
    if (ca < cb) return -1;
    if (ca > cb) return 1;
  }
  // For example, "ab" against "abc" ends the loop with j = 2 < 3 and returns -1.
  return j < nb ? -1 : 0;
}

std::string Unifill::uToString(const std::vector<int>& codes) {
  return InternalEncoding::fromCodePoints(codes);
}

}  // namespace vesk::utils::unifill
