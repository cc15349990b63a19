/*
 * Answers name lookups, reads, writes and calls against TypeInfo tables, and keeps the dotted-name
 * registry of classes. Each lookup starts at the object's most derived table and follows `base`
 * pointers, so a derived entry hides a base entry of the same name. get and set try properties
 * only in Property mode, then plain fields. get then falls back to operations, returned bound to
 * the object, and to statics. The Value overloads send records to their own map access and objects
 * to the functions here. ClassRegistry maps names to tables and builds objects through each
 * table's factory.
 */
#include "runtime/Reflect.h"

#include "runtime/Number.h"

namespace rt {

namespace {
// The member pointer chooses which list to search, so one walk serves fields, properties, methods
// and statics.
template <typename T>
const T* find_in(const TypeInfo* info, std::vector<T> TypeInfo::*list, std::string_view n) {
  for (; info; info = info->base)
    for (const auto& item : info->*list)
      if (item.name == n) return &item;
  return nullptr;
}
Value bound(Object& obj, const MethodInfo& m) {
  // The bound operation keeps the object alive when it is shared; a stack object is reached
  // by address and must outlive the function.
  auto keep = obj.weak_from_this().lock();
  // The function also keeps a pointer into the table's method list. That table must therefore stay
  // alive and unchanged as long as the function does.
  Object* raw = &obj;
  const MethodInfo* method = &m;
  return Value(Function([keep, raw, method](const Args& a) { return method->call(*raw, a); }));
}
}  // namespace

const FieldInfo* TypeInfo::find_field(std::string_view n) const {
  return find_in(this, &TypeInfo::fields, n);
}
const FieldInfo* TypeInfo::find_property(std::string_view n) const {
  return find_in(this, &TypeInfo::properties, n);
}
const MethodInfo* TypeInfo::find_method(std::string_view n) const {
  return find_in(this, &TypeInfo::methods, n);
}
const StaticInfo* TypeInfo::find_static(std::string_view n) const {
  return find_in(this, &TypeInfo::statics, n);
}
bool TypeInfo::is_a(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}
const TypeInfo& TypeInfo::empty() {
  static const TypeInfo info{};
  return info;
}

Value get(Object& obj, std::string_view name, Access mode) {
  const TypeInfo& info = obj.type_info();
  // In Plain mode properties are skipped entirely, so a field and a property may share a name.
  if (mode == Access::Property)
    if (const FieldInfo* p = info.find_property(name)) return p->get(obj);
  if (const FieldInfo* f = info.find_field(name)) return f->get(obj);
  // A method is returned bound to this object. A static is returned as its function, with no
  // object attached.
  if (const MethodInfo* m = info.find_method(name)) return bound(obj, *m);
  if (const StaticInfo* s = info.find_static(name)) return Value(s->call);
  return Value();
}

bool set(Object& obj, std::string_view name, const Value& value, Access mode) {
  const TypeInfo& info = obj.type_info();
  if (mode == Access::Property) {
    // A read-only property does not stop the write: it falls through to a writable field of the
    // same name.
    if (const FieldInfo* p = info.find_property(name); p && p->set) {
      p->set(obj, value);
      return true;
    }
  }
  if (const FieldInfo* f = info.find_field(name); f && f->set) {
    f->set(obj, value);
    return true;
  }
  // Methods and statics are never writable by name.
  return false;
}

bool has(Object& obj, std::string_view name) {
  const TypeInfo& info = obj.type_info();
  return info.find_property(name) || info.find_field(name) || info.find_method(name) ||
         info.find_static(name);
}

Value call(Object& obj, std::string_view name, const Args& args) {
  // A method wins over a static of the same name. An unknown name throws rather than returning
  // null, unlike get.
  if (const MethodInfo* m = obj.type_info().find_method(name)) return m->call(obj, args);
  if (const StaticInfo* s = obj.type_info().find_static(name)) return s->call(args);
  throw ReflectError("no operation '" + std::string(name) + "' on " + obj.type_info().name);
}

std::vector<std::string> fields_of(const Object& obj) {
  std::vector<const TypeInfo*> chain;
  // Inserting at the front reverses the walk. A Derived→Base chain becomes [Base, Derived], so
  // base fields are listed first.
  for (const TypeInfo* t = &obj.type_info(); t; t = t->base) chain.insert(chain.begin(), t);
  std::vector<std::string> out;
  for (const TypeInfo* t : chain) out.insert(out.end(), t->listed.begin(), t->listed.end());
  return out;
}

Value get(const Value& target, std::string_view name, Access mode) {
  // Records ignore the access mode and read their own map.
  if (target.is_record()) return target.as_record()->get(name);
  if (target.is_object()) return get(*target.as_object(), name, mode);
  return Value();
}

bool set(const Value& target, std::string_view name, const Value& value, Access mode) {
  if (target.is_record()) {
    // A record accepts any name, so writing to a record always succeeds.
    target.as_record()->set(name, value);
    return true;
  }
  if (target.is_object()) return set(*target.as_object(), name, value, mode);
  return false;
}

int Convert<int>::from(const Value& v) {
  // Integers pass through unchanged. Other values go through to_number and truncation: 3.9 gives
  // 3, and NaN gives -2147483648.
  if (v.is_int()) return v.as_int();
  return to_int32_nan_min(v.to_number());
}

ClassRegistry& ClassRegistry::instance() {
  static ClassRegistry registry;
  return registry;
}

// Adding a second table under the same name replaces the first. The registry keeps only a pointer,
// so the table must outlive its entry.
void ClassRegistry::add(const TypeInfo& info) { _classes[info.name] = &info; }

const TypeInfo* ClassRegistry::find(std::string_view dotted_name) const {
  auto it = _classes.find(dotted_name);
  return it == _classes.end() ? nullptr : it->second;
}

ObjectPtr ClassRegistry::create(std::string_view dotted_name, const Args& args) const {
  const TypeInfo* info = find(dotted_name);
  // An unknown class and a class without a factory both throw the same error.
  if (!info || !info->factory) throw ReflectError("no class '" + std::string(dotted_name) + "'");
  return info->factory(args);
}

void ClassRegistry::reset() { _classes.clear(); }

}  // namespace rt
