#pragma once
// The closed staff book on the desk: slides out of the screen to the right on "hide" (its
// object identifier fires that when a drag starts) and back to the right edge on "show".
// A "show" stops a slide still running; a "hide" does not.
//
// What the screen provides: a `vesk::Sprite` entity to carry it (its size sets how far it
// slides); adding it to anything else is an error.
#include "engine/scene/Component.h"

namespace components::desk {

class EmployeesDesk : public vesk::Component {
 public:
  static constexpr const char* NAME = "EmployeesDesk";

  EmployeesDesk();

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
