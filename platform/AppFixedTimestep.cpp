/*
 * Replaces the variable step with an accumulator. Each update adds the clamped, scaled frame time
 * to overflow and runs as many steps of frame_time as it covers, keeping the remainder for the
 * next frame.
 */
#include "platform/AppFixedTimestep.h"

#include <algorithm>

#include "platform/Zerv.h"
#include "runtime/Reflect.h"

namespace zerv {

void AppFixedTimestep::on_internal_init() {
  App::on_internal_init();
  frame_time = 1.0 / 60.0;
  last_frame_start = now();
}

void AppFixedTimestep::on_internal_update() {
  double t = now();
  cur_frame_start = t;
  delta_time = t - last_frame_start;
  // The clamp comes after scaling, so max_frame_time bounds simulated time rather than wall time.
  delta_sim = std::min(delta_time * timescale, max_frame_time);
  last_frame_start = t;
  overflow += delta_sim;
  // With timescale 1 and frame_time 1/60, an overflow of 0.04 runs two steps and keeps about
  // 0.0067.
  while (frame_time <= overflow) {
    if (app) app->do_internal_update(frame_time * timescale);
    current_time += timescale * frame_time;
    overflow -= timescale * frame_time;
  }
  // In that example alpha is about 0.4, the fraction of a step not yet simulated.
  alpha = overflow / frame_time;
}

const rt::TypeInfo& AppFixedTimestep::type_info() const {
  return type_table();
}

const rt::TypeInfo& AppFixedTimestep::type_table() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<AppFixedTimestep>("zerv.AppFixedTimestep", &App::type_table())
          .field("frame_time", &AppFixedTimestep::frame_time)
          .field("overflow", &AppFixedTimestep::overflow)
          .build();
  return info;
}

}  // namespace zerv
