/*
 * Decodes UTF-8 into code points and splits text at a separator, both by plain byte scanning
 * without validation.
 */
#include "renderer/core/CodePoints.h"

namespace calvane {

std::vector<int32_t> code_points(std::string_view text) {
  std::vector<int32_t> out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    auto lead = static_cast<uint8_t>(text[i]);
    size_t extra = 0;
    int32_t code = lead;
    if (lead >= 192 && lead <= 223) {
      extra = 1;
      // For "é", bytes C3 A9: the lead 195 keeps 195 & 0x1F = 3, then (3 << 6) | (0xA9 & 0x3F) =
      // 192 + 41 = 233.
      code = lead & 0x1F;
    } else if (lead >= 224 && lead <= 239) {
      extra = 2;
      code = lead & 0x0F;
    } else if (lead >= 240 && lead <= 247) {
      extra = 3;
      code = lead & 0x07;
    }
    ++i;
    // Each continuation byte adds six bits, and its top bits are not checked.
    for (size_t k = 0; k < extra && i < text.size(); ++k, ++i)
      code = (code << 6) | (static_cast<uint8_t>(text[i]) & 0x3F);
    out.push_back(code);
  }
  return out;
}

// Each separator ends a piece, so "a\n\nb" gives "a", "", "b", and a trailing separator leaves an
// empty last piece.
std::vector<std::string_view> split_text(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  for (;;) {
    size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace calvane
