#pragma once
// rt::Object: the common base of every engine object that is shared by reference and can be
// reached by name (fields, properties and operations through its TypeInfo table).
#include <memory>

namespace rt {

class TypeInfo;

class Object : public std::enable_shared_from_this<Object> {
 public:
  virtual ~Object() = default;
  // The by-name table of the most derived registered class; the base table is empty.
  virtual const TypeInfo& type_info() const;
};

}  // namespace rt
