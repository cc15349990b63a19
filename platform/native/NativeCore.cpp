/*
 * Runs the native backend from one process-wide State. zerv_init stores the handler, then loop
 * starts SDL and sends init and ready. It then pumps events and sends update each pass until
 * zerv_shutdown sets the flag, then sends shutdown and stops SDL and the directory watcher. Events
 * reach the handler through send, on the calling thread. SDL's life-cycle events come through an
 * event watch, whose handler errors are parked in State and raised again by pump_events; Hooks let
 * tests replace SDL_Init, process exit and the device start and reset.
 */
#include "platform/native/NativeCore.h"

#include <cstdarg>
#include <exception>

#include "platform/native/DirectoryWatcher.h"
#include "platform/native/EventConversion.h"
#include "platform/native/NativeEntryPoints.h"
#include "platform/types/EventTypes.h"
#include "runtime/Clock.h"
#include "runtime/Reflect.h"

namespace zerv {
namespace native {

namespace {
// All mutable backend state sits in one value, so reset can replace it with a single assignment.
struct State {
  rt::FunctionPtr handler;
  bool shutdown = false;
  int log_level = NativeCore::LOG_ERROR;
  bool sdl_started = false;
  // Kept when SDL_GetBasePath returns null.
  std::string base_path = "./";
  // An error raised by the handler inside SDL's event watch cannot unwind through SDL's C
  // frames: it waits here and is raised again once the poll has returned.
  std::exception_ptr pending_error;
};
State& state() {
  static State s;
  return s;
}
NativeCore::Hooks& hooks_storage() {
  static NativeCore::Hooks h;
  return h;
}

void rethrow_pending() {
  if (auto e = state().pending_error) {
    // Cleared before rethrowing so the same error is not raised a second time.
    state().pending_error = nullptr;
    std::rethrow_exception(e);
  }
}
}  // namespace

NativeCore::Hooks& NativeCore::hooks() {
  return hooks_storage();
}

void NativeCore::reset() {
  state() = State{};
  hooks_storage() = Hooks{};
}

int NativeCore::log_level() {
  return state().log_level;
}
void NativeCore::set_log_level(int level) {
  state().log_level = level;
}
const std::string& NativeCore::base_path() {
  return state().base_path;
}
bool NativeCore::is_shutting_down() {
  return state().shutdown;
}

// The backend clock is the process's monotonic clock: its first reading is time 0, and tests
// drive it through the clock's override.
double NativeCore::timestamp() {
  return rt::Clock::now();
}

void NativeCore::send(const rt::RecordPtr& event) {
  auto handler = state().handler;
  // An unset handler, or one holding an empty function, drops the event.
  if (handler && *handler) (*handler)({rt::Value(event)});
}

rt::Value NativeCore::init(const rt::Value& handler, const rt::Value& config) {
  auto& s = state();
  // A handler that is not a function is stored as null, and send then drops every event.
  s.handler = handler.is_function() ? handler.as_function() : nullptr;
  // A run starts its loop afresh: the end of an earlier run in this process must not end it.
  s.shutdown = false;
  bool has_loop = true;
  // Reset on every init, so a level set by an earlier run does not carry over.
  s.log_level = LOG_ERROR;
  if (config.is_record()) {
    const auto& c = config.as_record();
    if (c->has("has_loop")) has_loop = c->get("has_loop").to_flag();
    rt::Value level = c->get("log_level");
    if (level.is_number()) {
      s.log_level = level.as_int();
      // Logged at error level so it always prints, but only when the new level is above the
      // default.
      if (s.log_level > 1)
        zerv::log(LOG_ERROR, "/ zerv / native / log level set to %d\n", s.log_level);
    }
  }
  loop(has_loop);
  return {};
}

void NativeCore::shutdown() {
  state().shutdown = true;
}

void NativeCore::loop(bool has_loop) {
  // quit_sdl still runs on failure because start_sdl may have added the event watch. The return
  // matters when a test's exit_process does not end the process.
  if (start_sdl() != 0) {
    zerv::log(LOG_ERROR, "/ zerv / unrecoverable error. exit!");
    quit_sdl();
    hooks().exit_process(1);
    return;
  }
  DirectoryWatcher::prepare();
  // Whatever ends the loop (the shutdown flag or an error raised by the handler), SDL is shut
  // down and the watch workers are stopped.
  try {
    send_system_event(types::SystemEventType::init);
    send_system_event(types::SystemEventType::ready);
    if (has_loop) {
      // The flag is checked once per pass, so zerv_shutdown called from the handler ends the loop
      // only after that pass's pump, drain and update finish.
      while (!state().shutdown) {
        pump_events();
        DirectoryWatcher::drain();
        send_system_event(types::SystemEventType::update);
      }
    } else {
      zerv::log(LOG_PROGRESS, "/ zerv / no main loop requested");
      zerv::log(LOG_PROGRESS, "/ zerv / shutting down ");
    }
    // Sent only when the loop ends normally; an error skips it but still stops SDL and the watcher
    // below.
    send_system_event(types::SystemEventType::shutdown);
  } catch (...) {
    quit_sdl();
    DirectoryWatcher::shutdown();
    throw;
  }
  quit_sdl();
  DirectoryWatcher::shutdown();
}

int NativeCore::start_sdl() {
  auto& s = state();
  if (char* base = SDL_GetBasePath()) {
    s.base_path = base;
    SDL_free(base);
  }
  int result = 0;
  // Guards against adding the event watch twice. It is set even when SDL_Init fails, and quit_sdl
  // clears it again.
  if (!s.sdl_started) {
    s.sdl_started = true;
    result = hooks().sdl_init(SDL_INIT_TIMER);
    if (result != 0)
      zerv::log(LOG_ERROR, "/ zerv / failed to initialize SDL at all : %d %s", result,
                SDL_GetError());
    SDL_AddEventWatch(app_event_watch, nullptr);
    zerv::log(LOG_DETAIL, "/ zerv / enabled file drop events");
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
  }
  // A failed init skips the device subsystems.
  if (result != 0) return result;
  if (hooks().devices_start)
    hooks().devices_start();
  else
    controller_start();
  return 0;
}

void NativeCore::quit_sdl() {
  state().sdl_started = false;
  controller_reset();
  if (hooks().devices_reset) hooks().devices_reset();
  SDL_Quit();
  SDL_DelEventWatch(app_event_watch, nullptr);
}

int NativeCore::app_event_watch(void*, SDL_Event* event) {
  Uint32 type = event->type;
  // Only SDL's application events pass, terminating through didenterforeground. Each maps by its
  // offset, so SDL_APP_LOWMEMORY (one past terminating) becomes app_terminating + 1. The
  // SystemEventType values must keep SDL's order.
  if (type < SDL_APP_TERMINATING || type > SDL_APP_DIDENTERFOREGROUND) return 0;
  int system_type =
      types::SystemEventType::app_terminating + static_cast<int>(type - SDL_APP_TERMINATING);
  try {
    send_system_event(system_type);
  } catch (...) {
    // Only the first error is kept; later ones from the same poll are dropped.
    if (!state().pending_error) state().pending_error = std::current_exception();
  }
  return 1;
}

void NativeCore::pump_events() {
  SDL_Event event;
  rethrow_pending();
  while (SDL_PollEvent(&event)) {
    // Checked after every poll, because SDL_PollEvent can run the watch that parks an error.
    rethrow_pending();
    auto& h = hooks();
    if (h.input_conversion) h.input_conversion(event);
    if (h.window_conversion) h.window_conversion(event);
    convert_drop(event);
    // Every polled event, after both conversions, is also sent on: quit for SDL_QUIT, unknown for
    // anything else.
    send_system_event(event.type == SDL_QUIT ? types::SystemEventType::quit
                                             : types::SystemEventType::unknown);
  }
  rethrow_pending();
}

void NativeCore::convert_drop(const SDL_Event& event) {
  if (event.type != SDL_DROPFILE) return;
  std::string path = event.drop.file ? event.drop.file : "";
  zerv::log(LOG_DETAIL, "/ zerv / file drop event %s", path.c_str());
  // SDL allocated the dropped path, so it is freed here, after being copied into path.
  SDL_free(event.drop.file);
  auto file = rt::Record::make(
      {{"type", types::FileEventType::drop}, {"timestamp", zerv::timestamp()}, {"path", path}});
  send(rt::Record::make({{"type", types::SystemEventType::file}, {"file", file}}));
}

void NativeCore::register_entry_points() {
  NativeEntryPoints::add("zerv_init", 2, [](const rt::Args& a) {
    return NativeCore::init(rt::arg(a, 0), rt::arg(a, 1));
  });
  NativeEntryPoints::add("zerv_shutdown", 0, [](const rt::Args&) {
    NativeCore::shutdown();
    return rt::Value();
  });
  NativeEntryPoints::add("zerv_timestamp", 0,
                         [](const rt::Args&) { return rt::Value(NativeCore::timestamp()); });
}

}  // namespace native

void log(int level, const char* format, ...) {
  // Higher numbers are more verbose. With the native level at 1, a level-3 message is dropped
  // before any formatting.
  if (level > native::NativeCore::log_level()) return;
  va_list ap;
  va_start(ap, format);
  // Every level goes out at SDL's information priority.
  SDL_LogMessageV(SDL_LOG_CATEGORY_APPLICATION, SDL_LOG_PRIORITY_INFO, format, ap);
  va_end(ap);
}

double timestamp() {
  return native::NativeCore::timestamp();
}

void send_event(const rt::RecordPtr& event) {
  native::NativeCore::send(event);
}

void send_system_event(int type) {
  native::NativeCore::send(rt::Record::make({{"type", type}}));
}

}  // namespace zerv
