// The number and text helpers everything leans on, on values from the input: conversions
// never invoke undefined behaviour, printed numbers read back within their 15 digits, byte
// sizes pick the unit whose value is below 1024, premultiplied colours are the exact integer
// truncation, and splitting, trimming and wrapping keep the text's pieces.
// fuzz-seeds: assets/documents/perks_eng.csv assets/documents/tooltips_eng.csv
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/utils/Maths.h"
#include "engine/utils/Utils.h"
#include "fuzz/support/FuzzSupport.h"
#include "runtime/Number.h"

namespace {

void check_number(double d) {
  rt::to_int32_nan_min(d);
  rt::round_to_int32(d);
  const std::string text = rt::number_to_string(d);
  if (std::isfinite(d)) {
    const double back = rt::parse_leading_float(text);
    // Fifteen digits round the largest doubles up past the range ("1.79769313486232e+308").
    const bool rounded_past_max = std::isinf(back) && std::fabs(d) > 1.7976931348623e308;
    if (!(std::fabs(back - d) <= std::fabs(d) * 1e-14) && !rounded_past_max) __builtin_trap();
  }
  vesk::utils::Maths::fixed(d,
                            std::isfinite(d) ? static_cast<int>(std::fmod(std::fabs(d), 12)) : 3);
  vesk::utils::Maths::wrap_angle(d, -180, 180);
  vesk::utils::Maths::sign(d);
}

void check_bytes_to_string(const vesk::utils::Utils& utils, double bytes, int precision) {
  const std::string text = utils.bytes_to_string(bytes, precision);
  if (!(bytes >= 1) || bytes >= std::pow(1024.0, 5)) return;
  const double value = rt::parse_leading_float(text);
  if (!(value >= 1 && value < 1024) || text.find("null") != std::string::npos) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::Bytes in(data, size);
  const vesk::utils::Utils utils;
  const std::string text = in.text(128);

  // Text in: leading numbers, splitting, trimming, wrapping, hashing.
  rt::parse_leading_int(text);
  check_number(rt::parse_leading_float(text));
  const std::string trimmed = rt::trim(text);
  if (rt::trim(trimmed) != trimmed || text.find(trimmed) == std::string::npos) __builtin_trap();
  const std::string sep = in.text(3);
  if (!sep.empty()) {
    std::string joined;
    const auto pieces = rt::split(text, sep);
    for (size_t i = 0; i < pieces.size(); ++i) joined += (i ? sep : "") + pieces[i];
    if (joined != text) __builtin_trap();
    rt::replace_all(text, sep, in.text(3));
  }
  const int column = static_cast<int8_t>(in.byte());
  try {
    utils.text_wrap_column(text, "\n", column);
    if (column < 1) __builtin_trap();
  } catch (const std::invalid_argument&) {
    if (column >= 1) __builtin_trap();
  }
  utils.text_wrap_column(text, "\n", 65536 + column);
  utils.text_wrap_column_knuth_plass(text, column);
  utils.hashdjb2(text);
  utils.path_is_relative(text);

  // Numbers in.
  while (!in.empty()) {
    const double d = in.take<double>();
    check_number(d);
    check_bytes_to_string(utils, std::fabs(d), in.byte() % 8);
    check_bytes_to_string(utils, static_cast<double>(in.take<uint64_t>()), 3);
    const int i = in.index();
    vesk::utils::Maths::nearest_power_of_two(i);
    vesk::utils::Maths::clampi(i, in.index(), in.index());
    rt::nan_min(d, i);
    rt::nan_max(d, i);
    utils.uniqueid(in.take<uint32_t>());

    uint8_t pixel[4] = {in.byte(), in.byte(), in.byte(), in.byte()};
    const uint8_t before[4] = {pixel[0], pixel[1], pixel[2], pixel[3]};
    utils.premultiply_alpha(std::span<uint8_t>(pixel, 4));
    for (int c = 0; c < 3; ++c)
      if (pixel[c] != before[c] * before[3] / 255) __builtin_trap();
  }
  return 0;
}
