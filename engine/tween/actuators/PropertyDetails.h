/*
 * One property being tweened on one target: its value at eased progress e is start + change * e.
 * The isField flag picks whether it is written as a field or as a property.
 */
#pragma once
// One tweened property of one target.
#include <memory>
#include <string>

#include "runtime/Value.h"

namespace vesk::tween::actuators {

class PropertyDetails {
 public:
  PropertyDetails(rt::Value target, std::string propertyName, double start, double change,
                  bool isField = true)
      : change(change),
        isField(isField),
        propertyName(std::move(propertyName)),
        start(start),
        target(std::move(target)) {}
  virtual ~PropertyDetails() = default;

  // A signed distance; the end value is start + change.
  double change;
  // Picks field access when true and property access when false.
  bool isField;
  std::string propertyName;
  double start;
  rt::Value target;
};

using PropertyDetailsPtr = std::shared_ptr<PropertyDetails>;

}  // namespace vesk::tween::actuators
