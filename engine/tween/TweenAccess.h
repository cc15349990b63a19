#pragma once
// How the tween engine reaches its targets by name. Plain records are bags of named fields;
// instances of declared classes answer through their by-name tables, where a property's
// accessor takes precedence over the stored field.
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Value.h"

namespace vesk::tween::access {

// Field names of a record in its order, or the listed instance fields of an object.
std::vector<std::string> field_names(const rt::Value& object);
// True only for a plain record holding that field.
bool has_field(const rt::Value& object, std::string_view name);
rt::Value get_field(const rt::Value& object, std::string_view name);
void set_field(const rt::Value& object, std::string_view name, const rt::Value& value);
rt::Value get_property(const rt::Value& object, std::string_view name);
// Raises rt::ReflectError when an object has no writable such name.
void set_property(const rt::Value& object, std::string_view name, const rt::Value& value);
// A field when the object has it, otherwise through the accessor.
rt::Value read(const rt::Value& object, std::string_view name);
void write(const rt::Value& object, std::string_view name, const rt::Value& value);
// A number reads as itself; anything else as 0.
double to_number(const rt::Value& v);
// The identity of a target, the key of its library.
const void* identity(const rt::Value& target);

}  // namespace vesk::tween::access
