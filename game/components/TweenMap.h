#pragma once
// Named target positions for the owning entity; `fire(name)` slides the entity there in 0.2
// seconds. A stored vector is kept by reference, so moving it moves the target.
#include <map>
#include <string>

#include "engine/scene/Component.h"
#include "renderer/math/Forward.h"

namespace components {

class TweenMap : public vesk::Component {
 public:
  static constexpr const char* NAME = "TweenMap";
  static constexpr double DURATION = 0.2;

  TweenMap();

  std::map<std::string, calvane::VectorPtr> m_map;

  // A later slide of the same entity replaces the running one. Raises
  // "TweenMap:: Tried to activate tween <name>. Tween does not exist" for a name never set.
  virtual void fire(const std::string& name);
  virtual void set(const std::string& name, const calvane::VectorPtr& position);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();
};

}  // namespace components
