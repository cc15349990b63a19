/*
 * Keeps the clock's shared state behind one mutex: a start point set by the first real reading and
 * an optional override. now() either measures from that start point or calls the override. reset()
 * clears both, while clear_override() clears only the override.
 */
#include "runtime/Clock.h"

#include <chrono>
#include <mutex>
#include <optional>

namespace rt {

namespace {

using Steady = std::chrono::steady_clock;

struct State {
  std::mutex mutex;
  std::optional<Steady::time_point> origin;
  std::function<double()> source;
};
State& state() {
  static State s;
  return s;
}

}  // namespace

double Clock::now() {
  State& s = state();
  std::function<double()> source;
  {
    std::lock_guard lock(s.mutex);
    if (!s.source) {
      const Steady::time_point t = Steady::now();
      // The start point is set on the first real reading, so that reading is 0.
      if (!s.origin) s.origin = t;
      return std::chrono::duration<double>(t - *s.origin).count();
    }
    // The override is copied under the lock, so a concurrent set_override cannot change the call
    // in progress.
    source = s.source;
  }
  // Called outside the lock so an override may itself read or change the clock.
  return source();
}

void Clock::set_override(std::function<double()> source) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.source = std::move(source);
}

void Clock::clear_override() {
  set_override(nullptr);
}

void Clock::reset() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.source = nullptr;
  s.origin.reset();
}

}  // namespace rt
