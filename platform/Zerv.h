#pragma once
// The platform object: the root of the platform layer. `init` starts the native backend, whose
// loop then calls `on_event` with every platform event. On ready it creates the platform
// services, reads the asset manifest and the runtime configuration, lets the application adjust
// the configuration, opens the default window and calls the application's ready hook; on every
// update it fires timers, steps promises, runs deferred calls and lets the application update
// and render; on quit it shuts everything down and stops the loop.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/App.h"
#include "platform/Core.h"
#include "platform/api/Promise.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace zerv::system {
namespace io {
class IO;
}
namespace input {
class Input;
}
namespace assets {
class Assets;
}
namespace audio {
class Audio;
}
namespace window {
class Windowing;
class Window;
}  // namespace window
}  // namespace zerv::system

namespace zerv {

class Zerv : public rt::Object {
 public:
  // The application identifier used when the application gives none.
  static constexpr const char* DEFAULT_APP_PACKAGE = "org.ostrevel.zerv";

  std::shared_ptr<App> host;
  rt::RecordPtr config;
  rt::RecordPtr zerv_config;
  bool freeze = false;
  std::shared_ptr<system::io::IO> io;
  std::shared_ptr<system::input::Input> input;
  std::shared_ptr<system::assets::Assets> assets;
  std::shared_ptr<system::audio::Audio> audio;
  std::shared_ptr<system::window::Windowing> windowing;
  std::string platform;
  bool shutting_down = false;
  bool has_shutdown = false;
  std::shared_ptr<system::window::Window> window;
  bool was_ready = false;
  bool is_ready = false;

  static std::shared_ptr<zerv::core::native::Core> core;
  static std::vector<std::function<void()>> next_queue;

 private:
  // The native bridge keeps the event handler this platform gave it beyond the platform's
  // life (a later window's events still reach it); the handler holds this token weakly and
  // does nothing once the platform is gone.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

 public:
  Zerv();
  virtual ~Zerv();

  virtual void shutdown();
  virtual void render();
  virtual void dispatch_system_event(const rt::RecordPtr& event);
  // Starts the native loop; returns when it has ended.
  virtual void init(rt::RecordPtr zerv_config, std::shared_ptr<App> host);
  virtual void on_zerv_init();
  virtual void on_zerv_ready();
  virtual void do_internal_update(double dt);
  virtual void on_ready();
  virtual void on_zerv_update();
  virtual void on_event(const rt::RecordPtr& event);
  virtual void cycle_next_queue();
  virtual void setup_app_path();
  virtual api::PromisePtr setup_default_assets();
  virtual api::PromisePtr setup_configs();
  virtual void setup_host_config();
  virtual void setup_default_window();
  virtual rt::RecordPtr default_config();
  // The parsed runtime configuration file; null when it is missing or unreadable; rejected
  // with types::Error case `parse` when it is not JSON.
  virtual api::PromisePtr default_runtime_config();
  // The manifest's asset ids as an array of texts; rejected when it is missing or not a list.
  virtual api::PromisePtr default_asset_list();
  virtual rt::RecordPtr default_render_config();
  virtual rt::RecordPtr default_window_config();
  virtual bool set_freeze(bool value);
  virtual double get_time();
  virtual std::string get_uniqueid();
  virtual std::string make_uniqueid(std::optional<int64_t> value = std::nullopt);
  virtual std::string type_name_of(const rt::Value& value);

  // Appends a call for the next cycle of the deferred-call queue; an empty function is ignored.
  static void next(std::function<void()> fn);
  // The platform clock: seconds since the native core bridge started.
  static double get_timestamp();
  // Forgets the statics (tests).
  static void reset_statics();

  const rt::TypeInfo& type_info() const override;
  // This class's by-name table.
  static const rt::TypeInfo& type_table();
};

}  // namespace zerv
