#pragma once
// The orders in which three Euler angles compose a rotation; the Euler conversions of vectors,
// quaternions and matrices take them as plain integers (any other value leaves angles as they
// are).
#include "runtime/Object.h"

namespace calvane {

class ComponentOrder : public rt::Object {
 public:
  static constexpr int XYZ = 0;  // Rx Ry Rz
  static constexpr int YXZ = 1;  // Ry Rx Rz
  static constexpr int ZXY = 2;  // Rz Rx Ry
  static constexpr int ZYX = 3;  // Rz Ry Rx
  static constexpr int YZX = 4;  // Ry Rz Rx
  static constexpr int XZY = 5;  // Rx Rz Ry

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& info();
};

}  // namespace calvane
