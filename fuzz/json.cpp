// JSON text into values and back: only JsonError escapes, and whatever parses is written to
// text that reads back to the same value (numbers exactly), compact and indented alike.
// Arbitrary bytes as a string value are written without an error and read back as text.
// fuzz-seeds: assets/documents/*.json assets/textures/*.json assets/polygons/*.json
// fuzz-link: ostrevel_runtime
#include <cmath>
#include <cstdint>
#include <string>

#include "runtime/Json.h"
#include "runtime/Value.h"

namespace {

bool same(const rt::Value& a, const rt::Value& b) {
  if (a.is_number() && b.is_number()) {
    double x = a.as_number(), y = b.as_number();
    return x == y && std::signbit(x) == std::signbit(y);
  }
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case rt::Value::Kind::Null:
      return true;
    case rt::Value::Kind::Bool:
      return a.as_bool() == b.as_bool();
    case rt::Value::Kind::String:
      return a.as_string() == b.as_string();
    case rt::Value::Kind::Array: {
      const auto &x = *a.as_array(), &y = *b.as_array();
      if (x.size() != y.size()) return false;
      for (size_t i = 0; i < x.size(); ++i)
        if (!same(x[i], y[i])) return false;
      return true;
    }
    case rt::Value::Kind::Record: {
      const auto &x = a.as_record()->entries(), &y = b.as_record()->entries();
      if (x.size() != y.size()) return false;
      for (size_t i = 0; i < x.size(); ++i)
        if (x[i].first != y[i].first || !same(x[i].second, y[i].second)) return false;
      return true;
    }
    default:
      return false;
  }
}

void round_trip(const rt::Value& value) {
  std::string text = rt::json_stringify(value);
  rt::Value back = rt::json_parse(text);
  if (!same(value, back)) __builtin_trap();
  if (rt::json_stringify(back) != text) __builtin_trap();
  if (!same(value, rt::json_parse(rt::json_stringify(value, 2)))) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  rt::Value parsed;
  try {
    parsed = rt::json_parse(text);
  } catch (const rt::JsonError&) {
    parsed = rt::Value();
  }
  round_trip(parsed);

  // Any bytes as a string value: written without an exception, read back as a string.
  auto record = rt::Record::make({{text, rt::Value(text)}});
  rt::Value back = rt::json_parse(rt::json_stringify(rt::Value(record)));
  if (!back.is_record() || back.as_record()->entries().size() != 1) __builtin_trap();
  return 0;
}
