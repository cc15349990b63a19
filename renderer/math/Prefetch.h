#pragma once
// Asking for memory ahead of a walk (the batcher's over its geometries, the scene's over its
// entities): addresses only, nothing is read through them, so an address may be stale.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "renderer/math/Matrix.h"

namespace calvane::prefetch {

// One line into the caches. Not the compiler's builtin: a function whose only effects are
// those is taken for one with no effect at all, and a call to it whose result nobody uses is
// dropped, so whole walks ahead (a helper of their own, or a template) vanished from the
// optimised build while the debug build kept them. The address is only an operand here; nothing
// is loaded through it.
[[gnu::always_inline]] inline void line(const void* p) {
#if defined(__x86_64__) || defined(__i386__)
  asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(p)));
#else
  __builtin_prefetch(p);
  asm volatile("" : : "r"(p));
#endif
}

inline void ask(const void* p) {
  if (p) line(p);
}

// A walk asks ahead only over this many objects or more: the objects of a shorter one (a desk
// of a few hundred) are still in the caches from its last frame, and asking costs instructions
// for nothing.
constexpr size_t kLongWalk = 512;

// Every cache line of the bytes [from, end).
inline void ask_span(const void* from, const void* end) {
  if (!from) return;
  const auto last = reinterpret_cast<uintptr_t>(end);
  for (auto at = reinterpret_cast<uintptr_t>(from) & ~uintptr_t{63}; at < last; at += 64)
    line(reinterpret_cast<const void*>(at));
}
inline void ask_span(const void* from, size_t bytes) {
  ask_span(from, static_cast<const char*>(from) + bytes);
}

// Every cache line of `Bytes` bytes from `from`, known when compiled: one instruction a line,
// where the loop above costs four (a walk over thousands asks for a dozen objects a step).
// Lines `from + 64 k` cover all but possibly the last, which `from + Bytes - 1` lies on.
template <size_t... K>
inline void lines_from(const char* c, std::index_sequence<K...>) {
  (line(c + 64 * K), ...);
}
template <size_t Bytes>
inline void ask_lines(const void* from) {
  static_assert(Bytes > 0);
  if (!from) return;
  const char* c = static_cast<const char*>(from);
  lines_from(c, std::make_index_sequence<(Bytes + 63) / 64>{});
  if constexpr (Bytes % 64 != 1) line(c + Bytes - 1);
}

template <typename T>
inline void ask_whole(const T* obj) {
  ask_lines<sizeof(T)>(obj);
}

// A matrix's numbers and the count before them, found from the matrix's address alone: reading
// the count to find the numbers would wait on the very line being asked for.
inline void ask_numbers(const Matrix* m) {
  if (m) ask_lines<sizeof m->elements>(&m->elements);
}
inline void ask_numbers(const MatrixPtr& m) { ask_numbers(m.get()); }

}  // namespace calvane::prefetch
