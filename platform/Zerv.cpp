/*
 * Runs the platform object's life cycle. init stores the configuration and host and hands the
 * native core a handler that forwards events to on_event; a weak token makes the handler do
 * nothing once this object is gone. Until ready, only the type switch sees events. On ready it
 * builds the services, chains the asset-manifest and runtime-config promises, opens the window and
 * queues on_ready. On update it runs timers, promises, the deferred queue and the host frame; quit
 * or app_terminating shut down once. core and next_queue are statics shared by all instances.
 */
#include "platform/Zerv.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

#include "platform/api/ExceptionValue.h"
#include "platform/api/Promises.h"
#include "platform/assets/Assets.h"
#include "platform/assets/IO.h"
#include "platform/audio/Audio.h"
#include "platform/input/Input.h"
#include "platform/timer/Timer.h"
#include "platform/types/Error.h"
#include "platform/types/EventTypes.h"
#include "platform/types/Records.h"
#include "platform/windowing/Window.h"
#include "platform/windowing/Windowing.h"
#include "runtime/Json.h"
#include "runtime/LoadError.h"
#include "runtime/Random.h"
#include "runtime/Reflect.h"
#include "runtime/UniqueId.h"

namespace zerv {

using types::SystemEventType;

namespace {
// The text of a rejection reason: an error's message, or the value itself.
std::string reason_text(const rt::Value& reason) {
  if (auto e = api::ExceptionValue::of(reason)) return e->toString();
  if (reason.is_string()) return reason.as_string();
  // Anything that is neither a carried error nor text is JSON-encoded, so a record reason reads as
  // its JSON form.
  return rt::json_stringify(reason);
}
}  // namespace

// Each constructor replaces this core, so the newest platform object owns the native bridge.
std::shared_ptr<zerv::core::native::Core> Zerv::core;
std::vector<std::function<void()>> Zerv::next_queue;

Zerv::Zerv() : platform(types::Platform::platform_linux) {
  core = std::make_shared<zerv::core::native::Core>(this);
  // A new platform drops calls deferred by a previous one.
  next_queue.clear();
}

Zerv::~Zerv() {
  // Clears the core's back-pointer only while it still names this object, so a core that points
  // elsewhere keeps its pointer.
  if (core && core->app == this) core->app = nullptr;
}

void Zerv::reset_statics() {
  core.reset();
  next_queue.clear();
}

void Zerv::next(std::function<void()> fn) {
  if (fn) next_queue.push_back(std::move(fn));
}

double Zerv::get_timestamp() {
  // Without a core, before construction or after reset_statics, the time comes from the Core
  // class's static clock.
  if (core) return core->timestamp();
  return zerv::core::native::Core::zerv_timestamp().to_number();
}

void Zerv::init(rt::RecordPtr c, std::shared_ptr<App> a) {
  // A null config becomes an empty record, and app_package is filled in only when absent, so a
  // caller's value wins.
  zerv_config = c ? std::move(c) : rt::Record::make();
  if (!zerv_config->has("app_package")) zerv_config->set("app_package", DEFAULT_APP_PACKAGE);
  // config starts from the built-in defaults; the runtime file and host->config adjust it later,
  // during ready.
  config = default_config();
  host = std::move(a);
  if (host) host->app = this;
  // The handler holds a weak copy of _alive; once this Zerv is destroyed the token expires and
  // later events are dropped.
  std::weak_ptr<bool> alive = _alive;
  core->init(rt::Value(rt::Function([this, alive](const rt::Args& args) {
    if (alive.expired()) return rt::Value();
    // An empty argument list is passed on as a null event record.
    on_event(args.empty() ? nullptr : rt::Convert<rt::RecordPtr>::from(args[0]));
    return rt::Value();
  })));
}

void Zerv::dispatch_system_event(const rt::RecordPtr& event) {
  on_event(event);
}

void Zerv::on_event(const rt::RecordPtr& event) {
  // The services exist only after ready, so until is_ready is set only the switch below sees
  // events; afterwards each event reaches io, audio, windowing, input and the host in that order,
  // before the switch.
  if (is_ready) {
    io->module->on_event(event);
    audio->on_event(event);
    windowing->on_event(event);
    input->on_event(event);
    host->onevent(event);
  }
  switch (types::event_type(event)) {
    case SystemEventType::init:
      on_zerv_init();
      break;
    case SystemEventType::ready:
      on_zerv_ready();
      break;
    case SystemEventType::update:
      on_zerv_update();
      break;
    case SystemEventType::quit:
    case SystemEventType::app_terminating:
      // Both quit and app_terminating end here; shutdown itself ignores a second call.
      shutdown();
      break;
    default:
      break;
  }
}

void Zerv::on_zerv_init() {
  if (host) host->on_internal_init();
}

void Zerv::on_zerv_ready() {
  if (was_ready)
    throw types::Error(types::Error::error, "firing ready event more than once is invalid usage");
  // All services are built before was_ready is set and before any path or config is read, and each
  // receives this platform.
  io = std::make_shared<system::io::IO>(this);
  input = std::make_shared<system::input::Input>(this);
  audio = std::make_shared<system::audio::Audio>(this);
  assets = std::make_shared<system::assets::Assets>(this);
  windowing = std::make_shared<system::window::Windowing>(this);
  was_ready = true;
  // The working directory changes before asset and config paths are used, so relative paths
  // resolve against the application folder.
  setup_app_path();
  // Assets, then configs, then the window; on_ready is queued with next, so is_ready turns on only
  // when the deferred queue runs it. A rejection of the asset step is turned into a thrown init
  // error.
  setup_default_assets()->then(
      [this](const rt::Value&) {
        setup_configs()->then([this](const rt::Value&) {
          setup_default_window();
          next([this] { on_ready(); });
        });
      },
      [](const rt::Value& reason) {
        throw types::Error(types::Error::init,
                           "zerv / cannot recover from error: " + reason_text(reason));
      });
  // One promise step, then the deferred queue is cycled until empty, so calls queued by earlier
  // calls also run before this returns.
  api::Promises::step();
  while (!next_queue.empty()) cycle_next_queue();
}

void Zerv::setup_app_path() {
  std::string path = io->module->app_path();
  io->module->app_path_prefs();
  if (!path.empty() && chdir(path.c_str()) != 0) {
    // The folder of the executable always exists; a failure leaves the working directory as it
    // was, and relative paths resolve against that instead.
  }
}

api::PromisePtr Zerv::setup_default_assets() {
  return api::Promise::create(
      [this](const api::PromiseCallback& resolve, const api::PromiseCallback&) {
        // With config_custom_assets set, the step resolves at once and assets->list is left as it
        // was.
        if (zerv_config->get("config_custom_assets").to_flag()) {
          resolve(rt::Value());
          return;
        }
        rt::Value manifest = zerv_config->get("config_assets_path");
        // A missing or non-text manifest path becomes empty, so the manifest is read from
        // assets->root alone.
        assets->manifest_path = manifest.is_string() ? manifest.as_string() : std::string();
        // A missing or malformed manifest still resolves this step with the list unchanged; a
        // successful read replaces the whole list.
        default_asset_list()->then(
            [this, resolve](const rt::Value& list) {
              assets->list.clear();
              for (const auto& id : *list.as_array()) assets->list.push_back(id.as_string());
              resolve(rt::Value());
            },
            [resolve](const rt::Value&) { resolve(rt::Value()); });
      });
}

api::PromisePtr Zerv::default_asset_list() {
  // Plain concatenation with no separator added: root "assets/" and manifest "list.json" give
  // "assets/list.json".
  std::string path = assets->root + assets->manifest_path;
  return api::Promise::create(
      [this, path](const api::PromiseCallback& resolve, const api::PromiseCallback& reject) {
        io->load_json(path)->then(
            [path, resolve, reject](const rt::Value& parsed) {
              if (!parsed.is_array()) {
                reject(rt::Value(path + ": not a list of asset ids"));
                return;
              }
              rt::Array ids;
              for (const auto& item : *parsed.as_array())
                ids.push_back(item.is_string() ? item : rt::Value(rt::json_stringify(item)));
              resolve(rt::Value::array(std::move(ids)));
            },
            reject);
      });
}

api::PromisePtr Zerv::setup_configs() {
  return api::Promise::create([this](const api::PromiseCallback& resolve,
                                     const api::PromiseCallback&) {
    // With config_custom_runtime set, no file is read: config keeps its defaults and only the host
    // may change it.
    if (zerv_config->get("config_custom_runtime").to_flag()) {
      setup_host_config();
      resolve(rt::Value());
      return;
    }
    default_runtime_config()->then(
        [this, resolve](const rt::Value& runtime) {
          // The loaded value replaces the runtime record, including the null that stands for a
          // missing file.
          config->set("runtime", runtime);
          setup_host_config();
          resolve(rt::Value());
        },
        [](const rt::Value& reason) {
          std::string said = reason_text(reason);
          // The reader names the file and its fault; what its parser said goes on the lines
          // under the message, which stays as it is.
          auto carried = api::ExceptionValue::of(reason);
          // Only a LoadError carries details; each is appended on its own line after the message.
          if (auto load = carried ? carried->as<rt::LoadError>() : std::nullopt)
            for (const std::string& detail : load->details()) said += "\n" + detail;
          throw types::Error(types::Error::init,
                             "config / failed / default runtime config failed to parse as JSON. "
                             "cannot recover. " +
                                 said);
        });
  });
}

api::PromisePtr Zerv::default_runtime_config() {
  rt::Value path = zerv_config->get("config_runtime_path");
  std::string file = path.is_string() ? path.as_string() : std::string();
  return api::Promise::create(
      [this, file](const api::PromiseCallback& resolve, const api::PromiseCallback& reject) {
        io->load_json(file)->then(resolve, [resolve, reject](const rt::Value& reason) {
          auto error = api::ExceptionValue::of(reason);
          auto platform_error = error ? error->as<types::Error>() : std::nullopt;
          // Only a parse error or a LoadError rejects; any other failure resolves with null, and
          // the program runs with no runtime settings.
          if ((platform_error && platform_error->index() == types::Error::parse) ||
              (error && error->as<rt::LoadError>()))
            reject(reason);
          else
            resolve(rt::Value());
        });
      });
}

void Zerv::setup_host_config() {
  // The host's return value replaces config, so it may return the given record edited or a
  // different one.
  if (host) config = host->config(config);
}

void Zerv::setup_default_window() {
  // Without a config, or when has_window is anything but the boolean true, no window is opened.
  if (!config) return;
  rt::Value has_window = config->get("has_window");
  if (!(has_window.is_bool() && has_window.as_bool())) return;
  window = windowing->create(rt::Convert<rt::RecordPtr>::from(config->get("window")));
  // Failing to create the window, or getting one with a null handle, is fatal.
  if (!window || window->handle.is_null())
    throw types::Error(types::Error::windowing,
                       "requested default window cannot be created. cannot continue");
}

void Zerv::on_ready() {
  // is_ready is set before the host's ready hook, so events raised inside it already reach the
  // services.
  is_ready = true;
  if (host) host->ready();
}

void Zerv::on_zerv_update() {
  // While frozen the whole update is skipped: timers, promises and deferred calls wait.
  if (freeze) return;
  api::Timer::update();
  api::Promises::step();
  // One cycle only, so a deferred call that queues another pushes it to the next update.
  cycle_next_queue();
  // After shutdown the services are gone: no further frame runs.
  if (is_ready && !shutting_down) {
    // Host update runs before render each frame, and both stop once shutdown has begun.
    host->on_internal_update();
    host->on_internal_render();
    std::this_thread::sleep_for(std::chrono::seconds(0));
  }
}

void Zerv::do_internal_update(double dt) {
  io->module->update();
  input->update();
  audio->update();
  if (host) host->update(dt);
}

void Zerv::render() {
  if (windowing) windowing->update();
}

void Zerv::shutdown() {
  // Shutdown runs once: a quit and a terminating notice can both arrive in one pass, and a
  // quit can come before the services exist.
  if (shutting_down) return;
  shutting_down = true;
  // The host is told first, then each service is destroyed, and the core goes last.
  if (host) host->ondestroy();
  if (io) io->module->destroy();
  if (audio) audio->destroy();
  if (input) input->destroy();
  if (windowing) windowing->destroy();
  if (core) core->shutdown();
  has_shutdown = true;
}

bool Zerv::set_freeze(bool value) {
  // Freezing suspends audio and unfreezing resumes it; the stored flag is returned.
  freeze = value;
  if (audio) {
    if (value)
      audio->suspend();
    else
      audio->resume();
  }
  return freeze;
}

void Zerv::cycle_next_queue() {
  // n is fixed at entry, so calls queued during this cycle wait for the next; the empty check
  // covers a call that clears the queue.
  size_t n = next_queue.size();
  for (size_t i = 0; i < n && !next_queue.empty(); ++i) {
    // Each call leaves the queue before it runs, so one that throws is not run again.
    auto fn = std::move(next_queue.front());
    next_queue.erase(next_queue.begin());
    fn();
  }
}

rt::RecordPtr Zerv::default_config() {
  auto web = rt::Record::make(
      {{"no_context_menu", true},
       {"prevent_default_keys", rt::Value::array({(80 | (1 << 30)), (79 | (1 << 30)),
                                                  (82 | (1 << 30)), (81 | (1 << 30)), 8, 9, 127})},
       {"prevent_default_mouse_wheel", true},
       {"true_fullscreen", false}});
  auto native = rt::Record::make({{"audio_buffer_length", 176400}, {"audio_buffer_count", 4}});
  return rt::Record::make({{"has_window", true},
                           {"runtime", rt::Record::make()},
                           {"window", default_window_config()},
                           {"render", default_render_config()},
                           {"web", web},
                           {"native", native}});
}

rt::RecordPtr Zerv::default_window_config() {
  return rt::Record::make({{"fullscreen_desktop", true},
                           {"fullscreen", false},
                           {"borderless", false},
                           {"resizable", true},
                           {"x", 0x1FFF0000},
                           {"y", 0x1FFF0000},
                           {"width", 960},
                           {"height", 640},
                           {"title", "zerv app"}});
}

rt::RecordPtr Zerv::default_render_config() {
  return rt::Record::make(
      {{"depth", false},
       {"stencil", false},
       {"antialiasing", 0},
       {"red_bits", 8},
       {"green_bits", 8},
       {"blue_bits", 8},
       {"alpha_bits", 8},
       {"depth_bits", 0},
       {"stencil_bits", 0},
       {"opengl", rt::Record::make({{"minor", 0}, {"major", 0}, {"profile", 0}})}});
}

double Zerv::get_time() {
  return get_timestamp();
}

std::string Zerv::get_uniqueid() {
  return make_uniqueid();
}

std::string Zerv::make_uniqueid(std::optional<int64_t> value) {
  // Negative values are clamped to 0 before base-62 encoding, so -5 gives the same id as 0.
  int64_t v = value ? *value : rt::Random::instance().next_int(2147483647);
  return rt::UniqueId::to_base62(static_cast<uint64_t>(std::max<int64_t>(v, 0)));
}

std::string Zerv::type_name_of(const rt::Value& value) {
  // Objects report the name in their type table; doubles report as Float.
  switch (value.kind()) {
    case rt::Value::Kind::Object:
      return value.as_object()->type_info().name;
    case rt::Value::Kind::Null:
      return "null";
    case rt::Value::Kind::Bool:
      return "Bool";
    case rt::Value::Kind::Int:
      return "Int";
    case rt::Value::Kind::Double:
      return "Float";
    case rt::Value::Kind::String:
      return "String";
    case rt::Value::Kind::Array:
      return "Array";
    case rt::Value::Kind::Record:
      return "Record";
    case rt::Value::Kind::Function:
      return "Function";
  }
  return "null";
}

const rt::TypeInfo& Zerv::type_info() const {
  return type_table();
}

const rt::TypeInfo& Zerv::type_table() {
  // Built once, on the first call, and shared by every instance's type_info().
  static const rt::TypeInfo info =
      rt::TypeBuilder<Zerv>("zerv.Zerv")
          .field("config", &Zerv::config)
          .field("zerv_config", &Zerv::zerv_config)
          .field("freeze", &Zerv::freeze)
          .field("platform", &Zerv::platform)
          .field("shutting_down", &Zerv::shutting_down)
          .field("has_shutdown", &Zerv::has_shutdown)
          .field("was_ready", &Zerv::was_ready)
          .field("is_ready", &Zerv::is_ready)
          .property("time", [](Zerv& z) { return rt::Value(z.get_time()); })
          .property("uniqueid", [](Zerv& z) { return rt::Value(z.get_uniqueid()); })
          .method("set_freeze",
                  [](Zerv& z, const rt::Args& a) {
                    return rt::Value(z.set_freeze(rt::arg(a, 0).to_flag()));
                  })
          .method("make_uniqueid",
                  [](Zerv& z, const rt::Args& a) {
                    const rt::Value& v = rt::arg(a, 0);
                    // A missing or non-number argument yields a random id.
                    if (!v.is_number()) return rt::Value(z.make_uniqueid());
                    // A number from outside may be NaN or beyond 64 bits, which no cast takes:
                    // NaN counts as 0 and the rest is held to the 64-bit range.
                    double d = v.as_number();
                    // For example, 1e30 becomes the int64 maximum, -1e30 the minimum, and 3.7
                    // truncates to 3.
                    int64_t n = std::isnan(d)  ? 0
                                : d >= 0x1p63  ? std::numeric_limits<int64_t>::max()
                                : d <= -0x1p63 ? std::numeric_limits<int64_t>::min()
                                               : static_cast<int64_t>(d);
                    return rt::Value(z.make_uniqueid(n));
                  })
          .static_fn("get_timestamp",
                     [](const rt::Args&) { return rt::Value(Zerv::get_timestamp()); })
          .build();
  return info;
}

}  // namespace zerv
