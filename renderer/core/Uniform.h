#pragma once
// calvane::Uniform: one named uniform value of a shader, with the kind fixed when the record
// was made and the GL location it was looked up at. Objects (vectors, matrices, colours,
// textures) are held by reference, so changes made to them in place are sent next time.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "renderer/math/Forward.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace calvane {

class Texture;

struct UniformType {
  static constexpr int32_t unknown = 0;
  static constexpr int32_t int_ = 1;    // "int" by name
  static constexpr int32_t float_ = 2;  // "float" by name
  static constexpr int32_t vector2 = 3;
  static constexpr int32_t vector3 = 4;
  static constexpr int32_t vector4 = 5;
  static constexpr int32_t matrix4 = 8;
  static constexpr int32_t color = 9;
  static constexpr int32_t texture = 10;
};

using UniformValue = std::variant<std::monostate, int32_t, double, VectorPtr, MatrixPtr, ColorPtr,
                                  std::shared_ptr<Texture>>;

class Uniform;
using UniformPtr = std::shared_ptr<Uniform>;

class Uniform : public rt::Object {
 public:
  Uniform(std::string name, UniformValue value, int32_t type, rt::Value location)
      : name(std::move(name)), value(std::move(value)), type(type), location(std::move(location)) {}

  std::string name;
  UniformValue value;
  int32_t type = UniformType::unknown;
  // As GL gave it (-1 for a name the program does not use); null when asked with no program.
  rt::Value location;

  // The value read as a number (null and objects read as 0).
  double number() const;
  rt::Value value_of() const;

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& type_table();
};

}  // namespace calvane
