#pragma once
// A shared reference whose default object is made the first time anyone reaches for it.
//
// A vertex carries a normal and seven texture-coordinate slots that nothing draws; as objects of
// their own they were most of the memory of a page of text. Until it is first read, written or
// copied out, such a reference stands for the fresh default object it would have held (`T::create()`
// with no arguments), so nobody can tell it apart from one made up front; each object made keeps
// a control block of its own. Only the thread that draws may touch it.
#include <cstddef>
#include <memory>

namespace calvane::geometry {

template <class T>
class MadeOnUse {
 public:
  using element_type = T;
  MadeOnUse() = default;
  MadeOnUse(const MadeOnUse&) = delete;
  MadeOnUse& operator=(const MadeOnUse&) = delete;

  // Null is kept as null: a reference set to nothing stays empty and is never made.
  MadeOnUse& operator=(std::shared_ptr<T> p) {
    _p = p ? std::move(p) : nothing();
    return *this;
  }
  MadeOnUse& operator=(std::nullptr_t) { return *this = std::shared_ptr<T>(); }

  // Whether the object exists (or the reference was set); false only while nothing has
  // reached for it.
  bool made() const { return _p.use_count() != 0; }

  const std::shared_ptr<T>& ptr() const {
    if (!made()) _p = T::create();
    return _p;
  }
  operator const std::shared_ptr<T>&() const { return ptr(); }
  T* get() const { return ptr().get(); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  // An object not made yet would not be null, so asking makes nothing.
  explicit operator bool() const { return !made() || _p.get() != nullptr; }

  friend bool operator==(const MadeOnUse& a, std::nullptr_t) { return !a; }
  template <class U>
  friend bool operator==(const MadeOnUse& a, const std::shared_ptr<U>& b) {
    return a.ptr() == b;
  }

 private:
  // A null pointer that still counts as set: it shares the count of one static keeper, so
  // `made()` tells it from a reference never touched without a flag of its own.
  static std::shared_ptr<T> nothing() {
    static const std::shared_ptr<char> keeper = std::make_shared<char>();
    return std::shared_ptr<T>(keeper, nullptr);
  }

  mutable std::shared_ptr<T> _p;
};

}  // namespace calvane::geometry
