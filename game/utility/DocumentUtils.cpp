/*
 * Looks up fonts by name and maps alignment names, and wraps text to a width measured in a bitmap
 * font. Both wrapping functions share `wrapWords`, which grows a line word by word and measures
 * each candidate in the given font or the renderer's default. They differ only in the break
 * callback: one joins lines with a break and a prefix into one string, the other collects finished
 * lines in a vector.
 */
#include "game/utility/DocumentUtils.h"

#include <algorithm>

#include "engine/core/Vesk.h"
#include "game/model/ParcelManager.h"
#include "game/utility/ReportOnce.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/core/Renderer.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "runtime/Number.h"

namespace utility {

namespace {

// The caller's font first, then the renderer's default font. With neither, the result is null,
// every width measures 0 and nothing is ever broken.
std::shared_ptr<calvane::BitmapFont> measuringFont(
    const std::shared_ptr<calvane::BitmapFont>& font) {
  if (font) return font;
  return vesk::Vesk::renderer ? vesk::Vesk::renderer->font : nullptr;
}

// The widest line of the text; 0 without a font.
double widthOf(const std::string& text, int pointSize, const calvane::BitmapFont* font) {
  // A zero width never passes the limit, so without a font the text stays on one line.
  if (!font) return 0;
  double widest = 0;
  // Each line between existing breaks is measured on its own. For example, "ab\ncdef" is as wide
  // as "cdef".
  for (const std::string& line : rt::split(text, "\n"))
    widest = std::max(widest, font->width_of_line(line, pointSize));
  return widest;
}

// Walks the words of the text, calling `breakLine(line, word)` where the next word does not
// fit in `width` after the line built so far; gives the last line.
template <typename OnBreak>
std::string wrapWords(const std::string& text, double width, int pointSize,
                      const std::shared_ptr<calvane::BitmapFont>& font, OnBreak breakLine) {
  auto measure = measuringFont(font);
  std::vector<std::string> words = rt::split(text, " ");
  // The first word starts the first line unmeasured, so it stays there even when it is wider than
  // the limit.
  std::string current = words.front();
  for (size_t i = 1; i < words.size(); ++i) {
    std::string candidate = current + " " + words[i];
    // In `wrapTextToBounds`, `current` holds every line so far joined by breaks, with the prefix
    // included. The test therefore compares the widest of those lines, not only the last.
    if (widthOf(candidate, pointSize, measure.get()) > width)
      current = breakLine(current, words[i]);
    else
      current = std::move(candidate);
  }
  // For `wrapTextToBounds` this is the whole wrapped text. For `wrapTextToBoundsArray` it is the
  // final line, which has not been collected yet.
  return current;
}

}  // namespace

// Used only to build the warning text; the lookup itself goes by the bare name.
const std::string DocumentUtils::m_fontPath = "assets/fonts/";

std::shared_ptr<calvane::BitmapFont> DocumentUtils::stringToFont(const std::string& name) {
  auto font = ParcelManager::findFont(name);
  if (!font) reportOnce("font \"" + m_fontPath + name + ".fnt\" is not loaded");
  return font;
}

// Matching is exact and case-sensitive, so "center" falls through to left.
int DocumentUtils::stringToAlignment(const std::string& text) {
  if (text == "Center") return calvane::TextAlign::center;
  if (text == "Right") return calvane::TextAlign::right;
  return calvane::TextAlign::left;
}

calvane::VectorPtr DocumentUtils::stringToAlignmentOffset(const std::string& text, double) {
  if (text == "Left") return calvane::Vector::create(0, 5);
  if (text == "Center") return calvane::Vector::create(-10, 5);
  if (text == "Right") return calvane::Vector::create(20, 5);
  return calvane::Vector::create(0, 0);
}

std::string DocumentUtils::wrapTextToBounds(const std::string& text,
                                            const calvane::Rectangle& bounds, int pointSize,
                                            const std::shared_ptr<calvane::BitmapFont>& font,
                                            const std::string& prefix) {
  // Example: if "a b" fits but "a b c" does not, the result is "a b\n" + prefix + "c".
  return wrapWords(text, bounds.w, pointSize, font,
                   [&prefix](const std::string& line, const std::string& word) {
                     return line + "\n" + prefix + word;
                   });
}

std::vector<std::string> DocumentUtils::wrapTextToBoundsArray(
    const std::string& text, int width, int pointSize,
    const std::shared_ptr<calvane::BitmapFont>& font) {
  std::vector<std::string> lines;
  std::string last = wrapWords(text, width, pointSize, font,
                               [&lines](const std::string& line, const std::string& word) {
                                 // The finished line is stored and the new line starts with just
                                 // the word, so no prefix applies here.
                                 lines.push_back(line);
                                 return word;
                               });
  // The last line is always added, so the result has at least one entry.
  lines.push_back(std::move(last));
  return lines;
}

}  // namespace utility
