#pragma once
// The closed handbook on the desk: slides up out of view on "hide" (its object identifier fires
// that when a drag starts) and back to the top edge on "show". Neither stops a slide still
// running, so the later slide decides where the book rests.
//
// What the screen provides: the sprite "handbook" (frame "handbook/handbook" of the desk pack)
// with a MouseEvents, an ObjectIdentifier "handbook" and a ReturnToOriginDrop; adding this to
// anything but a `vesk::Sprite` is an error.
#include "engine/scene/Component.h"

namespace components::desk {

class HandbookDesk : public vesk::Component {
 public:
  static constexpr const char* NAME = "HandbookDesk";

  HandbookDesk();

  void init() override {}
  void onadded() override;
  void onremoved() override {}
  void ondestroy() override {}

  // The payload is not read.
  virtual void show(const rt::Value& event);
  virtual void hide(const rt::Value& event);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();
};

}  // namespace components::desk
