#pragma once
// The largest single block the program allocates while some work runs, seen through the
// sanitizer runtime's allocation hooks: what a reader allocates on its way is invisible in
// what it returns, yet bounding it is the point of a size limit.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <functional>

// The sanitizer runtime's hooks (GCC ships no header for them).
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*malloc_hook)(const volatile void*, size_t), void (*free_hook)(const volatile void*));

namespace testsupport {

namespace largest_block_detail {
inline std::atomic<bool> watching{false};
inline std::atomic<size_t> largest{0};
inline void on_alloc(const volatile void*, size_t size) {
  if (!watching) return;
  size_t seen = largest;
  while (size > seen && !largest.compare_exchange_weak(seen, size)) {
  }
}
inline void on_free(const volatile void*) {}
}  // namespace largest_block_detail

inline size_t largest_block_during(const std::function<void()>& work) {
  namespace d = largest_block_detail;
  static const bool installed =
      __sanitizer_install_malloc_and_free_hooks(d::on_alloc, d::on_free) != 0;
  EXPECT_TRUE(installed);
  d::largest = 0;
  d::watching = true;
  work();
  d::watching = false;
  return d::largest;
}

}  // namespace testsupport
