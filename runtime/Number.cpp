/*
 * Converts doubles to 32-bit integers and to text, reads leading numbers from text, and splits,
 * trims and replaces within strings. White space is the same set everywhere: codes 9 to 13 and 32.
 * Both parsers first skip that white space and read an optional sign. They then read either a "0x"
 * hex run or decimal digits, and stop at the first other character. parse_leading_float checks the
 * decimal text itself and hands only that checked slice to strtod.
 */
#include "runtime/Number.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace rt {

int32_t to_int32_nan_min(double v) {
  if (std::isnan(v)) return std::numeric_limits<int32_t>::min();
  double t = std::trunc(v);
  if (t >= -2147483648.0 && t <= 2147483647.0) return static_cast<int32_t>(t);
  // This point is reached only for finite values outside the int32 range. Values at or past 2^63
  // in magnitude and the infinities fail this test and give 0. Smaller values go through int64,
  // where the conversion is defined.
  if (!(t > -9223372036854775808.0 && t < 9223372036854775808.0)) return 0;
  auto wide = static_cast<int64_t>(t);
  // Narrowing through uint64 and then uint32 keeps the low 32 bits. Example: 4294967297.0 (2^32+1)
  // gives 1, and 3000000000.0 gives -1294967296.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(wide)));
}

// Halves round upward: 2.5 gives 3 and -2.5 gives -2.
int32_t round_to_int32(double v) { return to_int32_nan_min(std::floor(v + 0.5)); }

std::string number_to_string(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  // Fifteen significant digits hide binary noise, so 0.1+0.2 prints "0.3". Large values switch to
  // exponent form: 1e20 prints "1e+20".
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

bool is_space_code(char c) { return (c >= 9 && c <= 13) || c == 32; }

namespace {
size_t skip_space(std::string_view t, size_t i) {
  while (i < t.size() && is_space_code(t[i])) ++i;
  return i;
}
bool is_hex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool starts_hex(std::string_view t, size_t i) {
  // "0x" needs at least one hex digit after it. So "0xg" is read in decimal as 0, stopping at the
  // 'x'.
  return i + 2 < t.size() && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X') && is_hex(t[i + 2]);
}
int hex_value(char c) {
  if (is_digit(c)) return c - '0';
  // Only called after is_hex or is_digit succeeded. OR-ing 0x20 lower-cases letters, so 'A' and
  // 'a' both give 10.
  return (c | 0x20) - 'a' + 10;
}
}  // namespace

std::optional<int32_t> parse_leading_int(std::string_view t) {
  size_t i = skip_space(t, 0);
  bool neg = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
  uint64_t acc = 0;
  bool any = false;
  if (starts_hex(t, i)) {
    // The accumulator wraps at 64 bits, and only the low 32 bits are kept below. Example:
    // "0x1FFFFFFFF" gives 0xFFFFFFFF, which is -1.
    for (i += 2; i < t.size() && is_hex(t[i]); ++i, any = true) acc = (acc << 4) | hex_value(t[i]);
  } else {
    for (; i < t.size() && is_digit(t[i]); ++i, any = true) acc = acc * 10 + (t[i] - '0');
  }
  if (!any) return std::nullopt;
  // The negation is two's complement on 64 bits before truncating. Example: "-5" gives 2^64-5,
  // whose low 32 bits 0xFFFFFFFB read as -5.
  auto low = static_cast<uint32_t>(neg ? (~acc + 1) : acc);
  return static_cast<int32_t>(low);
}

double parse_leading_float(std::string_view t) {
  size_t i = skip_space(t, 0);
  size_t start = i;
  bool neg = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
  if (starts_hex(t, i)) {
    double acc = 0;
    // Hex digits are summed as a double, so large values lose precision instead of wrapping.
    // Example: "-0x10" gives -16.
    for (i += 2; i < t.size() && is_hex(t[i]); ++i) acc = acc * 16 + hex_value(t[i]);
    return neg ? -acc : acc;
  }
  size_t n_digits = 0;
  while (i < t.size() && is_digit(t[i])) ++i, ++n_digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && is_digit(t[i])) ++i, ++n_digits;
  }
  // The integer and fraction digits are counted together, so ".5" and "5." are numbers. A lone
  // sign or a lone "." gives NaN.
  if (n_digits == 0) return std::numeric_limits<double>::quiet_NaN();
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    size_t j = i + 1;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    // The exponent is taken only when a digit follows. "1e" and "1e+" read as 1, and the 'e' stays
    // outside the slice.
    if (j < t.size() && is_digit(t[j])) {
      while (j < t.size() && is_digit(t[j])) ++j;
      i = j;
    }
  }
  // strtod only sees the validated decimal text, so it can never read "inf", "nan" or hex.
  std::string text(t.substr(start, i - start));
  // The slice starts at the sign, so strtod sees "-1.5e3" whole.
  return std::strtod(text.c_str(), nullptr);
}

std::vector<std::string> split(std::string_view text, std::string_view sep) {
  std::vector<std::string> out;
  if (sep.empty()) {
    // With an empty separator, empty text yields an empty vector, not {""}.
    for (char c : text) out.emplace_back(1, c);
    return out;
  }
  size_t pos = 0;
  // Each loop ends with the tail after the last separator, so at least one piece comes back.
  // Example: "a;" gives {"a", ""}.
  while (true) {
    size_t next = text.find(sep, pos);
    if (next == std::string_view::npos) {
      out.emplace_back(text.substr(pos));
      return out;
    }
    out.emplace_back(text.substr(pos, next - pos));
    // The search resumes after the whole separator, so occurrences never overlap. Example:
    // split("aaa", "aa") gives {"", "a"}.
    pos = next + sep.size();
  }
}

std::string ltrim(std::string_view t) {
  return std::string(t.substr(skip_space(t, 0)));
}

std::string rtrim(std::string_view t) {
  size_t n = t.size();
  while (n > 0 && is_space_code(t[n - 1])) --n;
  return std::string(t.substr(0, n));
}

std::string trim(std::string_view t) { return rtrim(ltrim(t)); }

double nan_min(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<double>::quiet_NaN();
  return a < b ? a : b;
}

double nan_max(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<double>::quiet_NaN();
  return a > b ? a : b;
}

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
  // An empty `from` would match at every position, so the text is returned unchanged.
  if (from.empty()) return std::string(text);
  std::string out;
  size_t pos = 0;
  while (true) {
    size_t next = text.find(from, pos);
    if (next == std::string_view::npos) break;
    out.append(text.substr(pos, next - pos));
    out.append(to);
    // Replacement runs left to right without overlap, and text already replaced is not searched
    // again. Example: replace_all("aaa", "aa", "b") gives "ba".
    pos = next + from.size();
  }
  out.append(text.substr(pos));
  return out;
}

}  // namespace rt
