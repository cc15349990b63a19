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

// An owner's flag that stays raised while the parts it watches are not written: a transform
// whose local side it can then take as it left it. Kept by the owner's life (the slot and
// generation of its LifeToken), so a flag in a freed owner is never written.
struct QuietFlag {
  bool* flag;
  uint32_t life_slot;
  uint32_t life_generation;
};

class PackMarks {
 public:
  // Sets every live mark stale, lowers every live flag, and forgets the dead ones.
  void mark();
  // Registers `m` once; cheap when `m` is the one registered last (every glyph of a text shares
  // one colour).
  void add(const PackMarkPtr& m);
  void add(const QuietFlag& f);
  size_t size() const { return _marks.size(); }
  size_t flags() const { return _flags.size(); }

 private:
  std::vector<PackMarkPtr> _marks;
  std::vector<QuietFlag> _flags;
};

// The slot a part keeps: empty until a geometry packs the part.
class PackSlot {
 public:
  PackSlot() = default;
  // A part that goes away is a change to whoever watched it: an object made later at its
  // address is another part.
  ~PackSlot() {
    if (_marks) {
      _marks->mark();
      delete _marks;
    }
  }
  PackSlot(const PackSlot&) = delete;
  PackSlot& operator=(const PackSlot&) = delete;

  void mark() {
    if (_marks) [[unlikely]]
      _marks->mark();
  }
  void add(const PackMarkPtr& m);
  void add(const QuietFlag& f);
  // Registers the flag of the owner whose life `w` names (a LifeToken::Watch).
  template <class LifeWatch>
  void watch(bool* flag, const LifeWatch& w) {
    add(QuietFlag{flag, w.slot, w.generation});
  }
  // The marks and flags registered (tests and checks only).
  size_t size() const { return _marks ? _marks->size() : 0; }
  size_t flags() const { return _marks ? _marks->flags() : 0; }

 private:
  // A plain pointer keeps the parts standard-layout (their channels find the slot by offset).
  PackMarks* _marks = nullptr;
};

namespace pack_detail {
// The object holding `member` at `offset` bytes from its start.
template <class Owner>
Owner& owner_at(void* member, size_t offset) {
  return *reinterpret_cast<Owner*>(static_cast<char*>(member) - offset);
}

// The part holding member number I of `Parts`, each member `Stride` bytes from the last and
// the first at the part's start.
template <class Parts, size_t Stride, size_t I, class Member>
Parts& owner_of(Member* member) {
  return owner_at<Parts>(member, I * Stride);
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

// A reference used as the shared pointer it holds, whose every assignment stores, then calls
// `Touch::touch` with its own address: the owner it lies in learns that it names another object.
// It costs no pointer: the touch finds the owner at the reference's fixed place in it.
template <class T, class Touch>
class MarkedRef {
 public:
  using element_type = T;
  explicit MarkedRef(std::shared_ptr<T> p = nullptr) : _p(std::move(p)) {}
  MarkedRef(const MarkedRef&) = delete;

  MarkedRef& operator=(std::shared_ptr<T> p) {
    _p = std::move(p);
    Touch::touch(this);
    return *this;
  }
  MarkedRef& operator=(std::nullptr_t) { return *this = std::shared_ptr<T>(); }
  MarkedRef& operator=(const MarkedRef& o) { return *this = o._p; }
  template <class U>
  MarkedRef& operator=(const std::shared_ptr<U>& p) {
    return *this = std::shared_ptr<T>(p);
  }
  template <class U, class V>
  MarkedRef& operator=(const MarkedRef<U, V>& o) {
    return *this = std::shared_ptr<T>(o.ptr());
  }

  operator const std::shared_ptr<T>&() const { return _p; }
  const std::shared_ptr<T>& ptr() const { return _p; }
  T* get() const { return _p.get(); }
  T* operator->() const { return _p.get(); }
  T& operator*() const { return *_p; }
  explicit operator bool() const { return static_cast<bool>(_p); }
  long use_count() const { return _p.use_count(); }

  friend bool operator==(const MarkedRef& a, std::nullptr_t) { return !a._p; }
  friend bool operator==(const MarkedRef& a, const MarkedRef& b) { return a._p == b._p; }
  template <class U>
  friend bool operator==(const MarkedRef& a, const std::shared_ptr<U>& b) {
    return a._p == b;
  }

 private:
  std::shared_ptr<T> _p;
};

namespace pack_detail {
// The touch of reference number I of `Parts`: marks the part's slot.
template <class Parts, size_t I>
struct PartTouch {
  static void touch(void* ref) {
    owner_of<Parts, sizeof(std::shared_ptr<void>), I>(ref).pack_slot.mark();
  }
};
}  // namespace pack_detail

// A reference from a packed part to another (a vertex's position, colour and coordinate set,
// a set's drawn coordinates): used as the shared pointer it holds; replacing it marks.
template <class T, class Parts, size_t I>
using PartRef = MarkedRef<T, pack_detail::PartTouch<Parts, I>>;

}  // namespace calvane
