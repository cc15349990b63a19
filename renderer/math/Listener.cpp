#include "renderer/math/Listener.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

namespace calvane {

namespace {
// The slots of every token: chunks that never move once made, so a handler reads its slot's
// generation without a lock while other threads make and end tokens.
constexpr uint32_t kChunkBits = 12;
constexpr uint32_t kChunkSize = 1u << kChunkBits;
constexpr uint32_t kMaxChunks = 1u << 14;

struct Slots {
  std::atomic<std::atomic<uint32_t>*> chunks[kMaxChunks] = {};
  std::mutex lock;
  std::vector<uint32_t> free;
  uint32_t used = 0;

  std::atomic<uint32_t>& at(uint32_t slot) {
    return chunks[slot >> kChunkBits].load(std::memory_order_acquire)[slot & (kChunkSize - 1)];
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
    if (s.used == kChunkSize * kMaxChunks) {
      std::fprintf(stderr, "calvane::LifeToken: more than %u objects alive at once\n",
                   kChunkSize * kMaxChunks);
      std::abort();
    }
    _slot = s.used++;
    auto& chunk = s.chunks[_slot >> kChunkBits];
    if (!chunk.load(std::memory_order_relaxed))
      chunk.store(new std::atomic<uint32_t>[kChunkSize](), std::memory_order_release);
  }
  _generation = s.at(_slot).load(std::memory_order_relaxed);
}

LifeToken::~LifeToken() {
  Slots& s = slots();
  s.at(_slot).fetch_add(1, std::memory_order_release);
  std::lock_guard<std::mutex> hold(s.lock);
  s.free.push_back(_slot);
}

bool LifeToken::Watch::alive() const {
  return slots().at(slot).load(std::memory_order_acquire) == generation;
}

}  // namespace calvane
