#pragma once
// calvane::geometry::VertexList: a geometry's vertices, used as a std::vector of VertexPtr, with
// a count of its changes. Any access that could change the list (every mutating operation and
// every non-const element access or iterator) counts one, so a geometry can tell whether its
// packed vertices still stand for the same list by comparing one number.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "renderer/geometry/Vertex.h"

namespace calvane::geometry {

class VertexList {
 public:
  using Base = std::vector<VertexPtr>;
  using value_type = VertexPtr;
  using size_type = Base::size_type;
  using difference_type = Base::difference_type;
  using reference = VertexPtr&;
  using const_reference = const VertexPtr&;
  using iterator = Base::iterator;
  using const_iterator = Base::const_iterator;

  VertexList() = default;
  VertexList(std::initializer_list<VertexPtr> l) : _list(l) {}
  VertexList(const VertexList& o) : _list(o._list) {}
  VertexList& operator=(const VertexList& o) {
    changed();
    _list = o._list;
    return *this;
  }
  VertexList& operator=(Base l) {
    changed();
    _list = std::move(l);
    return *this;
  }

  // Reading.
  size_type size() const { return _list.size(); }
  bool empty() const { return _list.empty(); }
  size_type capacity() const { return _list.capacity(); }
  const VertexPtr& operator[](size_type i) const { return _list[i]; }
  const VertexPtr& at(size_type i) const { return _list.at(i); }
  const VertexPtr& front() const { return _list.front(); }
  const VertexPtr& back() const { return _list.back(); }
  const VertexPtr* data() const { return _list.data(); }
  const_iterator begin() const { return _list.begin(); }
  const_iterator end() const { return _list.end(); }
  const_iterator cbegin() const { return _list.cbegin(); }
  const_iterator cend() const { return _list.cend(); }
  const Base& list() const { return _list; }
  operator const Base&() const { return _list; }
  bool operator==(const VertexList& o) const { return _list == o._list; }

  // Access that may change the list.
  VertexPtr& operator[](size_type i) { return changed()[i]; }
  VertexPtr& at(size_type i) { return changed().at(i); }
  VertexPtr& front() { return changed().front(); }
  VertexPtr& back() { return changed().back(); }
  iterator begin() { return changed().begin(); }
  iterator end() { return changed().end(); }

  void push_back(VertexPtr v) { changed().push_back(std::move(v)); }
  template <class... A>
  VertexPtr& emplace_back(A&&... a) {
    return changed().emplace_back(std::forward<A>(a)...);
  }
  void pop_back() { changed().pop_back(); }
  iterator insert(const_iterator at, VertexPtr v) { return changed().insert(at, std::move(v)); }
  template <class It>
  iterator insert(const_iterator at, It first, It last) {
    return changed().insert(at, first, last);
  }
  iterator erase(const_iterator at) { return changed().erase(at); }
  iterator erase(const_iterator first, const_iterator last) { return changed().erase(first, last); }
  void clear() { changed().clear(); }
  void resize(size_type n) { changed().resize(n); }
  void reserve(size_type n) { _list.reserve(n); }
  template <class It>
  void assign(It first, It last) {
    changed().assign(first, last);
  }

  // Counts every change since the list was made.
  uint64_t changes() const { return _changes; }

 private:
  Base& changed() {
    ++_changes;
    return _list;
  }
  Base _list;
  uint64_t _changes = 0;
};

}  // namespace calvane::geometry
