#pragma once
// Number and text semantics shared by every layer. Never convert a double to an integer with a
// bare cast (undefined out of range): use the helper whose name states its rule.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// Truncation toward zero to a signed 32-bit integer. In range: the truncated value. Beyond
// +-2147483647: truncated to 64 bits first, keeping the low 32 bits (a magnitude at or past
// 2^63 or an infinity gives 0, as the 64-bit conversion's "indefinite" value does). NaN gives
// -2147483648.
int32_t to_int32_nan_min(double v);

// floor(v + 0.5) followed by to_int32_nan_min.
int32_t round_to_int32(double v);

// "%.15g": up to 15 significant digits, no trailing zeros (1 -> "1", 0.5 -> "0.5").
// NaN and the infinities print as "NaN", "Infinity" and "-Infinity".
std::string number_to_string(double v);

// A leading integer: optional white space (codes 9-13, 32), an optional sign, then "0x"/"0X"
// and hex digits or decimal digits; stops at the first other character. No digits -> nullopt.
// Values past 32 bits keep their low 32 bits.
std::optional<int32_t> parse_leading_int(std::string_view text);

// A leading decimal number: optional white space, sign, digits, fraction, exponent; "0x"
// starts a hexadecimal integer. Never accepts "inf", "nan" or hex floats. No number -> NaN.
double parse_leading_float(std::string_view text);

// Splits keeping empty pieces: split("", ";") == {""}, split("a;;b", ";") == {"a", "", "b"}.
// An empty separator splits into single characters (bytes).
std::vector<std::string> split(std::string_view text, std::string_view sep);

// Removes leading/trailing characters of codes 9 to 13 and 32.
std::string trim(std::string_view text);
std::string ltrim(std::string_view text);
std::string rtrim(std::string_view text);
bool is_space_code(char c);

// Minimum and maximum that return NaN when either argument is NaN.
double nan_min(double a, double b);
double nan_max(double a, double b);

// Replaces every occurrence of `from` (non-empty) by `to`.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to);

}  // namespace rt
