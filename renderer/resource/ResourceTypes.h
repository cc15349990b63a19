/*
 * Integer codes for resource kinds, load states and events. Resource stores a kind and a state and
 * emits event codes through its cache. The sets share names but not values: loaded is 3 as a state
 * and 4 as an event, so a state cannot stand in for an event.
 */
#pragma once
// The integer constants the resource layer shares. Values outside a set pass through unchanged
// wherever a field holds one.
#include <cstdint>

namespace vesk {

struct ResourceType {
  static constexpr int32_t unknown = 0;
  static constexpr int32_t text = 1;
  static constexpr int32_t json = 2;
  static constexpr int32_t bytes = 3;
  static constexpr int32_t texture = 4;
  static constexpr int32_t render_texture = 5;
  static constexpr int32_t font = 6;
  static constexpr int32_t shader = 7;
};

struct ResourceState {
  static constexpr int32_t unknown = 0;
  static constexpr int32_t listed = 1;
  static constexpr int32_t loading = 2;
  static constexpr int32_t loaded = 3;
  static constexpr int32_t failed = 4;
  static constexpr int32_t invalidated = 5;
  static constexpr int32_t destroyed = 6;
};

// Of these, Resource itself emits only loading, loaded, failed, invalidated, destroyed, reference
// and dereference.
struct ResourceEvent {
  static constexpr int32_t unknown = 0;
  static constexpr int32_t any = 1;
  static constexpr int32_t listed = 2;
  static constexpr int32_t loading = 3;
  static constexpr int32_t loaded = 4;
  static constexpr int32_t failed = 5;
  static constexpr int32_t invalidated = 6;
  static constexpr int32_t unlisted = 7;
  static constexpr int32_t destroyed = 8;
  static constexpr int32_t reference = 9;
  static constexpr int32_t dereference = 10;
  static constexpr int32_t cache_tracked = 11;
  static constexpr int32_t cache_untracked = 12;
};

}  // namespace vesk
