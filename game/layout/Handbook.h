#pragma once
// The open handbook: its pages on the picked-up handbook sprite, turned with the mouse.
//
// What the screen provides: the sprite "handbook_picked_up" (hidden and inactive) with a
// MouseEvents, an ObjectIdentifier "handbook" and a ReturnToOriginDrop; this component is
// given the desk pack's atlas data.
#include "engine/scene/Component.h"
#include "runtime/Value.h"

namespace components {

class Handbook : public vesk::Component {
 public:
  static constexpr const char* NAME = "Handbook";

  // `data`: the desk pack's atlas data, whose frames the pages are cut from.
  explicit Handbook(rt::Value data);

  void onremoved() override {}
  void ondestroy() override {}

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();

 protected:
  rt::Value m_data;
};

}  // namespace components
