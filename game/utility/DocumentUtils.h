#pragma once
// Text helpers of the game's documents: fonts by name, alignment names, and word wrapping to
// a width measured in a bitmap font.
#include <memory>
#include <string>
#include <vector>

#include "renderer/math/Forward.h"

namespace calvane {
class BitmapFont;
}

namespace utility {

class DocumentUtils {
 public:
  DocumentUtils() = delete;

  static const std::string m_fontPath;

  // The loaded font "assets/fonts/<name>.fnt" with nearest filtering; null (and one log line
  // per name) when it is not loaded.
  static std::shared_ptr<calvane::BitmapFont> stringToFont(const std::string& name);
  // "Left", "Center", "Right"; any other text is left.
  static int stringToAlignment(const std::string& text);
  // The nudge a text of that alignment gets; (0, 0) for unknown names. `unused` is ignored.
  static calvane::VectorPtr stringToAlignmentOffset(const std::string& text, double unused = 0);

  // Breaks the text at spaces wherever the next word would pass `bounds.w` at that point size,
  // starting each new line with `prefix`. Only the width is used; a word wider than the bounds
  // keeps a line of its own; line breaks already in the text stay and end lines when measuring.
  // A null font measures in the renderer's default font (and nothing without a renderer).
  static std::string wrapTextToBounds(const std::string& text, const calvane::Rectangle& bounds,
                                      int pointSize,
                                      const std::shared_ptr<calvane::BitmapFont>& font,
                                      const std::string& prefix = "");
  // The same measure, giving the lines instead of one text.
  static std::vector<std::string> wrapTextToBoundsArray(
      const std::string& text, int width, int pointSize,
      const std::shared_ptr<calvane::BitmapFont>& font);
};

}  // namespace utility
