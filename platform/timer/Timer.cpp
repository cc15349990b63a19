/*
 * Keeps every running timer in one process-wide list of shared pointers, which is what keeps a
 * timer alive while it runs; stop and reset remove entries. Timer::update compares the platform
 * timestamp with each timer's fire_at.
 */
#include "platform/timer/Timer.h"

#include <algorithm>
#include <cstdio>

#include "platform/Zerv.h"
#include "runtime/Reflect.h"

namespace zerv::api {

std::vector<std::shared_ptr<Timer>>& Timer::running_timers() {
  static std::vector<std::shared_ptr<Timer>> timers;
  return timers;
}

void Timer::reset() {
  running_timers().clear();
}

Timer::Timer(double period) : time(period), fire_at(Zerv::get_timestamp() + period) {}

std::shared_ptr<Timer> Timer::create(double period) {
  // The constructor is protected, so make_shared cannot reach it; the timer is listed before it is
  // returned.
  std::shared_ptr<Timer> t(new Timer(period));
  running_timers().push_back(t);
  return t;
}

void Timer::stop() {
  // A second stop returns here, before searching the list.
  if (!running) return;
  running = false;
  auto& list = running_timers();
  auto it =
      std::find_if(list.begin(), list.end(), [this](const auto& t) { return t.get() == this; });
  if (it != list.end()) list.erase(it);
}

void Timer::update() {
  double now = Zerv::get_timestamp();
  auto snapshot = running_timers();
  for (const auto& timer : snapshot) {
    if (!timer->running) continue;
    // Example: a period of 0.5 created at 10.0 gives fire_at 10.5; an update at 11.7 fires it and
    // moves fire_at to 11.0, so the next update fires it again.
    if (now > timer->fire_at) {
      timer->fire_at += timer->time;
      auto run = timer->run;
      if (run) run();
    }
  }
}

std::shared_ptr<Timer> Timer::delay(double seconds, std::function<void()> f) {
  auto timer = create(seconds);
  // Capturing weakly keeps the callback stored in the timer from owning the timer itself.
  std::weak_ptr<Timer> weak = timer;
  timer->run = [weak, f = std::move(f)] {
    // The timer is stopped before f runs, so even if f throws or takes long, it never fires a
    // second time.
    if (auto t = weak.lock()) t->stop();
    if (f) f();
  };
  return timer;
}

rt::Value Timer::measure(const std::function<rt::Value()>& f, std::source_location where) {
  // The start time is taken before the null check, and an empty f throws TypeError without
  // printing.
  double start = Zerv::get_timestamp();
  if (!f) throw rt::TypeError("Null Function Pointer");
  rt::Value result = f();
  double elapsed = Zerv::get_timestamp() - start;
  std::printf("%s:%u: %.15gs\n", where.file_name(), static_cast<unsigned>(where.line()), elapsed);
  return result;
}

const rt::TypeInfo& Timer::type_info() const {
  return type_table();
}

const rt::TypeInfo& Timer::type_table() {
  static const rt::TypeInfo info = rt::TypeBuilder<Timer>("zerv.api.Timer")
                                       .field("time", &Timer::time)
                                       .field("fire_at", &Timer::fire_at)
                                       .field("running", &Timer::running)
                                       .method("stop", [](Timer& t, const rt::Args&) { t.stop(); })
                                       .build();
  return info;
}

}  // namespace zerv::api
