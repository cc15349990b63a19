/*
 * Wraps platform timers for the engine. `schedule` creates one, lists it in `timers` and returns
 * it. `reset`, which `destroy` and the destructor also run, stops and forgets every listed timer.
 */
#include "engine/core/Timer.h"

#include <algorithm>

#include "platform/timer/Timer.h"
#include "runtime/Reflect.h"

namespace vesk {

Timer::Timer(Core* core_) : core(core_) {}

// Timers still running would call into a service that no longer exists.
Timer::~Timer() { reset(); }

std::shared_ptr<zerv::api::Timer> Timer::schedule(double delay, std::function<void()> fn,
                                                  bool repeat) {
  auto timer = zerv::api::Timer::create(delay);
  // The callback lives inside the timer, so holding the timer strongly there would keep it alive
  // through itself; the weak reference avoids that cycle.
  std::weak_ptr<zerv::api::Timer> weak = timer;
  timer->run = [this, weak, fn = std::move(fn), repeat] {
    // A one-shot timer is stopped and unlisted before `fn` runs, so `fn` already finds it gone
    // from `timers`.
    if (!repeat) {
      if (auto self = weak.lock()) {
        self->stop();
        auto listed = std::find(timers.begin(), timers.end(), self);
        if (listed != timers.end()) timers.erase(listed);
      }
    }
    if (fn) fn();
  };
  timers.push_back(timer);
  return timer;
}

void Timer::reset() {
  // Stopping walks a local list, so changes to `timers` during a stop cannot disturb the loop;
  // `clear` leaves the moved-from member definitely empty.
  auto listed = std::move(timers);
  timers.clear();
  for (const auto& timer : listed) timer->stop();
}

void Timer::destroy() { reset(); }

const rt::TypeInfo& Timer::type_info() const {
  static const rt::TypeInfo info =
      rt::TypeBuilder<Timer>("vesk.Timer")
          .method("schedule",
                  [](Timer& t, const rt::Args& a) {
                    rt::Value fn = rt::arg(a, 1);
                    return rt::Value(t.schedule(
                        rt::arg(a, 0).to_number(), [fn] { fn.call(); }, rt::arg(a, 2).to_flag()));
                  })
          .method("reset", [](Timer& t, const rt::Args&) { return t.reset(), rt::Value(); })
          .build();
  return info;
}

}  // namespace vesk
