#pragma once
// The code points of a UTF-8 text as text layout steps through them: a lead byte of 192-223
// starts a 2-byte sequence, 224-239 a 3-byte one, 240-247 a 4-byte one, any other byte is one
// code point by itself. A sequence cut short by the end of the text is read as far as it goes.
#include <cstdint>
#include <string_view>
#include <vector>

namespace calvane {

std::vector<int32_t> code_points(std::string_view text);

// The text split at every `separator`, empty pieces kept ("" gives one empty piece).
std::vector<std::string_view> split_text(std::string_view text, char separator);

}  // namespace calvane
