/*
 * Binds the generic UTF-8 templates to byte strings. Every byte is read through unit_at, which
 * turns positions outside the string into 0, so stepping, counting and validating walk by
 * lead-byte widths and only decoding can throw.
 */
#include "engine/utils/unifill/Utf8Impl.h"

#include <algorithm>

namespace vesk::utils::unifill {

int Utf8Impl::unit_at(std::string_view s, int index) {
  if (index < 0 || static_cast<size_t>(index) >= s.size()) return 0;
  // The cast goes through unsigned char so that bytes 0x80 to 0xFF read as 128 to 255, the range
  // that the width and decode thresholds test.
  return static_cast<unsigned char>(s[static_cast<size_t>(index)]);
}

int Utf8Impl::decode(std::string_view s, int index) {
  return decode_code_point(
      static_cast<int>(s.size()), [s](int i) { return unit_at(s, i); }, index);
}

int Utf8Impl::width_before(std::string_view s, int index) {
  return find_prev_code_point([s](int i) { return unit_at(s, i); }, index);
}

void Utf8Impl::encode_into(std::string& out, int code) {
  encode_code_point([&out](int unit) { out.push_back(static_cast<char>(unit)); }, code);
}

std::string Utf8Impl::encode(int code) {
  std::string out;
  encode_into(out, code);
  return out;
}

// Example with s = 'a' followed by 0xC3 0xA9 (length 3), begin -2 and end 5: the negative run adds
// 2, the walk counts 'a' and the two-byte point (pos ends at 3), and the tail adds 2, giving 6.
int Utf8Impl::count(std::string_view s, int begin, int end) {
  const int length = static_cast<int>(s.size());
  if (begin >= end) return 0;
  int64_t n = 0;
  int pos = begin;
  if (pos < 0) {
    const int stop = std::min(end, 0);
    n += int64_t{stop} - pos;
    pos = stop;
  }
  for (; pos < end && pos < length; ++n) pos += width_at(s, pos);
  if (pos < end) n += int64_t{end} - pos;
  return static_cast<int>(std::min<int64_t>(n, INT32_MAX));
}

int Utf8Impl::forward(std::string_view s, int index, int64_t count) {
  const int length = static_cast<int>(s.size());
  if (count > 0 && index < 0) {
    // Positions before the string are passed one per step without walking them. For example, index
    // -3 with count 5 leaves index 0 and count 2.
    const int64_t steps = std::min(count, negate(index));
    index = static_cast<int>(index + steps);
    count -= steps;
  }
  for (; count > 0 && index < length; --count) index += width_at(s, index);
  return index;
}

int Utf8Impl::backward(std::string_view s, int index, int64_t count) {
  const int length = static_cast<int>(s.size());
  if (count > 0 && index > length) {
    // This mirrors forward: positions past the end drop one per step toward length before any
    // walking starts.
    const int64_t steps = std::min(count, int64_t{index} - length);
    index = static_cast<int>(index - steps);
    count -= steps;
  }
  for (; count > 0 && index > 0; --count) index -= width_before(s, index);
  return index;
}

void Utf8Impl::validate(std::string_view s) {
  const int n = static_cast<int>(s.size());
  // The loop steps by lead-byte width, so the first bad sequence raises with its own start offset.
  for (int pos = 0; pos < n; pos += width_at(s, pos)) decode(s, pos);
}

std::string Utf8Impl::substr(std::string_view s, int pos, std::optional<int> length) {
  const int n = static_cast<int>(s.size());
  // This works in byte offsets only. For example, with size 5, pos -2 becomes 3 and, with no
  // length, keeps the last two bytes; pos -9 clamps to 0.
  if (pos < 0) pos = pos + n < 0 ? 0 : pos + n;
  if (pos >= n) return {};
  int len = length ? *length : n - pos;  // a negative length gives the empty string
  if (len <= 0) return {};
  if (len > n - pos) len = n - pos;
  return std::string(s.substr(static_cast<size_t>(pos), static_cast<size_t>(len)));
}

}  // namespace vesk::utils::unifill
