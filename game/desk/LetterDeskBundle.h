#pragma once
// The week's letters as a small stack at the top edge of the desk, 38 % across. When the
// pointer comes over the stack the small sheets fan out side by side, each lifting a little
// while the pointer is over it; when the pointer leaves the row they slide back into the
// stack. A small sheet can be dragged out of the row (onto the desk mat to be read); while the
// mouse button is held on an object the stack does not open. The bundle makes one open-sheet
// sprite with a Letter per letter of the week (LetterManager::GetLettersByRequirements).
//
// The desk screen makes one with `LetterDeskBundle::create()`, keeps it, and provides what
// the letters need (see Letter.h: the "desk" pack's letter frames, the fonts "pagenumber"
// and "handwritten_2"), the "deskmat" that opens a dropped letter and "cursor". Every frame
// is the screen's pointer update and the dispatcher's drag state.
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Entity.h"

namespace vesk {
class Sprite;
}

namespace components::desk {

class LetterDeskBundle : public vesk::Entity {
 public:
  static constexpr const char* NAME = "LetterDeskBundle";
  // Horizontal percentage of the stack point P, which lies on the top edge.
  static constexpr double LETTER_ORIGIN_X = 38.0;
  static constexpr double SLIDE_SECONDS = 0.2;
  using SpritePtr = std::shared_ptr<vesk::Sprite>;

  // The bundle with the week's letters, in the default scene.
  static std::shared_ptr<LetterDeskBundle> create();

  // The open sheets, in creation order.
  std::vector<SpritePtr> m_letters;
  // Keeps the row open while the pointer is inside.
  SpritePtr m_bundleOpenArea;
  // Opens the stack when the pointer enters it.
  SpritePtr m_bundleClosedArea;
  bool isOpen = false;

  void construct(const rt::RecordPtr& options) override;
  // The hover logic; the step is not used.
  void update(double dt) override;

  virtual void onEnterArea(const rt::Value& event);
  virtual void onLeaveArea(const rt::Value& event);
  // "mouse.on_enter" / "mouse.on_exit" of a small sheet: the payload's `to` is the sheet.
  virtual void onHoverLetterEnter(const rt::Value& event);
  virtual void onHoverLetterExit(const rt::Value& event);
  // "show" / "hide" of a small sheet: the payload is the sheet.
  virtual void showSmall(const rt::Value& event);
  virtual void hideSmall(const rt::Value&) {}
  virtual void onDrop(const rt::Value&) {}
  // "mouse.on_drag" of a small sheet: the payload is the sheet.
  virtual void onDragSmallLetter(const rt::Value& event);
  virtual void onActivate(const rt::Value& event);
  virtual void onInactivate(const rt::Value& event);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();

 private:
  SpritePtr smallOf(const SpritePtr& open) const;
  void slide(const SpritePtr& sheet, double x, double y, std::function<void()> done = {});
};

}  // namespace components::desk
