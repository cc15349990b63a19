#pragma once
// Native window handle to window id, kept in ascending handle order. A null handle never
// compares equal to anything, so it can be stored (after a failed creation) but never found.
#include <utility>
#include <vector>

#include "runtime/Value.h"

namespace zerv::system::window {

class WindowHandleMap {
 public:
  virtual ~WindowHandleMap() = default;
  // -1, 0 or 1; 1 whenever either handle is null.
  virtual int compare(const rt::Value& a, const rt::Value& b) const;

  bool exists(const rt::Value& handle) const;
  // The id stored for the handle, or null.
  rt::Value get(const rt::Value& handle) const;
  void set(const rt::Value& handle, int id);
  bool remove(const rt::Value& handle);
  size_t size() const { return _entries.size(); }

 private:
  std::vector<std::pair<rt::Value, int>> _entries;
};

}  // namespace zerv::system::window
