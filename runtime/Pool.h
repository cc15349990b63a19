#pragma once
// Pieces cut one after another from large blocks, for objects that one pass over many of them
// reads in the order they were made: made one after another, they lie one after another, and
// the memory system streams them instead of waiting on each. From the general heap they lay
// between whatever else was made at the same time.
//
// A piece given back is kept for the next one of its size, lowest address first (objects freed
// in walk order and made again then take them in walk order, not reversed); pieces larger than
// `MaxUnits` units go to the heap. Blocks are never given back: a pool holds at most what was
// live at once, as the heap would.
//
// `Tag` tells pools of one shape apart: each tag is a pool of its own.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/asan_interface.h>
#endif

namespace rt {

namespace pool_detail {
// Pieces not taken are poisoned in the sanitizer build, so a piece read after it was given
// back is caught as a heap one would be; elsewhere these do nothing.
inline void poison([[maybe_unused]] void* p, [[maybe_unused]] size_t n) {
#ifdef __SANITIZE_ADDRESS__
  ASAN_POISON_MEMORY_REGION(p, n);
#endif
}
inline void unpoison([[maybe_unused]] void* p, [[maybe_unused]] size_t n) {
#ifdef __SANITIZE_ADDRESS__
  ASAN_UNPOISON_MEMORY_REGION(p, n);
#endif
}
}  // namespace pool_detail

template <size_t Unit, size_t MaxUnits, class Tag>
class Pool {
 public:
  static constexpr size_t kBlockBytes = 256 * 1024;
  static constexpr std::align_val_t kAlign{64};
  static_assert(Unit % alignof(std::max_align_t) == 0 && MaxUnits * Unit <= kBlockBytes);

  // Never destroyed: what statics hold is given back after exit has begun.
  static Pool& get() {
    static Pool* pool = new Pool;
    return *pool;
  }

  static constexpr size_t units_for(size_t bytes) { return (bytes + Unit - 1) / Unit; }

  void* take(size_t units) {
    if (units == 0) return nullptr;
    if (units > MaxUnits) return ::operator new(units * Unit, kAlign);
    std::lock_guard<std::mutex> hold(_lock);
    std::vector<char*>& spare = _spare[units];
    char* p;
    if (!spare.empty()) {
      std::pop_heap(spare.begin(), spare.end(), std::greater<>());
      p = spare.back();
      spare.pop_back();
    } else {
      if (_left < units * Unit) {
        // The rest of the block stays unused: less than one piece once per block.
        _next = static_cast<char*>(::operator new(kBlockBytes, kAlign));
        pool_detail::poison(_next, kBlockBytes);
        _blocks.push_back(_next);
        _left = kBlockBytes;
      }
      p = _next;
      _next += units * Unit;
      _left -= units * Unit;
    }
    pool_detail::unpoison(p, units * Unit);
    return p;
  }

  void give(void* p, size_t units) {
    if (!p) return;
    if (units > MaxUnits) {
      ::operator delete(p, kAlign);
      return;
    }
    std::lock_guard<std::mutex> hold(_lock);
    pool_detail::poison(p, units * Unit);
    _spare[units].push_back(static_cast<char*>(p));
    std::push_heap(_spare[units].begin(), _spare[units].end(), std::greater<>());
  }

 private:
  std::mutex _lock;
  std::vector<char*> _spare[MaxUnits + 1];
  // Never read: it keeps the blocks reachable, so the leak checker does not report them.
  std::vector<void*> _blocks;
  char* _next = nullptr;
  size_t _left = 0;
};

// An allocator over pool `P`, for std::allocate_shared: the object and its count in one piece.
template <class T, class P>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U, P>&) noexcept {}
  template <class U>
  struct rebind {
    using other = PoolAllocator<U, P>;
  };

  T* allocate(size_t n) {
    return static_cast<T*>(P::get().take(P::units_for(n * sizeof(T))));
  }
  void deallocate(T* p, size_t n) noexcept { P::get().give(p, P::units_for(n * sizeof(T))); }

  template <class U>
  bool operator==(const PoolAllocator<U, P>&) const noexcept {
    return true;
  }
};

}  // namespace rt
