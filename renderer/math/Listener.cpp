#include "renderer/math/Listener.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

namespace calvane {

namespace detail {
constinit std::atomic<std::atomic<uint32_t>*> life_chunks[kLifeMaxChunks] = {};
}  // namespace detail

namespace {
using detail::kLifeChunkBits;
using detail::kLifeChunkSize;
using detail::kLifeMaxChunks;
using detail::life_chunks;

// The bookkeeping of the slots, taken under a lock by tokens being made and ended.
struct Slots {
  std::mutex lock;
  std::vector<uint32_t> free;
  uint32_t used = 0;

  std::atomic<uint32_t>& at(uint32_t slot) {
    return life_chunks[slot >> kLifeChunkBits].load(
        std::memory_order_acquire)[slot & (kLifeChunkSize - 1)];
  }
};

// Never destroyed: tokens of objects freed during exit still end in it.
Slots& slots() {
  static Slots* table = new Slots;
  return *table;
}
}  // namespace

LifeToken::LifeToken() {
  Slots& s = slots();
  std::lock_guard<std::mutex> hold(s.lock);
  if (!s.free.empty()) {
    _slot = s.free.back();
    s.free.pop_back();
  } else {
    if (s.used == kLifeChunkSize * kLifeMaxChunks) {
      std::fprintf(stderr, "calvane::LifeToken: more than %u objects alive at once\n",
                   kLifeChunkSize * kLifeMaxChunks);
      std::abort();
    }
    _slot = s.used++;
    auto& chunk = life_chunks[_slot >> kLifeChunkBits];
    if (!chunk.load(std::memory_order_relaxed))
      chunk.store(new std::atomic<uint32_t>[kLifeChunkSize](), std::memory_order_release);
  }
  _generation = s.at(_slot).load(std::memory_order_relaxed);
}

LifeToken::~LifeToken() {
  Slots& s = slots();
  // The next generation, even again: the hint ends with the owner. Only the owner writes its
  // slot's word while it lives, so reading and storing it is not a race.
  std::atomic<uint32_t>& word = s.at(_slot);
  word.store((word.load(std::memory_order_relaxed) | kHintBit) + 1, std::memory_order_release);
  std::lock_guard<std::mutex> hold(s.lock);
  s.free.push_back(_slot);
}

void LifeToken::set_hint(bool on) {
  slots().at(_slot).store(_generation | (on ? kHintBit : 0), std::memory_order_release);
}

bool LifeToken::hint() const {
  return (slots().at(_slot).load(std::memory_order_acquire) & kHintBit) != 0;
}

}  // namespace calvane
