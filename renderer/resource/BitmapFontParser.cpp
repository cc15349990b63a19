/*
 * Turns the text of a bitmap-font description into a BitmapFontInfo. parse checks the text, splits
 * it into lines and hands each line's words to parse_token. parse_token drops the keyword, builds
 * a key-to-value map with tokenize_line and copies the keys it knows into the record. The readers
 * below pull one key from that map. Lines are applied in order, so a later info, common or chars
 * line overwrites an earlier one, pages accumulate, and characters and kerning pairs are keyed by
 * id.
 */
#include "renderer/resource/BitmapFontParser.h"

#include <cmath>

#include "runtime/Number.h"

namespace vesk::importers::bitmapfont {

namespace {

// A bare word such as bold, stored without a value, reads the same as a missing key: NaN.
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

// Gives the raw value with its quotes still on; a bare word and a missing key both give no value.
std::optional<std::string> text(const BitmapFontParser::Tokens& map, const char* key) {
  auto it = map.find(key);
  if (it == map.end()) return std::nullopt;
  return it->second;
}

// The line's space-separated words, keeping empty ones; a space between double quotes belongs
// to its word (face="Deja Sans").
std::vector<std::string> split_words(const std::string& line) {
  // Starts with one empty word so the first character has a word to join. An empty line therefore
  // still yields one word, which parse relies on when it reads words[0]. Two spaces in a row give
  // an empty word: "char  id=1" splits as "char", "", "id=1".
  std::vector<std::string> words(1);
  bool quoted = false;
  for (char c : line) {
    // The quote itself stays in the word, and an unmatched quote makes the rest of the line one
    // word.
    if (c == '"') quoted = !quoted;
    if (c == ' ' && !quoted)
      words.emplace_back();
    else
      words.back() += c;
  }
  return words;
}

}  // namespace

BitmapFontInfo BitmapFontParser::parse(const std::optional<std::string>& font_data) {
  if (!font_data || font_data->empty())
    throw BitmapFontParseError("BitmapFont:Parser: _font_data is 0 length");
  BitmapFontInfo info;
  // Editors may save the description with a UTF-8 byte-order mark.
  std::string_view data(*font_data);
  if (data.substr(0, 3) == "\xEF\xBB\xBF") data.remove_prefix(3);
  // Only "\n" separates lines, so a "\r" before it stays on that line's last word.
  std::vector<std::string> lines = rt::split(data, "\n");
  // This is a prefix test after left-trimming: leading spaces are allowed, and only the first line
  // is checked.
  if (rt::ltrim(lines[0]).rfind("info", 0) != 0)
    throw BitmapFontParseError(
        "BitmapFont; invalid font data specified for parser. Format should be plain ascii text "
        ".fnt file only currently.");
  for (const std::string& line : lines) {
    std::vector<std::string> words = split_words(line);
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
    // Fields whose keys are absent become NaN from number(), not the struct's zero defaults.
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
    size_t eq = word.find('=');
    if (eq == std::string::npos) {
      map[word] = std::nullopt;
      continue;
    }
    // A quoted value is taken whole, "=" included; a bare one ends at the next "=".
    std::string value = word.substr(eq + 1);
    // A bare value ends at the next "=": "a=1=2" stores "1" under "a". A word that starts with "="
    // stores its value under an empty key.
    if (value.empty() || value[0] != '"') value = value.substr(0, value.find('='));
    map[word.substr(0, eq)] = value;
  }
  return map;
}

std::string BitmapFontParser::trim(const std::string& text) {
  return rt::trim(text);
}

std::string BitmapFontParser::unquote(const std::string& text) {
  // Removes every double quote, inner ones too, so a"b" becomes ab.
  if (text.find('"') == std::string::npos) return text;
  return rt::replace_all(text, "\"", "");
}

}  // namespace vesk::importers::bitmapfont
