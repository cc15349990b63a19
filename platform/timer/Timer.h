#pragma once
// Platform timers: call a function every `time` seconds of the platform clock. The platform
// object fires due timers at the start of every update pass, so a timer fires at most once
// per pass; one that fell behind catches up one period per pass.
#include <functional>
#include <memory>
#include <source_location>
#include <vector>

#include "runtime/Object.h"
#include "runtime/Value.h"

namespace zerv::api {

class Timer : public rt::Object {
 public:
  double time = 0;
  double fire_at = 0;
  bool running = true;
  std::function<void()> run = [] {};

  // A running timer of that period, listed in running_timers, first due one period from now.
  static std::shared_ptr<Timer> create(double period);
  virtual ~Timer() = default;

  // Unlists the timer; a stopped timer never runs again.
  virtual void stop();

  // Fires every due timer once. Walks a snapshot of the list taken at the start, so a timer
  // that stops itself (or another) does not make the next one miss its turn; stopped timers
  // are skipped, timers created meanwhile wait for the next update.
  static void update();
  // Calls `f` once, at the first update after `seconds` have passed.
  static std::shared_ptr<Timer> delay(double seconds, std::function<void()> f);
  // Calls `f`, prints the seconds it took followed by "s" with the caller's position, and
  // returns f's result.
  static rt::Value measure(const std::function<rt::Value()>& f,
                           std::source_location where = std::source_location::current());

  static std::vector<std::shared_ptr<Timer>>& running_timers();
  // Drops every timer (tests).
  static void reset();

  const rt::TypeInfo& type_info() const override;
  // This class's by-name table.
  static const rt::TypeInfo& type_table();

 protected:
  explicit Timer(double period);
};

}  // namespace zerv::api
