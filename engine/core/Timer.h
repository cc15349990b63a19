#pragma once
// The engine's delayed and repeating calls. Each call is one platform timer, fired by the
// platform's update step on the platform clock (the engine's time scale does not stretch it);
// the service lists what it scheduled and stops all of it at once on reset or destroy.
#include <functional>
#include <memory>
#include <vector>

#include "runtime/Object.h"

namespace zerv::api {
class Timer;
}

namespace vesk {

class Core;

class Timer : public rt::Object {
 public:
  explicit Timer(Core* core);
  ~Timer() override;

  Core* core = nullptr;
  // Scheduled and not finished: a one-shot timer leaves when it fires, a repeating one stays
  // until reset.
  std::vector<std::shared_ptr<zerv::api::Timer>> timers;

  virtual void init() {}
  virtual void destroy();
  virtual void process() {}
  virtual void reset();
  // A running platform timer that calls `fn` after `delay` seconds (every `delay` seconds
  // when `repeat`); the caller may stop it early.
  virtual std::shared_ptr<zerv::api::Timer> schedule(double delay, std::function<void()> fn,
                                                     bool repeat = false);

  const rt::TypeInfo& type_info() const override;
};

}  // namespace vesk
