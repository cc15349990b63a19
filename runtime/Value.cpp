/*
 * Implements the Value accessors and conversions, and the Record map. Strict `as_*` accessors
 * throw TypeError through `mismatch`, which names the wanted kind and the held kind. Record keeps
 * `_entries` in insertion order and `_index` maps each name to its position in `_entries`, so
 * `set`, `remove` and `clear` must keep both in step.
 */
#include "runtime/Value.h"

#include "runtime/Number.h"
#include "runtime/Object.h"
#include "runtime/Reflect.h"

namespace rt {

namespace {
// Names each kind for TypeError messages; the trailing "?" only satisfies the compiler, since
// every Kind has a case.
const char* kind_name(Value::Kind k) {
  switch (k) {
    case Value::Kind::Null: return "null";
    case Value::Kind::Bool: return "bool";
    case Value::Kind::Int: return "int";
    case Value::Kind::Double: return "double";
    case Value::Kind::String: return "string";
    case Value::Kind::Array: return "array";
    case Value::Kind::Record: return "record";
    case Value::Kind::Object: return "object";
    case Value::Kind::Function: return "function";
  }
  return "?";
}
[[noreturn]] void mismatch(const Value& v, const char* wanted) {
  throw TypeError(std::string("expected ") + wanted + ", got " + kind_name(v.kind()));
}
}  // namespace

// A null container pointer, or a FunctionPtr holding an empty std::function, becomes Null, so a
// non-null kind always holds something usable; for example Value(ArrayPtr{}).is_null() is true.
void Value::normalize_null() {
  bool empty = false;
  if (auto* a = std::get_if<ArrayPtr>(&_v)) empty = !*a;
  if (auto* r = std::get_if<RecordPtr>(&_v)) empty = !*r;
  if (auto* o = std::get_if<ObjectPtr>(&_v)) empty = !*o;
  if (auto* f = std::get_if<FunctionPtr>(&_v)) empty = !*f || !**f;
  if (empty) _v = std::monostate{};
}

bool Value::as_bool() const {
  if (!is_bool()) mismatch(*this, "bool");
  return std::get<bool>(_v);
}

int32_t Value::as_int() const {
  if (is_int()) return std::get<int32_t>(_v);
  if (is_double()) return to_int32_nan_min(std::get<double>(_v));
  mismatch(*this, "number");
}

double Value::as_number() const {
  if (is_int()) return std::get<int32_t>(_v);
  if (is_double()) return std::get<double>(_v);
  mismatch(*this, "number");
}

const std::string& Value::as_string() const {
  if (!is_string()) mismatch(*this, "string");
  return std::get<std::string>(_v);
}
const ArrayPtr& Value::as_array() const {
  if (!is_array()) mismatch(*this, "array");
  return std::get<ArrayPtr>(_v);
}
const RecordPtr& Value::as_record() const {
  if (!is_record()) mismatch(*this, "record");
  return std::get<RecordPtr>(_v);
}
const ObjectPtr& Value::as_object() const {
  if (!is_object()) mismatch(*this, "object");
  return std::get<ObjectPtr>(_v);
}
const FunctionPtr& Value::as_function() const {
  if (!is_function()) mismatch(*this, "function");
  return std::get<FunctionPtr>(_v);
}

// Strings are read by their leading number through parse_leading_float; arrays, records, objects
// and functions throw.
double Value::to_number() const {
  switch (kind()) {
    case Kind::Null: return 0.0;
    case Kind::Bool: return std::get<bool>(_v) ? 1.0 : 0.0;
    case Kind::Int: return std::get<int32_t>(_v);
    case Kind::Double: return std::get<double>(_v);
    case Kind::String: return parse_leading_float(std::get<std::string>(_v));
    default: mismatch(*this, "number");
  }
}

// A double counts by its integer conversion, not by being nonzero. Strings (the empty one too),
// containers, objects and functions are always true.
bool Value::to_flag() const {
  switch (kind()) {
    case Kind::Null: return false;
    case Kind::Bool: return std::get<bool>(_v);
    case Kind::Int: return std::get<int32_t>(_v) != 0;
    case Kind::Double: return to_int32_nan_min(std::get<double>(_v)) != 0;
    default: return true;
  }
}

Value Value::call(const Args& args) const { return (*as_function())(args); }

// An int and a double compare by value, so Value(1) == Value(1.0). Otherwise the variant
// comparison applies: different kinds are unequal, and shared pointers compare by address, not
// contents.
bool Value::operator==(const Value& o) const {
  if (is_number() && o.is_number()) return as_number() == o.as_number();
  return _v == o._v;
}

Value Value::array(Array items) { return Value(std::make_shared<Array>(std::move(items))); }

// ---- Record ----

Record::Record(std::initializer_list<std::pair<std::string, Value>> fields) {
  for (const auto& [k, v] : fields) set(k, v);
}

RecordPtr Record::make(std::initializer_list<std::pair<std::string, Value>> fields) {
  return std::make_shared<Record>(fields);
}

bool Record::has(std::string_view name) const {
  auto it = _index.find(std::string(name));
  return it != _index.end() && !_entries[it->second].second.is_null();
}

Value Record::get(std::string_view name) const {
  auto it = _index.find(std::string(name));
  return it == _index.end() ? Value() : _entries[it->second].second;
}

// Overwriting keeps the field's original position. Setting null keeps the entry stored but hides
// it from has, keys and size.
void Record::set(std::string_view name, Value value) {
  std::string key(name);
  auto it = _index.find(key);
  if (it != _index.end()) {
    _entries[it->second].second = std::move(value);
    return;
  }
  _index.emplace(key, _entries.size());
  _entries.emplace_back(std::move(key), std::move(value));
}

// Erasing shifts every later entry down by one, so every index past `pos` is decremented. For
// example, removing "b" from a, b, c moves c from 2 to 1. This takes linear time.
bool Record::remove(std::string_view name) {
  auto it = _index.find(std::string(name));
  if (it == _index.end()) return false;
  size_t pos = it->second;
  _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(pos));
  _index.erase(it);
  for (auto& [k, i] : _index)
    if (i > pos) --i;
  return true;
}

std::vector<std::string> Record::keys() const {
  std::vector<std::string> out;
  for (const auto& [k, v] : _entries)
    if (!v.is_null()) out.push_back(k);
  return out;
}

// Counts by scanning, since null entries stay stored but do not count.
size_t Record::size() const {
  size_t n = 0;
  for (const auto& [k, v] : _entries)
    if (!v.is_null()) ++n;
  return n;
}

void Record::clear() {
  _entries.clear();
  _index.clear();
}

// The copy has its own entries and index, but container values inside still alias the originals.
RecordPtr Record::clone() const { return std::make_shared<Record>(*this); }

// ---- Object ----

const TypeInfo& Object::type_info() const { return TypeInfo::empty(); }

}  // namespace rt
