#pragma once
// rt::Value: the one untyped value of the system (JSON documents, event payloads, option
// records, tween end values, arguments of by-name calls). Arrays, records, objects and
// functions are held by shared_ptr, so copies of a Value alias the same container: a callee
// that writes into a record it was handed is seen by the caller.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace rt {

class Object;
class Record;
class Value;

using Array = std::vector<Value>;
using ArrayPtr = std::shared_ptr<Array>;
using RecordPtr = std::shared_ptr<Record>;
using ObjectPtr = std::shared_ptr<Object>;
using Args = std::vector<Value>;
using Function = std::function<Value(const Args&)>;
using FunctionPtr = std::shared_ptr<Function>;

// Raised when a Value is read as a kind it does not hold.
class TypeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Value {
 public:
  enum class Kind { Null, Bool, Int, Double, String, Array, Record, Object, Function };

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : _v(b) {}
  Value(int i) : _v(static_cast<int32_t>(i)) {}
  Value(double d) : _v(d) {}
  Value(const char* s) : _v(std::string(s)) {}
  Value(std::string s) : _v(std::move(s)) {}
  Value(std::string_view s) : _v(std::string(s)) {}
  Value(ArrayPtr a) : _v(std::move(a)) { normalize_null(); }
  Value(RecordPtr r) : _v(std::move(r)) { normalize_null(); }
  Value(FunctionPtr f) : _v(std::move(f)) { normalize_null(); }
  Value(Function f) : _v(std::make_shared<Function>(std::move(f))) {}
  // Any shared object of the system (anything deriving from rt::Object).
  template <typename T, typename = std::enable_if_t<std::is_base_of_v<Object, T>>>
  Value(std::shared_ptr<T> o) : _v(ObjectPtr(std::move(o))) {
    normalize_null();
  }

  Kind kind() const { return static_cast<Kind>(_v.index()); }
  bool is_null() const { return kind() == Kind::Null; }
  bool is_bool() const { return kind() == Kind::Bool; }
  bool is_int() const { return kind() == Kind::Int; }
  bool is_double() const { return kind() == Kind::Double; }
  bool is_number() const { return is_int() || is_double(); }
  bool is_string() const { return kind() == Kind::String; }
  bool is_array() const { return kind() == Kind::Array; }
  bool is_record() const { return kind() == Kind::Record; }
  bool is_object() const { return kind() == Kind::Object; }
  bool is_function() const { return kind() == Kind::Function; }

  // Strict accessors: throw TypeError on a different kind.
  bool as_bool() const;
  int32_t as_int() const;        // an int, or a double truncated by to_int32
  double as_number() const;      // an int or a double
  const std::string& as_string() const;
  const ArrayPtr& as_array() const;
  const RecordPtr& as_record() const;
  const ObjectPtr& as_object() const;
  const FunctionPtr& as_function() const;

  // The conversions used when a value is written by name: a number is a double with null
  // counting as 0; a flag is true when present and its integer conversion is not 0.
  double to_number() const;
  bool to_flag() const;

  template <typename T>
  std::shared_ptr<T> object_as() const {
    if (!is_object()) return nullptr;
    return std::dynamic_pointer_cast<T>(std::get<ObjectPtr>(_v));
  }

  Value call(const Args& args = {}) const;

  // Identity for containers and objects, equality for scalars.
  bool operator==(const Value& other) const;
  bool operator!=(const Value& other) const { return !(*this == other); }

  // A new array value holding the given items.
  static Value array(Array items = {});

 private:
  void normalize_null();
  std::variant<std::monostate, bool, int32_t, double, std::string, ArrayPtr, RecordPtr, ObjectPtr,
               FunctionPtr>
      _v;
};

// An insertion-ordered map from name to Value. A field holding null counts as absent: it is
// not `has`, not listed in `keys`, and reads back as null.
class Record {
 public:
  Record() = default;
  Record(std::initializer_list<std::pair<std::string, Value>> fields);
  static RecordPtr make(std::initializer_list<std::pair<std::string, Value>> fields = {});

  bool has(std::string_view name) const;
  Value get(std::string_view name) const;
  void set(std::string_view name, Value value);
  bool remove(std::string_view name);
  std::vector<std::string> keys() const;
  // The number of fields not holding null (the length of keys()).
  size_t size() const;
  void clear();
  // Shallow copy into a new shared record.
  RecordPtr clone() const;

  // Every stored pair in insertion order, including fields set to null.
  const std::vector<std::pair<std::string, Value>>& entries() const { return _entries; }

 private:
  std::vector<std::pair<std::string, Value>> _entries;
  std::unordered_map<std::string, size_t> _index;
};

}  // namespace rt
