/*
 * Backs the SizeMode enum with one shared object per value, kept in a table built once whose index
 * equals the enum's number. It converts between the enum, those objects and the by-name type
 * table.
 */
#include "engine/visuals/SizeMode.h"

#include <memory>

#include "runtime/Reflect.h"

namespace vesk {

namespace {

class SizeModeValue : public calvane::EnumValue {
 public:
  using EnumValue::EnumValue;
  const rt::TypeInfo& type_info() const override { return size_mode_info(); }
};

const calvane::EnumValues& values() {
  // Order matters: positions 0, 1 and 2 must stay fit, cover and contain, since to_string and
  // size_mode_value index by the enum's number.
  static const calvane::EnumValues all{std::make_shared<SizeModeValue>("SizeMode", 0, "fit"),
                                       std::make_shared<SizeModeValue>("SizeMode", 1, "cover"),
                                       std::make_shared<SizeModeValue>("SizeMode", 2, "contain")};
  return all;
}

}  // namespace

std::string to_string(SizeMode mode) {
  return values()[static_cast<int>(mode)]->toString();
}

rt::Value size_mode_value(SizeMode mode) {
  return rt::Value(values()[static_cast<int>(mode)]);
}

std::optional<SizeMode> size_mode_of(const rt::Value& v) {
  auto i = calvane::enum_index_of(v, values());
  return i ? std::optional(static_cast<SizeMode>(*i)) : std::nullopt;
}

const rt::TypeInfo& size_mode_info() {
  static const rt::TypeInfo table = calvane::enum_type_table("vesk.SizeMode", values());
  return table;
}

}  // namespace vesk
