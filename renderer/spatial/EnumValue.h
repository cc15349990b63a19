#pragma once
// The camera's two enumerations and their by-name form. C++ code uses the enum classes; option
// records and by-name access carry an EnumValue object (one shared instance per value, so values
// compare by identity), which prints as "ProjectionType.ortho" and so on.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Object.h"
#include "runtime/Value.h"

namespace calvane {

enum class ProjectionType : int { ortho = 0, perspective = 1, custom = 2 };
enum class FOVType : int { vertical = 0, horizontal = 1 };

class EnumValue : public rt::Object {
 public:
  EnumValue(std::string type_name, int index, std::string name)
      : type_name(std::move(type_name)), index(index), name(std::move(name)) {}
  const std::string type_name;
  const int index;
  const std::string name;
  std::string toString() const { return type_name + "." + name; }
  const rt::TypeInfo& type_info() const override;
};

// One enumeration's values, in index order.
using EnumValues = std::vector<std::shared_ptr<EnumValue>>;
// The index a value read from a record stands for: one of `values` or an index in range.
std::optional<int> enum_index_of(const rt::Value& v, const EnumValues& values);
// The by-name table of an enumeration named `dotted`: each value is a static, and creation by
// name takes the value's name and no arguments. `values` must outlive the table.
rt::TypeInfo enum_type_table(const char* dotted, const EnumValues& values);

rt::Value enum_value(ProjectionType v);
rt::Value enum_value(FOVType v);
// A value read from an option record: the enumeration's object or its index; otherwise none.
std::optional<ProjectionType> projection_type_of(const rt::Value& v);
std::optional<FOVType> fov_type_of(const rt::Value& v);

// The by-name tables "calvane.ProjectionType" and "calvane.FOVType": each value is a static,
// and creation by name takes the value's name and no arguments.
const rt::TypeInfo& projection_type_info();
const rt::TypeInfo& fov_type_info();

}  // namespace calvane
