#include "game/distribution/Sales.h"

#include "game/utility/ActionList.h"
#include "runtime/Reflect.h"

namespace components::distribution {

Sales::Sales(double, const std::shared_ptr<action::ActionList>& actions) : m_actions(actions) {}

void Sales::tween(std::function<void()> onComplete) {
  if (onComplete) onComplete();
}

const rt::TypeInfo& Sales::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<Sales>("components.distribution.Sales").build();
  return info;
}

const rt::TypeInfo& Sales::type_info() const {
  return classInfo();
}

}  // namespace components::distribution
