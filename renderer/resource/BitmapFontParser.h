#pragma once
// Reads the plain-text bitmap-font description (".fnt") into a font info record: face, sizes,
// pages, characters and kerning pairs. Lines are a keyword and space-separated key=value words
// (a double-quoted value may hold spaces and "="); a UTF-8 byte-order mark at the start is
// skipped. Unknown keywords and keys are ignored, unreadable numbers give NaN and unreadable
// integers no value. Only an empty text or one whose first line is not "info" is an error.
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vesk::importers::bitmapfont {

struct BitmapFontChar {
  std::optional<int32_t> id;
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  double xoffset = 0;
  double yoffset = 0;
  double xadvance = 0;
  std::optional<int32_t> page;
};

struct BitmapFontPage {
  std::optional<int32_t> id;
  std::string file;
};

struct BitmapFontInfo {
  std::optional<std::string> face;
  std::map<int32_t, BitmapFontChar> chars;
  double point_size = 0;
  double base_size = 0;
  std::optional<int32_t> char_count = 0;
  double line_height = 0;
  std::vector<BitmapFontPage> pages;
  // first character id -> second character id -> amount
  std::map<int32_t, std::map<int32_t, double>> kernings;
};

// The parser's errors; what() is the message.
class BitmapFontParseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class BitmapFontParser {
 public:
  using Tokens = std::map<std::string, std::optional<std::string>>;

  static BitmapFontInfo parse(const std::optional<std::string>& font_data);
  // Removes the keyword from `tokens` and applies the line to `info`.
  static void parse_token(const std::string& first, std::vector<std::string>& tokens,
                          BitmapFontInfo& info);
  static Tokens tokenize_line(const std::vector<std::string>& tokens);
  static std::string trim(const std::string& text);
  static std::string unquote(const std::string& text);
};

}  // namespace vesk::importers::bitmapfont
