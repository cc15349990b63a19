#pragma once
// A property moved along a component path rather than from start by change.
#include "engine/tween/IComponentPath.h"
#include "engine/tween/actuators/PropertyDetails.h"

namespace vesk::tween::actuators {

class PropertyPathDetails : public PropertyDetails {
 public:
  PropertyPathDetails(rt::Value target, std::string propertyName, IComponentPathPtr path,
                      bool isField = true)
      : PropertyDetails(std::move(target), std::move(propertyName), 0, 0, isField),
        path(std::move(path)) {}
  IComponentPathPtr path;
};

}  // namespace vesk::tween::actuators
