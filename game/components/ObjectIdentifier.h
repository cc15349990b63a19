#pragma once
// Names a draggable desk object by its kind ("paper", "letter_rebel", "handbook" ...). Drop
// targets read the kind to decide what was dropped on them; while the object is dragged the
// kind picks the picture of the drag cursor (the scene's "cursor" entity), and most kinds hide
// the object itself until it is dropped. Every release hides the drag cursor again.
#include <string>

#include "engine/scene/Component.h"

namespace components {

class ObjectIdentifier : public vesk::Component {
 public:
  static constexpr const char* NAME = "ObjectIdentifier";

  explicit ObjectIdentifier(std::string id);

  std::string m_id;

  void init() override;
  void onremoved() override {}
  void ondestroy() override {}

  virtual std::string get_ID() const;
  virtual std::string set_ID(const std::string& value);
  // "mouse.on_drag" and "mouse.on_release" of the entity; payloads are not read.
  virtual void onDrag(const rt::Value& event);
  virtual void onRelease(const rt::Value& event);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();
};

}  // namespace components
