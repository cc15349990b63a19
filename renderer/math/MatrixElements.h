#pragma once
// The element list of a matrix: a list of doubles like a std::vector<double>, whose first
// sixteen live inside the matrix object. A transform's cleaning reads and writes five matrices'
// numbers for every moved sprite; held in a separate heap block, each was one more dependent
// load from memory. A list longer than sixteen (a write by name may make one) moves to the heap.
// Every access that may write (the non-const ones) marks `pack_slot` first, so whoever watches
// a matrix's numbers (a transform taking its local matrix as it left it) cannot miss a store.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <vector>

#include "renderer/math/PackMark.h"

namespace calvane {

class MatrixElements {
 public:
  static constexpr size_t kInline = 16;

  MatrixElements() = default;
  MatrixElements(size_t n, double value) { resize(n, value); }
  explicit MatrixElements(const std::vector<double>& list) { *this = list; }
  MatrixElements(const MatrixElements& other) { *this = other; }
  MatrixElements& operator=(const MatrixElements& other) {
    if (this != &other) assign(other.data(), other.size());
    return *this;
  }
  MatrixElements& operator=(const std::vector<double>& list) {
    assign(list.data(), list.size());
    return *this;
  }

  size_t size() const { return _size; }
  bool empty() const { return _size == 0; }
  double* data() {
    pack_slot.mark();
    return _size <= kInline ? _inline : _heap.data();
  }
  const double* data() const { return _size <= kInline ? _inline : _heap.data(); }
  double& operator[](size_t i) { return data()[i]; }
  double operator[](size_t i) const { return data()[i]; }
  double* begin() { return data(); }
  double* end() { return data() + _size; }
  const double* begin() const { return data(); }
  const double* end() const { return data() + _size; }

  // Grows with `value` or shrinks, as std::vector::resize does.
  void resize(size_t n, double value = 0.0) {
    pack_slot.mark();
    if (n <= kInline) {
      if (_size > kInline) std::memcpy(_inline, _heap.data(), n * sizeof(double));
      for (size_t i = _size; i < n; ++i) _inline[i] = value;
      _heap = {};
    } else {
      if (_size <= kInline) _heap.assign(_inline, _inline + _size);
      _heap.resize(n, value);
    }
    _size = static_cast<uint32_t>(n);
  }

  std::vector<double> to_vector() const { return {begin(), end()}; }
  operator std::vector<double>() const { return to_vector(); }

  friend bool operator==(const MatrixElements& a, const MatrixElements& b) {
    return equal(a.data(), a.size(), b.data(), b.size());
  }
  friend bool operator==(const MatrixElements& a, const std::vector<double>& b) {
    return equal(a.data(), a.size(), b.data(), b.size());
  }
  friend std::ostream& operator<<(std::ostream& out, const MatrixElements& e) {
    out << '{';
    for (size_t i = 0; i < e.size(); ++i) out << (i ? ", " : " ") << e[i];
    return out << " }";
  }

 private:
  void assign(const double* from, size_t n) {
    pack_slot.mark();
    if (n <= kInline) {
      // An empty list's data may be null, which memmove must not be given even for no bytes.
      if (n != 0) std::memmove(_inline, from, n * sizeof(double));
      _heap = {};
    } else {
      _heap.assign(from, from + n);
    }
    _size = static_cast<uint32_t>(n);
  }
  static bool equal(const double* a, size_t na, const double* b, size_t nb) {
    if (na != nb) return false;
    for (size_t i = 0; i < na; ++i)
      if (!(a[i] == b[i])) return false;
    return true;
  }

 public:
  // Marked before every store; beside the count, which every use reads first.
  PackSlot pack_slot;

 private:
  // The count first: checked before every use of the numbers, it shares their first line.
  uint32_t _size = 0;
  double _inline[kInline];
  std::vector<double> _heap;
};

}  // namespace calvane
