#pragma once
// The host of physics engines: each added engine gets a per-frame `process`, a fixed-rate
// `update` driven by a repeating engine timer (at most once per platform pass, no catch-up),
// and a `destroy` at shutdown. The service simulates nothing itself.
#include <memory>
#include <vector>

#include "engine/core/PhysicsEngine.h"

namespace zerv::api {
class Timer;
}

namespace vesk {

class Core;

class Physics : public rt::Object {
 public:
  explicit Physics(Core* core);
  ~Physics() override;

  static constexpr const char* tag_physics = "physics";

  Core* core = nullptr;
  std::vector<std::shared_ptr<PhysicsEngine>> engines;
  double step_rate = 1.0 / 60.0;
  double step_delta = 1.0 / 60.0;
  std::shared_ptr<zerv::api::Timer> timer;

  virtual void init();
  // (Re)starts the fixed-step timer through the engine timer (none when the rate is 0).
  virtual void reset();
  virtual void fixed_update();
  // A new engine of class E made with `data`, initialised, then listed.
  template <typename E>
  std::shared_ptr<E> add_engine(const rt::Value& data = {}) {
    auto engine = std::make_shared<E>(data);
    engine->init();
    engines.push_back(engine);
    return engine;
  }
  virtual void update();
  virtual void process();
  virtual void render();
  virtual void destroy();
  virtual double set_step_rate(double rate);

  const rt::TypeInfo& type_info() const override;

 private:
  void stop_timer();
};

}  // namespace vesk
