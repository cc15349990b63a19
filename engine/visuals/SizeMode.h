#pragma once
// How a camera maps its virtual world size onto the viewport:
//   fit      the whole world size stays visible (one factor, the smaller ratio);
//   cover    the viewport is filled (one factor, the larger ratio), part of the world is cut;
//   contain  each axis is stretched on its own.
// By name a mode is one shared object per value (compared by identity), printing as
// "SizeMode.fit" and so on.
#include <optional>
#include <string>

#include "renderer/spatial/EnumValue.h"

namespace vesk {

enum class SizeMode : int { fit = 0, cover = 1, contain = 2 };

// "SizeMode." followed by the value's name.
std::string to_string(SizeMode mode);
// The shared object of a mode.
rt::Value size_mode_value(SizeMode mode);
// A mode read by name: its object or its index; otherwise none.
std::optional<SizeMode> size_mode_of(const rt::Value& v);
// The by-name table "vesk.SizeMode".
const rt::TypeInfo& size_mode_info();

}  // namespace vesk
