/*
 * Holds the log's shared settings as statics and exposes them to the runtime as by-name functions.
 * Each setting reads its value when called with no argument, and writes then reads when given one.
 * reset restores the defaults assigned here.
 */
#include "engine/core/Log.h"

#include "runtime/Reflect.h"

namespace vesk {

int Log::_level = 1;
std::optional<std::vector<std::string>> Log::_filter;
std::optional<std::vector<std::string>> Log::_exclude;
int Log::_log_width = 16;

// Pads a file name out to the log width less four. Example: width 16 and "main.cpp" (8 characters)
// gives 16-8-4 = 4 spaces, while a name of 12 or more characters gives none.
std::string Log::_get_spacing(const std::string& file) {
  // Signed longs let a name longer than the width go negative instead of wrapping to a huge
  // size_t.
  long count = long(_log_width) - long(file.size()) - 4;
  return count > 0 ? std::string(size_t(count), ' ') : std::string();
}

void Log::reset() {
  _level = 1;
  _filter.reset();
  _exclude.reset();
  _log_width = 16;
}

namespace {
rt::Value texts_value(const std::optional<std::vector<std::string>>& texts) {
  // An unset list reads as an empty value, and a set one reads as an array of its texts.
  if (!texts) return {};
  rt::Array items;
  for (const auto& t : *texts) items.emplace_back(t);
  return rt::Value::array(std::move(items));
}
std::optional<std::vector<std::string>> texts_from(const rt::Value& v) {
  // A value that is not an array clears the setting.
  if (!v.is_array()) return std::nullopt;
  std::vector<std::string> out;
  // Items that are not text become empty strings, so the positions of the other items are kept.
  for (const auto& item : *v.as_array()) out.push_back(item.is_string() ? item.as_string() : "");
  return out;
}
// A static setting as a by-name accessor: called without an argument it reads, with one it
// writes (a null number stores 0) and returns the stored value.
template <typename Get, typename Set>
rt::Function accessor(Get get, Set set) {
  return [get, set](const rt::Args& a) {
    if (!a.empty()) set(a[0]);
    return get();
  };
}
}  // namespace

// Every entry acts on the static settings, so they read and change the shared log state whichever
// Log instance is asked.
const rt::TypeInfo& Log::type_info() const {
  static const rt::TypeInfo info =
      rt::TypeBuilder<Log>("vesk.Log")
          .static_fn("_get_spacing",
                     [](const rt::Args& a) {
                       return rt::Value(_get_spacing(rt::Convert<std::string>::from(rt::arg(a, 0))));
                     })
          .static_fn("_level", accessor([] { return rt::Value(_level); },
                                        [](const rt::Value& v) { _level = rt::Convert<int>::from(v); }))
          .static_fn("_log_width",
                     accessor([] { return rt::Value(_log_width); },
                              [](const rt::Value& v) { _log_width = rt::Convert<int>::from(v); }))
          .static_fn("_filter", accessor([] { return texts_value(_filter); },
                                         [](const rt::Value& v) { _filter = texts_from(v); }))
          .static_fn("_exclude", accessor([] { return texts_value(_exclude); },
                                          [](const rt::Value& v) { _exclude = texts_from(v); }))
          .build();
  return info;
}

}  // namespace vesk
