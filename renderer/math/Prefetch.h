#pragma once
// Asking for memory ahead of a walk (the batcher's over its geometries, the scene's over its
// entities): addresses only, nothing is read through them, so an address may be stale.
#include <cstddef>
#include <cstdint>

#include "renderer/math/Matrix.h"

namespace calvane::prefetch {

inline void ask(const void* p) {
  if (p) __builtin_prefetch(p);
}

// Every cache line of the bytes [from, end).
inline void ask_span(const void* from, const void* end) {
  if (!from) return;
  const auto last = reinterpret_cast<uintptr_t>(end);
  for (auto line = reinterpret_cast<uintptr_t>(from) & ~uintptr_t{63}; line < last; line += 64)
    __builtin_prefetch(reinterpret_cast<const void*>(line));
}
inline void ask_span(const void* from, size_t bytes) {
  ask_span(from, static_cast<const char*>(from) + bytes);
}

template <typename T>
inline void ask_whole(const T* obj) {
  ask_span(obj, sizeof(T));
}

// A matrix's numbers and the count before them, found from the matrix's address alone: reading
// the count to find the numbers would wait on the very line being asked for.
inline void ask_numbers(const Matrix* m) {
  if (m) ask_span(&m->elements, sizeof m->elements);
}
inline void ask_numbers(const MatrixPtr& m) { ask_numbers(m.get()); }

}  // namespace calvane::prefetch
