#pragma once
// The layout and distribution of the week's paper, which the desk screen opens when the player
// sends the desk's work to print. A plain object, not an entity: it builds and keeps the
// entities of both views and hears the pointer only through the desk screen's two forwards.
#include <memory>

#include "runtime/Object.h"
#include "runtime/Value.h"

namespace vesk {
class States;
}

namespace components::distribution {

class DistributionOverlay : public rt::Object {
 public:
  // The desk gives depth 200 and the screens' machine; building empties the default scene.
  DistributionOverlay(double depth, const std::shared_ptr<vesk::States>& machine);

  // Forwarded by the desk screen: every left-button release while the overlay exists, and
  // every pointer move while play is allowed (`event` is the engine's mouse event).
  virtual void onLeftMousePressed();
  virtual void onmousemove(const rt::Value& event);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();

 protected:
  std::weak_ptr<vesk::States> m_machine;
};

}  // namespace components::distribution
