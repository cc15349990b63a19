#include "renderer/resource/BitmapFontParser.h"

#include <cmath>

#include "runtime/Number.h"

namespace vesk::importers::bitmapfont {

namespace {

double number(const BitmapFontParser::Tokens& map, const char* key) {
  auto it = map.find(key);
  if (it == map.end() || !it->second) return std::nan("");
  return rt::parse_leading_float(*it->second);
}

std::optional<int32_t> integer(const BitmapFontParser::Tokens& map, const char* key) {
  auto it = map.find(key);
  if (it == map.end() || !it->second) return std::nullopt;
  return rt::parse_leading_int(*it->second);
}

std::optional<std::string> text(const BitmapFontParser::Tokens& map, const char* key) {
  auto it = map.find(key);
  if (it == map.end()) return std::nullopt;
  return it->second;
}

}  // namespace

BitmapFontInfo BitmapFontParser::parse(const std::optional<std::string>& font_data) {
  if (!font_data || font_data->empty())
    throw BitmapFontParseError("BitmapFont:Parser: _font_data is 0 length");
  BitmapFontInfo info;
  std::vector<std::string> lines = rt::split(*font_data, "\n");
  if (rt::ltrim(lines[0]).rfind("info", 0) != 0)
    throw BitmapFontParseError(
        "BitmapFont; invalid font data specified for parser. Format should be plain ascii text "
        ".fnt file only currently.");
  for (const std::string& line : lines) {
    std::vector<std::string> words = rt::split(line, " ");
    std::string first = words[0];
    parse_token(first, words, info);
  }
  return info;
}

void BitmapFontParser::parse_token(const std::string& first, std::vector<std::string>& tokens,
                                   BitmapFontInfo& info) {
  if (!tokens.empty()) tokens.erase(tokens.begin());
  Tokens map = tokenize_line(tokens);
  if (first == "info") {
    auto face = text(map, "face");
    info.face = face ? std::optional<std::string>(unquote(*face)) : std::nullopt;
    info.point_size = number(map, "size");
  } else if (first == "common") {
    info.line_height = number(map, "lineHeight");
    info.base_size = number(map, "base");
  } else if (first == "page") {
    auto file = text(map, "file");
    info.pages.push_back({integer(map, "id"), file ? trim(unquote(*file)) : std::string()});
  } else if (first == "chars") {
    info.char_count = integer(map, "count");
  } else if (first == "char") {
    BitmapFontChar c;
    c.id = integer(map, "id");
    c.x = number(map, "x");
    c.y = number(map, "y");
    c.width = number(map, "width");
    c.height = number(map, "height");
    c.xoffset = number(map, "xoffset");
    c.yoffset = number(map, "yoffset");
    c.xadvance = number(map, "xadvance");
    c.page = integer(map, "page");
    // A character without an id cannot be looked up; it is left out.
    if (c.id) info.chars[*c.id] = c;
  } else if (first == "kerning") {
    auto a = integer(map, "first");
    auto b = integer(map, "second");
    if (a && b) info.kernings[*a][*b] = number(map, "amount");
  }
}

BitmapFontParser::Tokens BitmapFontParser::tokenize_line(const std::vector<std::string>& tokens) {
  Tokens map;
  for (const std::string& word : tokens) {
    std::vector<std::string> parts = rt::split(word, "=");
    map[parts[0]] = parts.size() > 1 ? std::optional<std::string>(parts[1]) : std::nullopt;
  }
  return map;
}

std::string BitmapFontParser::trim(const std::string& text) {
  return rt::trim(text);
}

std::string BitmapFontParser::unquote(const std::string& text) {
  if (text.find('"') == std::string::npos) return text;
  return rt::replace_all(text, "\"", "");
}

}  // namespace vesk::importers::bitmapfont
