#pragma once
// The native backend's core: SDL start and stop, the main loop, the event pump, the
// application life-cycle watch, the levelled log and the backend clock. It reaches the
// platform object only through the event handler given to zerv_init.
#include <SDL2/SDL.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "runtime/Value.h"

namespace zerv {

// The backend's log: printf-style, through SDL's log (application category, information
// priority), printed only when `level` is at most the native log level. Every message of the
// backend begins with "/ zerv / ".
void log(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Seconds on the backend clock; its first reading is time 0. Safe from any thread.
double timestamp();
// Calls the event handler with a platform event record, on the calling thread.
void send_event(const rt::RecordPtr& event);
// Sends a record that carries only `type`.
void send_system_event(int type);

namespace native {

class NativeCore {
 public:
  // Native log levels.
  static constexpr int LOG_ERROR = 1;
  static constexpr int LOG_PROGRESS = 2;
  static constexpr int LOG_DETAIL = 3;

  // Seams into the rest of the backend and into the process. The event conversions belong to
  // the window and input side of the backend, which installs them; the others exist so that
  // start-up failures can be tested without ending the test process.
  struct Hooks {
    std::function<void(const SDL_Event&)> input_conversion;
    std::function<void(const SDL_Event&)> window_conversion;
    // The game-controller, joystick and haptic start once SDL started, and its reset when SDL
    // quits; when unset, the backend's own controller_start runs (controller_reset always runs).
    std::function<void()> devices_start;
    std::function<void()> devices_reset;
    std::function<int(Uint32)> sdl_init = SDL_Init;
    std::function<void(int)> exit_process = [](int code) { std::exit(code); };
  };
  static Hooks& hooks();

  // zerv_init: keeps the handler, reads `has_loop` and `log_level`, runs the loop; returns
  // when it has ended.
  static rt::Value init(const rt::Value& handler, const rt::Value& config);
  // zerv_shutdown: the loop ends after the pass in progress.
  static void shutdown();
  static double timestamp();

  static void loop(bool has_loop);
  // Starts SDL (timer subsystem), the life-cycle watch and file drops, then the device
  // subsystems; returns SDL_Init's result.
  static int start_sdl();
  static void quit_sdl();
  static void pump_events();
  static void convert_drop(const SDL_Event& event);

  static void send(const rt::RecordPtr& event);
  static int log_level();
  static void set_log_level(int level);
  static const std::string& base_path();
  static bool is_shutting_down();

  // Enters zerv_init__2, zerv_shutdown__0 and zerv_timestamp__0.
  static void register_entry_points();
  // Back to the state of a fresh process (hooks included); SDL must not be running.
  static void reset();

 private:
  static int app_event_watch(void* userdata, SDL_Event* event);
};

}  // namespace native
}  // namespace zerv
