#pragma once
// The renderer's named GL constants: primitive types (draw modes), blend factors and blend
// equations. Each value is the OpenGL enum of the same meaning, so it goes to GL as it is.
#include <cstdint>

#include "runtime/Reflect.h"

namespace calvane {

struct PrimitiveType {
  static constexpr int32_t unknown = -1;
  static constexpr int32_t line_strip = 3;
  static constexpr int32_t line_loop = 2;
  static constexpr int32_t lines = 1;
  static constexpr int32_t triangle_strip = 5;
  static constexpr int32_t triangles = 4;
  static constexpr int32_t triangle_fan = 6;
  static constexpr int32_t points = 0;

  static const rt::TypeInfo& info();
};

struct BlendMode {
  static constexpr int32_t zero = 0;
  static constexpr int32_t one = 1;
  static constexpr int32_t src_color = 768;
  static constexpr int32_t one_minus_src_color = 769;
  static constexpr int32_t src_alpha = 770;
  static constexpr int32_t one_minus_src_alpha = 771;
  static constexpr int32_t dst_alpha = 772;
  static constexpr int32_t one_minus_dst_alpha = 773;
  static constexpr int32_t dst_color = 774;
  static constexpr int32_t one_minus_dst_color = 775;
  static constexpr int32_t src_alpha_saturate = 776;

  static const rt::TypeInfo& info();
};

struct BlendEquation {
  static constexpr int32_t add = 32774;
  static constexpr int32_t subtract = 32778;
  static constexpr int32_t reverse_subtract = 32779;

  static const rt::TypeInfo& info();
};

}  // namespace calvane
