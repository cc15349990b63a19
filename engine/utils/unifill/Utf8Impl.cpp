#include "engine/utils/unifill/Utf8Impl.h"

namespace vesk::utils::unifill {

int Utf8Impl::unit_at(std::string_view s, int index) {
  if (index < 0 || static_cast<size_t>(index) >= s.size()) return 0;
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

int Utf8Impl::count(std::string_view s, int begin, int end) {
  int n = 0;
  for (int pos = begin; pos < end; ++n) pos += width_at(s, pos);
  return n;
}

int Utf8Impl::forward(std::string_view s, int index, int count) {
  const int length = static_cast<int>(s.size());
  for (int k = 0; k < count && index < length; ++k) index += width_at(s, index);
  return index;
}

int Utf8Impl::backward(std::string_view s, int index, int count) {
  for (int k = 0; k < count && index > 0; ++k) index -= width_before(s, index);
  return index;
}

void Utf8Impl::validate(std::string_view s) {
  const int n = static_cast<int>(s.size());
  for (int pos = 0; pos < n; pos += width_at(s, pos)) decode(s, pos);
}

std::string Utf8Impl::substr(std::string_view s, int pos, std::optional<int> length) {
  const int n = static_cast<int>(s.size());
  if (pos < 0) pos = pos + n < 0 ? 0 : pos + n;
  if (pos >= n) return {};
  int len = length ? *length : n - pos;  // a negative length gives the empty string
  if (len <= 0) return {};
  if (len > n - pos) len = n - pos;
  return std::string(s.substr(static_cast<size_t>(pos), static_cast<size_t>(len)));
}

}  // namespace vesk::utils::unifill
