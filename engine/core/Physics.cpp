/*
 * Drives the added physics engines on three paths. process and render run whenever the caller
 * invokes them. update runs from a repeating engine timer every step_rate seconds. destroy runs at
 * shutdown. The single `timer` handle is stopped before every restart, on destroy and in the
 * destructor, so one fixed-step schedule at most is ever live.
 */
#include "engine/core/Physics.h"

#include "engine/core/Debug.h"
#include "engine/core/Timer.h"
#include "engine/core/Vesk.h"
#include "platform/timer/Timer.h"
#include "runtime/Reflect.h"

namespace vesk {

Physics::Physics(Core* core_) : core(core_) {}

Physics::~Physics() { stop_timer(); }

void Physics::init() { engines.clear(); }

void Physics::stop_timer() {
  // With no timer held there is nothing to stop, for example after a rate of 0 or when no engine
  // timer existed.
  if (!timer) return;
  timer->stop();
  timer = nullptr;
}

void Physics::reset() {
  stop_timer();
  // A rate of 0 or a missing Vesk::timer leaves no fixed step, so update then runs only when
  // called directly.
  if (step_rate != 0 && Vesk::timer)
    timer = Vesk::timer->schedule(step_rate, [this] { fixed_update(); }, true);
}

void Physics::fixed_update() {
  // The debug tags bracket only update, so the "physics" span measures the fixed step alone.
  if (Vesk::debug) Vesk::debug->start(tag_physics);
  update();
  if (Vesk::debug) Vesk::debug->end(tag_physics);
}

void Physics::update() {
  for (const auto& engine : engines) engine->update();
}

void Physics::process() {
  for (const auto& engine : engines) engine->process();
}

void Physics::render() {
  for (const auto& engine : engines) engine->render();
}

void Physics::destroy() {
  stop_timer();
  for (const auto& engine : engines) engine->destroy();
}

double Physics::set_step_rate(double rate) {
  step_rate = rate;
  // step_delta always equals the rate; 1/30 sets both to about 0.0333, and reset restarts the
  // timer at that rate at once.
  step_delta = rate;
  reset();
  return step_rate;
}

const rt::TypeInfo& Physics::type_info() const {
  static const rt::TypeInfo info =
      rt::TypeBuilder<Physics>("vesk.Physics")
          .field("step_rate", &Physics::step_rate)
          .field("step_delta", &Physics::step_delta)
          .method("set_step_rate",
                  [](Physics& p, const rt::Args& a) {
                    return rt::Value(p.set_step_rate(rt::arg(a, 0).to_number()));
                  })
          .method("reset", [](Physics& p, const rt::Args&) { return p.reset(), rt::Value(); })
          .build();
  return info;
}

}  // namespace vesk
