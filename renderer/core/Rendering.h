#pragma once
// calvane::utils::Rendering: small conversions the renderer shares.
#include <cstdint>

#include "runtime/Object.h"

namespace calvane::utils {

class Rendering : public rt::Object {
 public:
  // Every blend factor maps to itself; anything that is not one maps to 0.
  static int32_t gl_blend_mode_from_BlendMode(int32_t mode);
  // Four floats a vertex, whatever the primitive type.
  static int32_t get_elements_for_type(int32_t type, int32_t float_count);
  // Horizontal field of view (degrees) to vertical, for an aspect ratio.
  static double fovx_to_y(double fovx, double aspect);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& info();
};

}  // namespace calvane::utils
