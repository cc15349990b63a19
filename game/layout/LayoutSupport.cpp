/*
 * Cleans article lines, measures wrapped text blocks, looks up fonts and textures through
 * ParcelManager with an error naming the owner, builds single grey bar sprites and plays sounds.
 * The functions keep no state of their own and can be called in any order.
 */
#include "game/layout/LayoutSupport.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/core/Audio.h"
#include "engine/core/Vesk.h"
#include "engine/scene/Entity.h"
#include "engine/visuals/Sprite.h"
#include "game/model/ParcelManager.h"
#include "game/ui/ControlSupport.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/core/Texture.h"
#include "renderer/math/Color.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/resource/BitmapFontParser.h"
#include "renderer/spatial/Transform.h"

namespace layout {

const char* const FAKE_TEXT_TEXTURE = "assets/textures/packs/desk.png";

std::string cleanLine(const std::string& text, bool upper) {
  std::string line = text;
  if (upper)
    std::transform(line.begin(), line.end(), line.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  // The search resumes where the pair was erased, so ">>>>" loses both pairs, while ">>>" keeps a
  // single ">" because the remaining ">" has no partner.
  for (size_t at = line.find(">>"); at != std::string::npos; at = line.find(">>", at))
    line.erase(at, 2);
  size_t start = 0;
  // Only leading white space goes; inner and trailing spaces stay, and a line of nothing but white
  // space comes back empty.
  while (start < line.size() && (line[start] == ' ' || (line[start] >= 9 && line[start] <= 13)))
    ++start;
  return line.substr(start);
}

BlockSize measureBlock(const std::string& wrapped, const calvane::BitmapFont& font,
                       double pointSize) {
  BlockSize size;
  int pieces = 0;
  size_t start = 0;
  // Every piece between '\n' characters is measured, so a trailing newline adds an empty piece
  // that counts toward the height but not the width; "a\nbb" gives two pieces and the width of
  // "bb".
  while (true) {
    const size_t end = wrapped.find('\n', start);
    const std::string piece = wrapped.substr(start, end == std::string::npos ? end : end - start);
    size.width = std::max(size.width, font.width_of_line(piece, pointSize, 0));
    ++pieces;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // The font's line height is given at its own point size, so it is scaled; for a 16-point font
  // set at 4 points, scale is 0.25 and a block of three pieces is 0.75 line heights tall.
  const double scale = pointSize / font.info->point_size;
  size.height = font.info->line_height * scale * pieces;
  return size;
}

std::shared_ptr<calvane::BitmapFont> requireFont(const std::string& owner,
                                                 const std::string& name) {
  auto font = ParcelManager::findFont(name);
  // A font with no info, or with a point size that is not positive, counts as not loaded, because
  // measureBlock divides by that point size.
  if (!font || !font->info || font->info->point_size <= 0)
    ui::controlError(owner, "font \"" + name + "\" is not loaded");
  return font;
}

std::shared_ptr<calvane::Texture> requireTexture(const std::string& owner, const std::string& id) {
  auto texture = ParcelManager::findTexture(id);
  if (!texture) ui::controlError(owner, "texture \"" + id + "\" is not loaded");
  return texture;
}

std::shared_ptr<vesk::Sprite> makeFakeBar(const std::string& name,
                                          const std::shared_ptr<calvane::Texture>& texture,
                                          const rt::Value& frame, double x, double y,
                                          double scale, double depth,
                                          const std::shared_ptr<calvane::Transform>& parent) {
  // The frame's uv picks the bar out of the texture and its size is the unscaled size; the x scale
  // stretches it to `scale` pixels while its height stays as the frame's.
  const ui::AtlasFrame f = ui::readFrame(frame);
  auto bar = vesk::Entity::create<vesk::Sprite>(rt::Record::make({
      {"name", name},
      {"texture", texture},
      {"pos", calvane::Vector::create(x, y)},
      {"uv", calvane::Rectangle::create(f.x, f.y, f.w, f.h)},
      {"size", calvane::Vector::create(f.width, f.height)},
      {"origin", calvane::Vector::create(0, 0)},
      {"centered", false},
      {"scale", calvane::Vector::create(scale, 1)},
      {"depth", depth},
      {"color", calvane::Color::create(FAKE_TEXT_R, FAKE_TEXT_G, FAKE_TEXT_B, 1)},
  }));
  // The position is read in the parent's local space, so the bar moves with `parent`.
  bar->transform->set_parent(parent);
  return bar;
}

void playSound(const std::string& name) {
  // Without an audio service the call does nothing.
  if (vesk::Vesk::audio) vesk::Vesk::audio->play(name);
}

}  // namespace layout
