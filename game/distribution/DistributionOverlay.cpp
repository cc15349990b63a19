#include "game/distribution/DistributionOverlay.h"

#include "engine/core/States.h"
#include "runtime/Reflect.h"

namespace components::distribution {

DistributionOverlay::DistributionOverlay(double, const std::shared_ptr<vesk::States>& machine)
    : m_machine(machine) {}

void DistributionOverlay::onLeftMousePressed() {}

void DistributionOverlay::onmousemove(const rt::Value&) {}

const rt::TypeInfo& DistributionOverlay::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<DistributionOverlay>("components.distribution.DistributionOverlay")
          .build();
  return info;
}

const rt::TypeInfo& DistributionOverlay::type_info() const {
  return classInfo();
}

}  // namespace components::distribution
