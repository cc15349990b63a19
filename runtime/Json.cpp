/*
 * Converts between JSON text and rt::Value, with nlohmann ordered_json as the parse tree.
 * json_parse first scans the raw text with check_depth, so deep nesting is refused before the
 * recursive parser and from_json run. It then maps the tree into Values and turns parser
 * exceptions into JsonError. json_stringify does not build a tree: write emits Values directly,
 * recursing with a depth count, and sends strings through the library's dump so escaping matches
 * the parser. plain_text gives display text for scalars and falls back to compact JSON for arrays
 * and records.
 */
#include "runtime/Json.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "runtime/Number.h"

namespace rt {

namespace {
using ojson = nlohmann::ordered_json;

Value from_json(const ojson& j) {
  switch (j.type()) {
    case ojson::value_t::null: return Value();
    case ojson::value_t::boolean: return Value(j.get<bool>());
    case ojson::value_t::number_integer: {
      auto i = j.get<int64_t>();
      // Only integers within int range stay ints; 3000000000 is past INT32_MAX and becomes the
      // double 3e9, and integers beyond 2^53 lose exactness.
      if (i >= INT32_MIN && i <= INT32_MAX) return Value(static_cast<int>(i));
      return Value(static_cast<double>(i));
    }
    case ojson::value_t::number_unsigned: {
      auto u = j.get<uint64_t>();
      // An unsigned value is never negative, so only the upper bound is checked.
      if (u <= INT32_MAX) return Value(static_cast<int>(u));
      return Value(static_cast<double>(u));
    }
    case ojson::value_t::number_float: return Value(j.get<double>());
    case ojson::value_t::string: return Value(j.get<std::string>());
    case ojson::value_t::array: {
      auto arr = std::make_shared<Array>();
      arr->reserve(j.size());
      for (const auto& item : j) arr->push_back(from_json(item));
      return Value(arr);
    }
    case ojson::value_t::object: {
      auto rec = std::make_shared<Record>();
      for (auto it = j.begin(); it != j.end(); ++it) rec->set(it.key(), from_json(it.value()));
      return Value(rec);
    }
    // Any other kind of tree node (such as binary) reads as null.
    default: return Value();
  }
}

// The deepest bracket nesting of the text, strings skipped; stops counting once past the bound.
void check_depth(std::string_view text) {
  // This runs before parsing because the recursive parser would exhaust the stack before any later
  // check. A closing bracket at depth 0 is ignored here and left for the parser to reject.
  int depth = 0;
  bool in_string = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (in_string) {
      // A backslash skips the next character, so an escaped quote does not end the string.
      if (c == '\\')
        ++i;
      else if (c == '"')
        in_string = false;
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      // The throw comes on the opening bracket that passes the bound: with 512, the 513th unclosed
      // '[' or '{' fails and its byte offset is reported.
      if (++depth > kJsonMaxDepth)
        throw JsonError("nesting deeper than " + std::to_string(kJsonMaxDepth) +
                        " levels at byte " + std::to_string(i));
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
}

void write_string(std::string& out, const std::string& s) {
  // Indent -1 with ensure_ascii false writes one line and keeps non-ASCII as it is; the replace
  // handler turns invalid UTF-8 into U+FFFD instead of throwing.
  out += ojson(s).dump(-1, ' ', false, ojson::error_handler_t::replace);
}

void write_number(std::string& out, double d) {
  if (!std::isfinite(d)) {
    out += "null";
    return;
  }
  // Without the fraction "-0" would read back as the integer 0.
  if (d == 0 && std::signbit(d)) {
    out += "-0.0";
    return;
  }
  char buf[32];
  // With no format given, to_chars prints the shortest text that reads back to the same double, so
  // 1.0 prints as 1.
  auto end = std::to_chars(buf, buf + sizeof buf, d).ptr;
  out.append(buf, end);
}

void write(std::string& out, const Value& v, int indent, int depth) {
  // The check comes before any output, and only for containers. A record that holds itself keeps
  // adding depth until this throws, which is what ends the cycle.
  if ((v.is_array() || v.is_record()) && depth >= kJsonMaxDepth)
    throw JsonError("value nested deeper than " + std::to_string(kJsonMaxDepth) +
                    " levels (or holding itself)");
  // With indent 0 or less this does nothing, giving compact output; indent 2 at depth 3 gives 6
  // spaces.
  auto newline = [&](int d) {
    if (indent <= 0) return;
    out += '\n';
    out.append(static_cast<size_t>(indent * d), ' ');
  };
  switch (v.kind()) {
    case Value::Kind::Bool: out += v.as_bool() ? "true" : "false"; return;
    case Value::Kind::Int: out += std::to_string(v.as_int()); return;
    case Value::Kind::Double: write_number(out, v.as_number()); return;
    case Value::Kind::String: write_string(out, v.as_string()); return;
    case Value::Kind::Array: {
      const auto& arr = *v.as_array();
      out += '[';
      for (size_t i = 0; i < arr.size(); ++i) {
        if (i) out += ',';
        newline(depth + 1);
        write(out, arr[i], indent, depth + 1);
      }
      // An empty array prints as [] with no line break inside.
      if (!arr.empty()) newline(depth);
      out += ']';
      return;
    }
    case Value::Kind::Record: {
      const auto& entries = v.as_record()->entries();
      out += '{';
      bool first = true;
      for (const auto& [k, item] : entries) {
        if (!first) out += ',';
        first = false;
        newline(depth + 1);
        write_string(out, k);
        out += indent > 0 ? ": " : ":";
        write(out, item, indent, depth + 1);
      }
      if (!first) newline(depth);
      out += '}';
      return;
    }
    default: out += "null"; return;
  }
}
}  // namespace

Value json_parse(std::string_view text) {
  check_depth(text);
  try {
    // The view's iterators are passed because a string_view need not end in a nul.
    return from_json(ojson::parse(text.begin(), text.end()));
  } catch (const ojson::exception& e) {
    throw JsonError(e.what());
  }
}

std::string json_stringify(const Value& value, int indent) {
  std::string out;
  write(out, value, indent, 0);
  return out;
}

std::optional<std::string> plain_text(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Null:
      return "null";
    case Value::Kind::Bool:
      return v.as_bool() ? "true" : "false";
    case Value::Kind::Int:
      return std::to_string(v.as_int());
    case Value::Kind::Double:
      // Doubles go through number_to_string, not write_number, so a double's display text and its
      // JSON text can differ; strings come back bare, without quotes.
      return number_to_string(v.as_number());
    case Value::Kind::String:
      return v.as_string();
    case Value::Kind::Array:
    case Value::Kind::Record:
      return json_stringify(v);
    default:
      return std::nullopt;
  }
}

}  // namespace rt
