/*
 * Defines the facade's statics. All are empty at program start except `version`, which reads
 * "dev", and `build`. The forwarding calls (`on`, `off`, `shutdown`, `showConsole`, the getters
 * and the timing pairs) each check `core` first, and while it is unset they do nothing or return a
 * neutral value. `type_info` exposes the same calls to scripts under the same names.
 */
#include "engine/core/Vesk.h"

#include "engine/core/Audio.h"
#include "engine/core/Core.h"
#include "engine/core/Debug.h"
#include "engine/core/Events.h"
#include "engine/core/IO.h"
#include "engine/core/Input.h"
#include "engine/core/MethodHandler.h"
#include "engine/core/Physics.h"
#include "engine/core/Screen.h"
#include "engine/core/Timer.h"
#include "platform/Zerv.h"
#include "runtime/Reflect.h"

#ifndef VESK_BUILD_ID
#define VESK_BUILD_ID "0000000000"
#endif

namespace vesk {

std::shared_ptr<Core> Vesk::core;
std::shared_ptr<Debug> Vesk::debug;
std::shared_ptr<IO> Vesk::io;
std::shared_ptr<Draw> Vesk::draw;
std::shared_ptr<Audio> Vesk::audio;
std::shared_ptr<Timer> Vesk::timer;
std::shared_ptr<Events> Vesk::events;
std::shared_ptr<Input> Vesk::input;
std::shared_ptr<Scene> Vesk::scene;
std::shared_ptr<utils::Utils> Vesk::utils;
std::shared_ptr<Physics> Vesk::physics;
std::shared_ptr<Camera> Vesk::camera;
std::shared_ptr<Resources> Vesk::resources;
std::shared_ptr<calvane::Renderer> Vesk::renderer;
std::string Vesk::version = "dev";
// `build_text` reads only the compiled-in macro, so it can run during static initialization
// without depending on the other statics.
std::string Vesk::build = Vesk::build_text();

std::string Vesk::build_text() { return std::string("+") + VESK_BUILD_ID; }
std::string Vesk::release_version() { return "1.0.0-alpha.1"; }

// Drops every service reference and puts both version texts back; `build` is recomputed, so any
// value a caller gave it is lost.
void Vesk::reset() {
  core = nullptr;
  debug = nullptr;
  io = nullptr;
  draw = nullptr;
  audio = nullptr;
  timer = nullptr;
  events = nullptr;
  input = nullptr;
  scene = nullptr;
  utils = nullptr;
  physics = nullptr;
  camera = nullptr;
  resources = nullptr;
  renderer = nullptr;
  version = "dev";
  build = build_text();
}

// With no core the handler is kept nowhere, so a subscription made before the core exists is lost.
void Vesk::on(int event, const EmitHandler& handler) {
  if (core) core->on(event, handler);
}

bool Vesk::off(int event, const EmitHandler& handler) { return core ? core->off(event, handler) : false; }

void Vesk::shutdown() {
  if (core) core->shutdown();
}

void Vesk::showConsole(bool show) {
  if (core) core->show_console(show);
}

zerv::Zerv* Vesk::get_zerv() { return core ? core->app : nullptr; }
std::shared_ptr<Screen> Vesk::get_screen() { return core ? core->screen : nullptr; }
// Zero, not an error, while the core or its platform object is missing.
double Vesk::get_time() { return core && core->app ? core->app->get_time() : 0.0; }

// Expands to a getter and setter for one core field. The setter returns its argument even when
// there is no core, so `set_timescale(0.5)` gives 0.5 while `get_timescale()` still gives 0.0.
#define VESK_TIMING(property, field)                              \
  double Vesk::get_##property() { return core ? core->field : 0.0; } \
  double Vesk::set_##property(double value) {                     \
    if (core) core->field = value;                                \
    return value;                                                 \
  }
VESK_TIMING(timescale, timescale)
VESK_TIMING(fixed_delta, fixed_delta)
VESK_TIMING(update_rate, update_rate)
VESK_TIMING(max_frame_time, max_frame_time)
VESK_TIMING(dt, delta_time)
VESK_TIMING(delta_sim, delta_sim)
VESK_TIMING(last_frame_start, last_frame_start)
VESK_TIMING(current_time, current_time)
VESK_TIMING(cur_frame_start, cur_frame_start)
VESK_TIMING(alpha, alpha)
#undef VESK_TIMING

const rt::TypeInfo& Vesk::type_info() const {
  // One script function per timing property: called with no arguments it reads the field, and with
  // any arguments it writes the first one as a number and returns it.
  auto timing = [](double (*get)(), double (*set)(double)) {
    return rt::Function([get, set](const rt::Args& a) {
      return rt::Value(a.empty() ? get() : set(a[0].to_number()));
    });
  };
  static const rt::TypeInfo info =
      rt::TypeBuilder<Vesk>("Vesk")
          .static_fn("shutdown", [](const rt::Args&) { return shutdown(), rt::Value(); })
          .static_fn("on",
                     [](const rt::Args& a) {
                       // A second argument that yields no handler subscribes nothing.
                       if (auto h = function_handler(rt::arg(a, 1))) on(rt::arg(a, 0).as_int(), h);
                     })
          .static_fn("off",
                     [](const rt::Args& a) {
                       auto h = function_handler(rt::arg(a, 1));
                       // False when no handler could be made from the argument, or when the core's
                       // `off` reports false.
                       return rt::Value(h && off(rt::arg(a, 0).as_int(), h));
                     })
          .static_fn(
              "showConsole",
              [](const rt::Args& a) { return showConsole(rt::arg(a, 0).to_flag()), rt::Value(); })
          .static_fn("version", [](const rt::Args&) { return rt::Value(version); })
          .static_fn("build", [](const rt::Args&) { return rt::Value(build); })
          .static_fn("time", [](const rt::Args&) { return rt::Value(get_time()); })
          .static_fn("timescale", timing(&get_timescale, &set_timescale))
          .static_fn("fixed_delta", timing(&get_fixed_delta, &set_fixed_delta))
          .static_fn("update_rate", timing(&get_update_rate, &set_update_rate))
          .static_fn("max_frame_time", timing(&get_max_frame_time, &set_max_frame_time))
          .static_fn("dt", timing(&get_dt, &set_dt))
          .static_fn("delta_sim", timing(&get_delta_sim, &set_delta_sim))
          .static_fn("last_frame_start", timing(&get_last_frame_start, &set_last_frame_start))
          .static_fn("current_time", timing(&get_current_time, &set_current_time))
          .static_fn("cur_frame_start", timing(&get_cur_frame_start, &set_cur_frame_start))
          .static_fn("alpha", timing(&get_alpha, &set_alpha))
          .build();
  return info;
}

}  // namespace vesk
