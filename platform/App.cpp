/*
 * Drives variable-step frame timing on the platform clock. on_internal_init resets the timers.
 * on_internal_update optionally throttles to update_rate, measures the frame, clamps it to
 * max_frame_time, scales it by timescale and passes the step to the platform object.
 * on_internal_render calls render once per render_rate interval.
 */
#include "platform/App.h"

#include "platform/Zerv.h"
#include "runtime/Reflect.h"

namespace zerv {

double App::now() {
  return Zerv::get_timestamp();
}

void App::on_internal_init() {
  cur_frame_start = now();
  last_frame_start = now();
  current_time = 0;
  delta_time = 0.016;
}

void App::on_internal_update() {
  if (update_rate != 0) {
    // With a nonzero update_rate, a pass before next_tick does nothing; an update_rate of 0 runs a
    // step on every pass.
    if (!(now() > next_tick)) return;
    next_tick = now() + update_rate;
  }
  double t = now();
  cur_frame_start = t;
  delta_time = t - last_frame_start;
  last_frame_start = t;
  // A long stall counts as at most max_frame_time, so a 2 s pause gives a 0.25 s step with the
  // default.
  if (delta_time > max_frame_time) delta_time = max_frame_time;
  // A nonzero fixed_delta replaces the measured time but is still scaled: 0.01 with timescale 0.5
  // gives a step of 0.005.
  double step = (fixed_delta != 0 ? fixed_delta : delta_time) * timescale;
  delta_sim = step;
  current_time += step;
  if (app) app->do_internal_update(step);
}

void App::on_internal_render() {
  // A render_rate of 0 turns rendering off here entirely.
  if (render_rate == 0) return;
  if (now() > next_render) {
    if (app) app->render();
    // next_render advances by a fixed interval rather than from now. After a stall it lags behind,
    // and a render runs on each following pass until it catches up.
    next_render += render_rate;
  }
}

const rt::TypeInfo& App::type_info() const {
  return type_table();
}

const rt::TypeInfo& App::type_table() {
  static const rt::TypeInfo info = rt::TypeBuilder<App>("zerv.App")
                                       .field("timescale", &App::timescale)
                                       .field("fixed_delta", &App::fixed_delta)
                                       .field("render_rate", &App::render_rate)
                                       .field("update_rate", &App::update_rate)
                                       .field("max_frame_time", &App::max_frame_time)
                                       .field("delta_time", &App::delta_time)
                                       .field("delta_sim", &App::delta_sim)
                                       .field("last_frame_start", &App::last_frame_start)
                                       .field("current_time", &App::current_time)
                                       .field("cur_frame_start", &App::cur_frame_start)
                                       .field("alpha", &App::alpha)
                                       .field("next_tick", &App::next_tick)
                                       .field("next_render", &App::next_render)
                                       .build();
  return info;
}

}  // namespace zerv
