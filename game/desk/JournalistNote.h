#pragma once
// The parts both desk notes that name a journalist share (the refusal note and the
// no-content note): the name label, the buttons that alone take input while the note is up,
// and showing and hiding them.
#include <memory>
#include <string>
#include <vector>

#include "game/model/ParcelManager.h"
#include "renderer/math/Forward.h"

namespace vesk {
class Entity;
class Text;
}  // namespace vesk
namespace ui {
class SpriteButton;
}

namespace components::desk {

class JournalistNote {
 public:
  static calvane::ColorPtr NAME_LBL_COLOR();
  static calvane::ColorPtr BTN_NORMAL_COLOR();
  static calvane::ColorPtr BTN_HOVER_COLOR();

  // The "desk" pack and the "pagenumber" font; throws naming what is missing.
  static AtlasBundlePtr deskPack(const std::string& owner);

  // The name label at (14, 3) on the note, one above it.
  static std::shared_ptr<vesk::Text> makeLabel(const std::shared_ptr<vesk::Entity>& note,
                                               double noteDepth, const std::string& owner);
  // A centred button of the frame at `pos` on the note, one above it, that darkens under the
  // pointer and runs `onUp` when released over it.
  static std::shared_ptr<ui::SpriteButton> makeButton(const std::shared_ptr<vesk::Entity>& note,
                                                      double noteDepth, const std::string& name,
                                                      const std::string& frame, double x,
                                                      double y, std::function<void()> onUp,
                                                      const std::string& owner);

  // Shows note and label, names the journalist (throws `missing` for an index without one,
  // before anything is inactivated), then leaves only the buttons taking input.
  static void show(const std::shared_ptr<vesk::Entity>& note,
                   const std::shared_ptr<vesk::Text>& label,
                   const std::vector<std::shared_ptr<ui::SpriteButton>>& buttons, int index,
                   const std::string& missing);
  // Hides everything and hands input back to every entity but the hidden buttons.
  static void hide(const std::shared_ptr<vesk::Entity>& note,
                   const std::shared_ptr<vesk::Text>& label,
                   const std::vector<std::shared_ptr<ui::SpriteButton>>& buttons);
};

}  // namespace components::desk
