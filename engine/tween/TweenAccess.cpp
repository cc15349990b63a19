/*
 * Implements by-name reading and writing on tween targets: records are checked for an own field
 * first, everything else goes through runtime property access, and a refused write raises an error
 * only for class instances.
 */
#include "engine/tween/TweenAccess.h"

#include "runtime/Reflect.h"

namespace vesk::tween::access {

std::vector<std::string> field_names(const rt::Value& object) {
  if (object.is_record()) return object.as_record()->keys();
  // Objects report their listed instance fields; any other kind of value reports none.
  if (object.is_object()) return rt::fields_of(*object.as_object());
  return {};
}

bool has_field(const rt::Value& object, std::string_view name) {
  return object.is_record() && object.as_record()->has(name);
}

rt::Value get_field(const rt::Value& object, std::string_view name) {
  return rt::get(object, name, rt::Access::Plain);
}

namespace {
void store(const rt::Value& object, std::string_view name, const rt::Value& value,
           rt::Access mode) {
  // Writing to null does nothing.
  if (object.is_null()) return;
  // A refused write throws only for a class instance; on a record or any other value it is dropped
  // silently.
  if (!rt::set(object, name, value, mode) && object.is_object())
    throw rt::ReflectError("invalid field '" + std::string(name) + "' on " +
                           object.as_object()->type_info().name);
}
}  // namespace

void set_field(const rt::Value& object, std::string_view name, const rt::Value& value) {
  store(object, name, value, rt::Access::Plain);
}

rt::Value get_property(const rt::Value& object, std::string_view name) {
  return rt::get(object, name, rt::Access::Property);
}

void set_property(const rt::Value& object, std::string_view name, const rt::Value& value) {
  store(object, name, value, rt::Access::Property);
}

rt::Value read(const rt::Value& object, std::string_view name) {
  // Only records answer has_field, so objects are always read through property access, where an
  // accessor takes precedence over the stored field.
  return has_field(object, name) ? get_field(object, name) : get_property(object, name);
}

void write(const rt::Value& object, std::string_view name, const rt::Value& value) {
  if (has_field(object, name))
    set_field(object, name, value);
  else
    set_property(object, name, value);
}

double to_number(const rt::Value& v) {
  return v.is_number() ? v.as_number() : 0.0;
}

const void* identity(const rt::Value& target) {
  // Records, objects, arrays and functions are keyed by their shared heap pointer, so two values
  // that refer to one instance share a library; every other kind yields null.
  switch (target.kind()) {
    case rt::Value::Kind::Record:
      return target.as_record().get();
    case rt::Value::Kind::Object:
      return target.as_object().get();
    case rt::Value::Kind::Array:
      return target.as_array().get();
    case rt::Value::Kind::Function:
      return target.as_function().get();
    default:
      return nullptr;
  }
}

}  // namespace vesk::tween::access
