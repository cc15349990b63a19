#pragma once
// What the layout paper and the page miniatures share: the cleaning of an article line before
// it is set in type, the measure of a wrapped block, the grey bars that stand for text, and the
// look-ups of the fonts and textures they need (a missing one is an error naming it, raised
// when the object is built rather than later in the middle of a drop).
#include <memory>
#include <string>

#include "runtime/Value.h"

namespace calvane {
class BitmapFont;
class Texture;
class Transform;
}  // namespace calvane
namespace vesk {
class Sprite;
}

namespace layout {

// The bars' grey and the texture they are drawn from.
extern const char* const FAKE_TEXT_TEXTURE;
inline constexpr double FAKE_TEXT_R = 163.0 / 255, FAKE_TEXT_G = 157.0 / 255,
                        FAKE_TEXT_B = 136.0 / 255;
// Vertical distance between two bars.
inline constexpr double FAKE_TEXT_STEP = 6;

// The line as set: upper-cased when `upper`, every ">>" removed, then leading white space
// (codes 9 to 13 and 32) removed.
std::string cleanLine(const std::string& text, bool upper);

// Width of the widest line and height of the block of a wrapped text at that point size.
struct BlockSize {
  double width = 0;
  double height = 0;
};
BlockSize measureBlock(const std::string& wrapped, const calvane::BitmapFont& font,
                       double pointSize);

// The loaded font "assets/fonts/<name>.fnt"; raises std::runtime_error "<owner>:: font \"name\"
// is not loaded" when it is missing or has no point size to scale from.
std::shared_ptr<calvane::BitmapFont> requireFont(const std::string& owner,
                                                 const std::string& name);
// The loaded texture of that asset id; raises "<owner>:: texture \"id\" is not loaded".
std::shared_ptr<calvane::Texture> requireTexture(const std::string& owner, const std::string& id);

// One grey bar of `scale` pixels (the frame is one pixel wide) at (x, y), its transform hung
// from `parent`, drawn at `depth`. `frame` is an atlas frame value { uv, size }.
std::shared_ptr<vesk::Sprite> makeFakeBar(const std::string& name,
                                          const std::shared_ptr<calvane::Texture>& texture,
                                          const rt::Value& frame, double x, double y,
                                          double scale, double depth,
                                          const std::shared_ptr<calvane::Transform>& parent);

// Plays a sound by name through the engine's audio service, if there is one.
void playSound(const std::string& name);

}  // namespace layout
