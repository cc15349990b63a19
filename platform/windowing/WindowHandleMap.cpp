/*
 * Lookups over a handle-to-id list scan it from the front. set keeps the list in ascending handle
 * order: it replaces the id of an equal entry, or inserts the new entry before the first entry
 * that compares greater.
 */
#include "platform/windowing/WindowHandleMap.h"

namespace zerv::system::window {

int WindowHandleMap::compare(const rt::Value& a, const rt::Value& b) const {
  if (a.is_null() || b.is_null()) return 1;
  if (a == b) return 0;
  if (a.is_number() && b.is_number()) {
    const double x = a.as_number(), y = b.as_number();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  return 1;
}

// The scan stops at the first entry that compares equal, so the cost grows with the number of
// windows.
bool WindowHandleMap::exists(const rt::Value& handle) const {
  for (const auto& [h, id] : _entries)
    if (compare(handle, h) == 0) return true;
  return false;
}

rt::Value WindowHandleMap::get(const rt::Value& handle) const {
  for (const auto& [h, id] : _entries)
    if (compare(handle, h) == 0) return id;
  return {};
}

// Example: with stored handles 3 and 7, set(5, id) compares 5 with 3 and gets 1, so it moves on;
// it compares 5 with 7 and gets -1, so it inserts before 7. A handle that is not a number compares
// 1 against every unequal entry, so it is appended at the end.
void WindowHandleMap::set(const rt::Value& handle, int id) {
  auto it = _entries.begin();
  for (; it != _entries.end(); ++it) {
    const int c = compare(handle, it->first);
    if (c == 0) {
      it->second = id;
      return;
    }
    if (c < 0) break;
  }
  _entries.insert(it, {handle, id});
}

// Only the first equal entry is erased, and the result tells whether one was found.
bool WindowHandleMap::remove(const rt::Value& handle) {
  for (auto it = _entries.begin(); it != _entries.end(); ++it) {
    if (compare(handle, it->first) == 0) {
      _entries.erase(it);
      return true;
    }
  }
  return false;
}

}  // namespace zerv::system::window
