#pragma once
// The bookkeeping that lets a geometry keep its vertices packed from one batch to the next.
//
// Every part a geometry packs (a position, a colour, a texture coordinate, a vertex, a
// coordinate set) carries a slot of marks: one per geometry that packed it since the part was
// made. A store into the part sets those marks stale, and the geometry packs again at its next
// batch. The marks are no listeners: nothing is called, nothing is reachable by name, and a part
// no geometry packed has an empty slot, so a store into it costs one predictable branch.
//
// The stores cannot be missed by hand-written code: the parts' numbers are `Channel`s and their
// references `PartRef`s, whose every assignment marks. Each finds its part's slot at a fixed
// distance before itself, so it costs no pointer of its own; that is why the parts keep their
// channels and slot in a small standard-layout struct of their own (`static_assert`ed where
// each is declared). Neither can be copied out of its part: `auto x = v.x` does not compile
// (write `double x = v.x`), because a stray copy would look for a slot that is not there.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace calvane {

// One geometry's note that its packed vertices no longer match its parts. Parts keep it by
// reference count, so a geometry gone before its parts leaves no dangling mark: it clears
// `live`, and the parts drop it the next time they walk their list.
struct PackMark {
  bool stale = true;
  bool live = true;
};
using PackMarkPtr = std::shared_ptr<PackMark>;

class PackMarks {
 public:
  // Sets every live mark stale and forgets the dead ones.
  void mark();
  // Registers `m` once; cheap when `m` is the one registered last (every glyph of a text shares
  // one colour).
  void add(const PackMarkPtr& m);
  size_t size() const { return _marks.size(); }

 private:
  std::vector<PackMarkPtr> _marks;
};

// The slot a part keeps: empty until a geometry packs the part.
class PackSlot {
 public:
  PackSlot() = default;
  ~PackSlot() { delete _marks; }
  PackSlot(const PackSlot&) = delete;
  PackSlot& operator=(const PackSlot&) = delete;

  void mark() {
    if (_marks) [[unlikely]]
      _marks->mark();
  }
  void add(const PackMarkPtr& m);
  // The marks registered (tests and checks only).
  size_t size() const { return _marks ? _marks->size() : 0; }

 private:
  // A plain pointer keeps the parts standard-layout (their channels find the slot by offset).
  PackMarks* _marks = nullptr;
};

namespace pack_detail {
// The part holding member number I of `Parts`, each member `Stride` bytes from the last and
// the first at the part's start.
template <class Parts, size_t Stride, size_t I, class Member>
Parts& owner_of(Member* member) {
  return *reinterpret_cast<Parts*>(reinterpret_cast<char*>(member) - I * Stride);
}
}  // namespace pack_detail

// A number of a packed part: reads as a double; every store marks the part's slot.
template <class Parts, size_t I>
class Channel {
 public:
  explicit Channel(double v = 0) : _v(v) {}
  Channel(const Channel&) = delete;

  operator double() const { return _v; }
  double get() const { return _v; }

  Channel& operator=(double v) {
    _v = v;
    touch();
    return *this;
  }
  Channel& operator=(const Channel& o) { return *this = o._v; }
  Channel& operator+=(double v) { return *this = _v + v; }
  Channel& operator-=(double v) { return *this = _v - v; }
  Channel& operator*=(double v) { return *this = _v * v; }
  Channel& operator/=(double v) { return *this = _v / v; }
  Channel& operator++() { return *this = _v + 1; }
  Channel& operator--() { return *this = _v - 1; }
  double operator++(int) {
    double old = _v;
    *this = _v + 1;
    return old;
  }
  double operator--(int) {
    double old = _v;
    *this = _v - 1;
    return old;
  }

 private:
  void touch() { pack_detail::owner_of<Parts, sizeof(double), I>(this).pack_slot.mark(); }
  double _v;
};

// A reference from a packed part to another (a vertex's position, colour and coordinate set,
// a set's drawn coordinates): used as the shared pointer it holds; replacing it marks.
template <class T, class Parts, size_t I>
class PartRef {
 public:
  using element_type = T;
  explicit PartRef(std::shared_ptr<T> p = nullptr) : _p(std::move(p)) {}
  PartRef(const PartRef&) = delete;

  PartRef& operator=(std::shared_ptr<T> p) {
    _p = std::move(p);
    touch();
    return *this;
  }
  PartRef& operator=(std::nullptr_t) { return *this = std::shared_ptr<T>(); }
  PartRef& operator=(const PartRef& o) { return *this = o._p; }
  template <class U>
  PartRef& operator=(const std::shared_ptr<U>& p) {
    return *this = std::shared_ptr<T>(p);
  }

  operator const std::shared_ptr<T>&() const { return _p; }
  const std::shared_ptr<T>& ptr() const { return _p; }
  T* get() const { return _p.get(); }
  T* operator->() const { return _p.get(); }
  T& operator*() const { return *_p; }
  explicit operator bool() const { return static_cast<bool>(_p); }
  long use_count() const { return _p.use_count(); }

  friend bool operator==(const PartRef& a, std::nullptr_t) { return !a._p; }
  friend bool operator==(const PartRef& a, const PartRef& b) { return a._p == b._p; }
  template <class U>
  friend bool operator==(const PartRef& a, const std::shared_ptr<U>& b) {
    return a._p == b;
  }

 private:
  void touch() {
    pack_detail::owner_of<Parts, sizeof(std::shared_ptr<T>), I>(this).pack_slot.mark();
  }
  std::shared_ptr<T> _p;
};

}  // namespace calvane
