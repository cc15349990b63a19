#pragma once
// Access by name. One table per class (TypeInfo), written in that class's .cpp with
// TypeBuilder, lists its dotted name, base, factory, plain fields, properties, operations and
// statics. Two access modes: Property runs a property's getter/setter; Plain reads or stores
// the field itself without running anything. Tables are registered explicitly from each
// library's register_types(), and ClassRegistry finds them by dotted name.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "runtime/Object.h"
#include "runtime/Value.h"

namespace rt {

enum class Access { Property, Plain };

struct FieldInfo {
  std::string name;
  std::function<Value(Object&)> get;
  std::function<void(Object&, const Value&)> set;  // empty when read-only
};

struct MethodInfo {
  std::string name;
  std::function<Value(Object&, const Args&)> call;
};

struct StaticInfo {
  std::string name;
  Function call;
};

class TypeInfo {
 public:
  std::string name;
  const TypeInfo* base = nullptr;
  std::function<ObjectPtr(const Args&)> factory;
  std::vector<FieldInfo> fields;      // plain storage
  std::vector<FieldInfo> properties;  // accessor pairs
  std::vector<MethodInfo> methods;
  std::vector<StaticInfo> statics;
  // The instance fields the class reports when asked to list them (may differ from `fields`).
  std::vector<std::string> listed;

  const FieldInfo* find_field(std::string_view n) const;
  const FieldInfo* find_property(std::string_view n) const;
  const MethodInfo* find_method(std::string_view n) const;
  const StaticInfo* find_static(std::string_view n) const;
  bool is_a(const TypeInfo& other) const;
  static const TypeInfo& empty();
};

// Raised by call() for an unknown operation and by create() for an unknown class.
class ReflectError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads a name of an object. Property mode: property getter, else plain field, else the
// operation as a function bound to the object. Plain mode: the field, else the bound
// operation. Unknown names read as null.
Value get(Object& obj, std::string_view name, Access mode = Access::Property);
// Writes a name of an object; returns false when the class has no writable such name.
bool set(Object& obj, std::string_view name, const Value& value, Access mode = Access::Property);
bool has(Object& obj, std::string_view name);
Value call(Object& obj, std::string_view name, const Args& args = {});
// The listed fields of the object's class, base classes first.
std::vector<std::string> fields_of(const Object& obj);

// The same on any Value: records are read and written as maps, objects through their table.
Value get(const Value& target, std::string_view name, Access mode = Access::Property);
bool set(const Value& target, std::string_view name, const Value& value,
         Access mode = Access::Property);

class ClassRegistry {
 public:
  static ClassRegistry& instance();
  void add(const TypeInfo& info);
  const TypeInfo* find(std::string_view dotted_name) const;
  ObjectPtr create(std::string_view dotted_name, const Args& args = {}) const;
  void reset();

 private:
  std::map<std::string, const TypeInfo*, std::less<>> _classes;
};

// ---- conversion between Value and C++ types for the table builders ----
template <typename T, typename = void>
struct Convert;

template <>
struct Convert<double> {
  static double from(const Value& v) { return v.to_number(); }
  static Value to(double d) { return Value(d); }
};
template <>
struct Convert<float> {
  static float from(const Value& v) { return static_cast<float>(v.to_number()); }
  static Value to(float d) { return Value(static_cast<double>(d)); }
};
template <>
struct Convert<int> {
  static int from(const Value& v);
  static Value to(int i) { return Value(i); }
};
template <>
struct Convert<bool> {
  static bool from(const Value& v) { return v.to_flag(); }
  static Value to(bool b) { return Value(b); }
};
template <>
struct Convert<std::string> {
  static std::string from(const Value& v) { return v.is_string() ? v.as_string() : std::string(); }
  static Value to(const std::string& s) { return Value(s); }
};
template <>
struct Convert<Value> {
  static Value from(const Value& v) { return v; }
  static Value to(const Value& v) { return v; }
};
template <>
struct Convert<RecordPtr> {
  static RecordPtr from(const Value& v) { return v.is_record() ? v.as_record() : nullptr; }
  static Value to(const RecordPtr& r) { return Value(r); }
};
template <>
struct Convert<ArrayPtr> {
  static ArrayPtr from(const Value& v) { return v.is_array() ? v.as_array() : nullptr; }
  static Value to(const ArrayPtr& a) { return Value(a); }
};
// A shared object: a value of another class is stored as null.
template <typename T>
struct Convert<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Object, T>>> {
  static std::shared_ptr<T> from(const Value& v) { return v.object_as<T>(); }
  static Value to(const std::shared_ptr<T>& p) { return Value(p); }
};
template <typename T>
struct Convert<std::optional<T>> {
  static std::optional<T> from(const Value& v) {
    if (v.is_null()) return std::nullopt;
    return Convert<T>::from(v);
  }
  static Value to(const std::optional<T>& o) { return o ? Convert<T>::to(*o) : Value(); }
};

template <typename T>
using Bare = std::remove_cvref_t<T>;

// Fluent builder of one class's table:
//   static const rt::TypeInfo& info = rt::TypeBuilder<Vector>("calvane.Vector")
//       .field("x", &Vector::x).property("x", &Vector::get_x, &Vector::set_x)
//       .method("add", [](Vector& v, const rt::Args& a) { ... }).build();
template <typename C>
class TypeBuilder {
 public:
  explicit TypeBuilder(std::string name, const TypeInfo* base = nullptr) {
    _info.name = std::move(name);
    _info.base = base;
  }

  TypeBuilder& factory(std::function<ObjectPtr(const Args&)> f) {
    _info.factory = std::move(f);
    return *this;
  }

  template <typename T>
  TypeBuilder& field(std::string name, T C::*member, bool writable = true) {
    FieldInfo f{name, [member](Object& o) { return Convert<T>::to(self(o).*member); }, {}};
    if (writable)
      f.set = [member](Object& o, const Value& v) { self(o).*member = Convert<T>::from(v); };
    _info.fields.push_back(std::move(f));
    return *this;
  }

  // A field with custom read and write.
  TypeBuilder& field(std::string name, std::function<Value(C&)> get,
                     std::function<void(C&, const Value&)> set = {}) {
    _info.fields.push_back(wrap(std::move(name), std::move(get), std::move(set)));
    return *this;
  }

  // Getter/setter member functions; the setter's return value is ignored.
  template <typename G, typename S>
  TypeBuilder& property(std::string name, G getter, S setter) {
    FieldInfo f{name, [getter](Object& o) {
                  using R = Bare<decltype((self(o).*getter)())>;
                  return Convert<R>::to((self(o).*getter)());
                },
                {}};
    if constexpr (!std::is_same_v<S, std::nullptr_t>) {
      f.set = [setter](Object& o, const Value& v) { call_setter(self(o), setter, v); };
    }
    _info.properties.push_back(std::move(f));
    return *this;
  }

  TypeBuilder& property(std::string name, std::function<Value(C&)> get,
                        std::function<void(C&, const Value&)> set = {}) {
    _info.properties.push_back(wrap(std::move(name), std::move(get), std::move(set)));
    return *this;
  }

  // A method or static whose C++ side gives nothing back answers null when called by name.
  template <typename F>
  TypeBuilder& method(std::string name, F fn) {
    _info.methods.push_back({std::move(name), [fn = std::move(fn)](Object& o, const Args& a) {
                               return answer(fn, self(o), a);
                             }});
    return *this;
  }

  template <typename F>
  TypeBuilder& static_fn(std::string name, F fn) {
    _info.statics.push_back(
        {std::move(name), [fn = std::move(fn)](const Args& a) { return answer(fn, a); }});
    return *this;
  }

  TypeBuilder& listed(std::vector<std::string> names) {
    _info.listed = std::move(names);
    return *this;
  }

  TypeInfo build() { return std::move(_info); }

 private:
  static C& self(Object& o) { return static_cast<C&>(o); }

  template <typename F, typename... A>
  static Value answer(const F& fn, A&... args) {
    if constexpr (std::is_void_v<std::invoke_result_t<const F&, A&...>>) {
      fn(args...);
      return Value();
    } else {
      return fn(args...);
    }
  }

  template <typename S>
  static void call_setter(C& c, S setter, const Value& v) {
    using Traits = SetterArg<S>;
    (c.*setter)(Convert<typename Traits::type>::from(v));
  }
  template <typename S>
  struct SetterArg;
  template <typename R, typename K, typename A>
  struct SetterArg<R (K::*)(A)> {
    using type = Bare<A>;
  };

  static FieldInfo wrap(std::string name, std::function<Value(C&)> get,
                        std::function<void(C&, const Value&)> set) {
    FieldInfo f{std::move(name), [get = std::move(get)](Object& o) { return get(self(o)); }, {}};
    if (set) f.set = [set = std::move(set)](Object& o, const Value& v) { set(self(o), v); };
    return f;
  }

  TypeInfo _info;
};

// Argument i of a by-name call, null when absent.
inline const Value& arg(const Args& a, size_t i) {
  static const Value null_value;
  return i < a.size() ? a[i] : null_value;
}

}  // namespace rt
