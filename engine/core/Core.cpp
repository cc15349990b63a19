/*
 * Builds and runs the engine core. Every subsystem comes from a replaceable table of factories.
 * Start-up runs in stages: ready decodes the built-in font image when there is a window, init
 * makes and starts the services in a fixed order, the default parcel from appconfig.preload is
 * loaded, and internal_ready hands control to the game. After that the core drives each update and
 * render pass. It turns raw platform input and window callbacks into event records that go to the
 * core's emitter first and then to the matching game hook. Subsystem services are published in the
 * global Vesk pointers, and hooks are installed into the tween, spatial, resource and utility
 * layers. ondestroy tears everything down once.
 */
#include "engine/core/Core.h"

#include "engine/core/Audio.h"
#include "engine/core/CoreRenderer.h"
#include "engine/core/Cursor.h"
#include "engine/core/Debug.h"
#include "engine/core/Ev.h"
#include "engine/core/Events.h"
#include "engine/core/Game.h"
#include "engine/core/IO.h"
#include "engine/core/Input.h"
#include "engine/core/InputEvents.h"
#include "engine/core/Physics.h"
#include "engine/core/Screen.h"
#include "engine/core/Timer.h"
#include "engine/core/Vesk.h"
#include "engine/resources/Parcel.h"
#include "engine/resources/ResourceHooks.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/visuals/Camera.h"
#include "engine/tween/Actuate.h"
#include "engine/tween/TweenHooks.h"
#include "engine/tween/actuators/SimpleActuator.h"
#include "engine/utils/Utils.h"
#include "engine/visuals/Draw.h"
#include "platform/Zerv.h"
#include "platform/api/ExceptionValue.h"
#include "platform/assets/Assets.h"
#include "platform/types/Error.h"
#include "platform/types/EventTypes.h"
#include "platform/types/Records.h"
#include "platform/windowing/Window.h"
#include "platform/assets/AssetImage.h"
#include "renderer/core/BuiltinResources.h"
#include "renderer/core/Renderer.h"
#include "renderer/core/RendererHooks.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Camera.h"
#include "renderer/spatial/SpatialHooks.h"
#include "runtime/CallStack.h"
#include "runtime/LoadError.h"
#include "runtime/Json.h"
#include "runtime/Number.h"
#include "runtime/Reflect.h"

namespace vesk {

namespace {
// Checked in route_key after the game's key hook. Repeated key-downs toggle the console too,
// because repeat is not checked.
constexpr int scancode_grave = 53;  // toggles the debug console

// The lists of `appconfig.preload`, in the order the parcel loads them.
constexpr const char* preload_lists[] = {"bytes", "texts",   "jsons", "textures",
                                         "fonts", "shaders", "sounds"};

// Returns the field only when it holds a record. A null record, a missing field or a field of
// another type all give nullptr, so lookups can be chained without checks.
rt::RecordPtr record_field(const rt::RecordPtr& r, const char* name) {
  rt::Value v = r ? r->get(name) : rt::Value();
  return v.is_record() ? v.as_record() : nullptr;
}

// Anything that is not a number reads as 0. For example, a resize event without a size record
// passes 0 by 0 on.
double number_field(const rt::RecordPtr& r, const char* name) {
  rt::Value v = r ? r->get(name) : rt::Value();
  return v.is_number() ? v.as_number() : 0.0;
}

rt::RecordPtr as_record(const rt::Value& v) { return v.is_record() ? v.as_record() : nullptr; }

// Ends the start on a preload item that failed. A failure that already names its file in words
// ends it as it is; any other is carried whole, its error as text: an exception carried as a
// value writes as null in JSON, which left nothing to say what had failed.
[[noreturn]] void throw_preload_failure(const rt::Value& failure) {
  rt::RecordPtr record = as_record(failure);
  const rt::Value error = record ? record->get("error") : rt::Value();
  // When no carried exception comes out of the error field, the record is written out below
  // without changes.
  auto carried = zerv::api::ExceptionValue::of(error);
  if (carried && carried->as<rt::LoadError>()) carried->rethrow();
  if (carried) {
    record = record->clone();
    record->set("error", carried->toString());
  }
  // A failure given as a string becomes the message itself. A record becomes its JSON text, and
  // any other value is stringified as it is.
  throw zerv::types::Error(zerv::types::Error::error,
                           failure.is_string() ? failure.as_string()
                                               : rt::json_stringify(record ? rt::Value(record)
                                                                           : failure));
}

}  // namespace

// Each entry can be replaced on Core::services before start-up, and renderer_services adds the
// renderer entries at the end. init checks draw, resources and scene before calling them. It calls
// debug, io, timer, events, audio, input, physics and screen without a check, so those must be
// present.
CoreServices CoreServices::defaults() {
  CoreServices s;
  s.debug = [](Core& c) { return std::make_shared<Debug>(&c); };
  s.io = [](Core& c) { return std::make_shared<IO>(&c); };
  s.draw = [](Core& c) { return std::make_shared<Draw>(&c); };
  s.timer = [](Core& c) { return std::make_shared<Timer>(&c); };
  s.events = [](Core&) { return std::make_shared<Events>(); };
  s.audio = [](Core& c) { return std::make_shared<Audio>(&c); };
  s.input = [](Core& c) { return std::make_shared<Input>(&c); };
  s.physics = [](Core& c) { return std::make_shared<Physics>(&c); };
  s.screen = [](Core& c, int w, int h) { return Screen::create(&c, w, h); };
  s.utils = [](Core& c) { return std::make_shared<utils::Utils>(&c); };
  s.resources = [](Core&) { return std::make_shared<Resources>(); };
  s.scene = [](Core&, const std::string& name) { return Scene::create(name); };
  // Wraps the renderer's own camera as the view. init builds it only when a renderer exists.
  s.camera = [](calvane::Renderer& r) {
    return Entity::create<Camera>(
        rt::Record::make({{"name", "default camera"}, {"view", rt::Value(r.camera)}}));
  };
  s.scene_add = [](Scene& scene, const std::shared_ptr<Camera>& camera) { scene.add(camera); };
  s.builtin = [](const std::string& name) { return calvane::BuiltinResources::text(name); };
  // Copies the bytes into a buffer and loads them as an image named default.png. With no asset
  // system, or when loading is rejected, then receives a null value, so init still runs without a
  // font image.
  s.decode_image = [](Core& c, const std::string& bytes, std::function<void(rt::Value)> then) {
    auto assets = c.app ? c.app->assets : nullptr;
    if (!assets) return then(rt::Value());
    zerv::api::buffers::Uint8Array pixels(static_cast<double>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), pixels.data());
    zerv::system::assets::AssetImage::load_from_bytes(assets, "default.png", pixels)
        ->then([then](const rt::Value& image) { then(image); },
               [then](const rt::Value&) { then(rt::Value()); });
  };
  // Fills the parcel options from the seven lists of appconfig.preload, with null for a missing
  // list, and loads against the core's resources. Completion calls internal_ready, and a failure
  // throws from inside the parcel's callback.
  s.preload = [](Core& c) {
    auto options = rt::Record::make({{"id", "default_parcel"}, {"system", c.resources}});
    rt::RecordPtr lists = record_field(c.appconfig, "preload");
    for (const char* list : preload_lists)
      options->set(list, lists ? lists->get(list) : rt::Value());
    // Held weakly, so a parcel that completes after the core is gone does nothing.
    std::weak_ptr<rt::Object> weak = c.weak_from_this();
    options->set("oncomplete", rt::Function([weak](const rt::Args& a) {
                   if (auto self = std::static_pointer_cast<Core>(weak.lock()))
                     self->internal_ready(rt::arg(a, 0));
                   return rt::Value();
                 }));
    options->set("onfailed", rt::Function([](const rt::Args& a) -> rt::Value {
                   throw_preload_failure(rt::arg(a, 0));
                 }));
    Parcel::create(options)->load();
  };
  renderer_services(s);
  return s;
}

// Entries are read at each use, so a change takes effect at the next call that uses it, even on a
// running core.
CoreServices Core::services = CoreServices::defaults();

// The destructor clears the game's back pointer only while it still points at this core. A game
// taken over by a newer core therefore keeps its link.
Core::Core(std::shared_ptr<Game> game_, rt::RecordPtr init_config_)
    : game(std::move(game_)), init_config(std::move(init_config_)) {
  if (game) game->app = this;
  emitter = std::make_shared<Emitter>();
}

// The core is published in Vesk::core before the utility service is made. The engine hooks go in
// last, because some of them are set on Vesk::utils.
std::shared_ptr<Core> Core::create(std::shared_ptr<Game> game, rt::RecordPtr init_config) {
  std::shared_ptr<Core> core(new Core(std::move(game), std::move(init_config)));
  Vesk::core = core;
  Vesk::utils = services.utils ? services.utils(*core) : nullptr;
  install_engine_hooks();
  return core;
}

void Core::install_engine_hooks() {
  tween::actuators::SimpleActuator::connect_update = [](const EmitHandler& pass) {
    Vesk::on(Ev::update, pass);
  };
  tween::TweenHooks::install();
  // Without a utility service, the three utility hooks below are left unset.
  if (!Vesk::utils) return;
  Vesk::utils->resource_exists = [](const std::string& id) {
    return Vesk::resources && Vesk::resources->has(id);
  };
  Vesk::utils->asset_ids = []() -> std::vector<std::string> {
    auto core = Vesk::core;
    // Gives an empty list when the core, its app or its asset system is missing.
    if (!core || !core->app || !core->app->assets) return {};
    return core->app->assets->list;
  };
  Vesk::utils->call_stack = [] {
    std::vector<utils::Utils::StackItem> items;
    for (const rt::StackFrame& frame : rt::CallStack::capture(1)) {
      // Classes are named as the by-name tables name them: "vesk.Core", not "vesk::Core".
      items.push_back({frame.has_position() && !frame.scope.empty(), frame.file, frame.line,
                       rt::replace_all(frame.scope, "::", "."), frame.function});
    }
    return items;
  };
}

void Core::install_spatial_hooks() {
  // Without a screen, the spatial layer gets a default-constructed size.
  calvane::SpatialHooks::screen_size = [] {
    auto screen = Vesk::get_screen();
    return screen ? calvane::ScreenSize{screen->get_w(), screen->get_h()} : calvane::ScreenSize{};
  };
  // Render-state changes are dropped until both a renderer and a renderer_state service exist.
  calvane::SpatialHooks::render_state = [](int capability, bool enable) {
    if (Vesk::renderer && services.renderer_state)
      services.renderer_state(*Vesk::renderer, capability, enable);
  };
}

// Undoes the tween and spatial hooks. The resource hooks are left in place.
void Core::remove_engine_hooks() {
  tween::Actuate::reset();
  tween::actuators::SimpleActuator::reset_statics();
  tween::TweenHooks::uninstall();
  calvane::SpatialHooks::reset();
}

Core::~Core() {
  if (game && game->app == this) game->app = nullptr;
}

bool Core::has_window() const { return app && app->window; }

// Normalises the config before the game sees it. A null config becomes empty, and the window
// section is created if missing. Its six window keys are always overwritten from
// init_config.window, with null where that has none. The preload lists are reset to seven empty
// arrays, so any incoming preload is discarded and only the game's config hook can fill them.
rt::RecordPtr Core::config(rt::RecordPtr config) {
  appconfig = config ? config : rt::Record::make();
  rt::RecordPtr window = record_field(appconfig, "window");
  if (!window) {
    window = rt::Record::make();
    appconfig->set("window", window);
  }
  rt::RecordPtr wanted = record_field(init_config, "window");
  for (const char* key : {"width", "height", "fullscreen", "borderless", "resizable", "title"})
    window->set(key, wanted ? wanted->get(key) : rt::Value());
  auto preload = rt::Record::make();
  for (const char* list : preload_lists) preload->set(list, rt::Value::array());
  appconfig->set("preload", preload);
  // The game may return a different record, and that record becomes appconfig.
  if (game) appconfig = game->config(appconfig);
  return appconfig;
}

void Core::ready() {
  std::string version = services.builtin ? services.builtin("version") : std::string();
  std::string build = services.builtin ? services.builtin("build") : std::string();
  // An empty built-in version falls back to the release version. The build is always the version
  // followed by the built-in build text, or by the default build text when that is empty.
  Vesk::version = version.empty() ? Vesk::release_version() : version;
  Vesk::build = Vesk::version + (build.empty() ? Vesk::build_text() : build);
  // Decided once, here. A headless core skips the font image, window events, the renderer and
  // preloading.
  headless = !has_window();
  if (headless) {
    init(rt::Value());
    return;
  }
  std::string image = services.builtin ? services.builtin("default.png") : std::string();
  if (image.empty() || !services.decode_image) {
    init(rt::Value());
    return;
  }
  // The decode completes asynchronously, so the core is held weakly and a late result after
  // teardown is dropped.
  std::weak_ptr<rt::Object> weak = weak_from_this();
  services.decode_image(*this, image, [weak](rt::Value decoded) {
    if (auto self = std::static_pointer_cast<Core>(weak.lock())) self->init(decoded);
  });
}

void Core::init(const rt::Value& font_image) {
  // A shutdown may have run while the default image was decoding.
  if (_destroyed || debug) return;
  // debug is the flag checked just above, so it is created first. A second call to init then
  // returns at once.
  debug = services.debug(*this);
  Vesk::debug = debug;
  io = services.io(*this);
  Vesk::io = io;
  draw = services.draw ? services.draw(*this) : nullptr;
  timer = services.timer(*this);
  events = services.events(*this);
  audio = services.audio(*this);
  input = services.input(*this);
  physics = services.physics(*this);
  resources = services.resources ? services.resources(*this) : nullptr;
  Vesk::resources = resources;
  install_resource_hooks();
  if (!headless) {
    std::weak_ptr<rt::Object> weak = weak_from_this();
    // Window events reach window_event only while the core lives. That method drops them until
    // start-up is complete.
    app->window->onevent = [weak](const rt::Value& event) {
      if (auto self = std::static_pointer_cast<Core>(weak.lock())) self->window_event(as_record(event));
    };
    renderer = services.renderer ? services.renderer(*this, font_image) : nullptr;
    Vesk::renderer = renderer;
  }
  // A headless core gets a 0 by 0 screen.
  int width = has_window() ? app->window->width : 0;
  int height = has_window() ? app->window->height : 0;
  screen = services.screen(*this, width, height);
  // Installed after the screen exists, because the screen-size hook reads it.
  install_spatial_hooks();
  // Services start in this order, with the renderer's own init between input and physics. The Vesk
  // globals for audio, draw, events, timer and input are published only after these init calls.
  debug->init();
  io->init();
  timer->init();
  audio->init();
  input->init();
  if (!headless && renderer && services.renderer_init) services.renderer_init(*renderer);
  physics->init();
  Vesk::audio = audio;
  Vesk::draw = draw;
  Vesk::events = events;
  Vesk::timer = timer;
  Vesk::input = input;
  // The default camera exists only with a renderer, and it is added to the default scene below.
  if (!headless && renderer && services.camera) Vesk::camera = services.camera(*renderer);
  Vesk::physics = physics;
  scene = services.scene ? services.scene(*this, "default scene") : nullptr;
  Vesk::scene = scene;
  if (!headless) {
    if (scene && Vesk::camera && services.scene_add) services.scene_add(*scene, Vesk::camera);
    debug->create_debug_console();
  }
  // internal_ready runs when the preload completes, or at once when there is nothing to preload.
  internal_pre_ready();
}

void Core::install_resource_hooks() {
  ResourceHooks::set_resources([] { return Vesk::resources; });
  ResourceHooks::schedule = [](double delay, std::function<void()> call) {
    if (Vesk::timer) Vesk::timer->schedule(delay, std::move(call), false);
  };
  ResourceHooks::time = [] { return Vesk::get_time(); };
  ResourceHooks::assets = []() -> std::shared_ptr<zerv::system::assets::Assets> {
    return Vesk::core && Vesk::core->app ? Vesk::core->app->assets : nullptr;
  };
  calvane::RendererHooks::assets = ResourceHooks::assets;
  Resources::install_renderer_loaders();
  ResourceHooks::audio_create = [](const rt::Value& id, const rt::Value& name,
                                   const rt::Value& is_stream) -> zerv::api::PromisePtr {
    if (!Vesk::audio)
      return zerv::api::Promise::reject(
          rt::Value("cannot create the sound " + rt::Convert<std::string>::from(name) + " from " +
                    rt::Convert<std::string>::from(id) + ": the engine has no audio service"));
    return Vesk::audio->create(rt::Convert<std::string>::from(id),
                               rt::Convert<std::string>::from(name), is_stream.to_flag());
  };
  ResourceHooks::audio_uncreate = [](const rt::Value& name) {
    if (Vesk::audio) Vesk::audio->uncreate(rt::Convert<std::string>::from(name));
  };
}

void Core::internal_pre_ready() {
  // Headless cores and a missing preload service go straight to internal_ready with null data.
  if (headless || !services.preload) {
    internal_ready(rt::Value());
    return;
  }
  services.preload(*this);
  // The preload waits out its start delay before it reads anything: time enough to build what
  // the renderer would otherwise build on the first frames that draw.
  if (renderer && !inited && services.renderer_warm_up) services.renderer_warm_up(*renderer);
}

// Runs at most once and never after destroy. The render callback and the debug spans start only
// here, so nothing is drawn while the preload is running.
void Core::internal_ready(const rt::Value&) {
  if (_destroyed || inited) return;
  if (has_window() && !headless) {
    std::weak_ptr<rt::Object> weak = weak_from_this();
    app->window->onrender = [weak](zerv::system::window::Window&) {
      if (auto self = std::static_pointer_cast<Core>(weak.lock())) self->render();
    };
    debug->start(Tag::update, 50);
    debug->start(Tag::renderdt, 50);
  }
  // The game's ready may ask for shutdown. In that case the init event is not emitted and the core
  // never counts as inited.
  if (game) game->ready();
  if (shutting_down) return;
  emit(Ev::init);
  inited = true;
  physics->reset();
  rt::RecordPtr zerv_config = app ? app->zerv_config : nullptr;
  // Unless the platform config has has_loop set to exactly true, the core requests shutdown right
  // after start-up.
  rt::Value loop = zerv_config ? zerv_config->get("has_loop") : rt::Value();
  if (!(loop.is_bool() && loop.as_bool())) shutdown();
}

void Core::update(double dt) {
  // Ignored before internal_ready completes and after ondestroy. Services are processed before the
  // update event, and the game's update comes last.
  if (has_shutdown || !inited) return;
  // Ending and then restarting the update span makes each span cover the time from one update to
  // the next.
  debug->end(Tag::update);
  debug->start(Tag::update);
  timer->process();
  input->process();
  audio->process();
  events->process();
  physics->process();
  debug->start(Tag::updates);
  emit(Ev::update, rt::Value(dt));
  debug->end(Tag::updates);
  debug->start(Tag::game_update);
  if (game) game->update(dt);
  debug->end(Tag::game_update);
  debug->process();
}

void Core::render(const rt::Value&) {
  if (shutting_down || !inited) return;
  // The renderdt span is restarted even when headless; only the drawing after it is skipped.
  debug->end(Tag::renderdt);
  debug->start(Tag::renderdt);
  if (headless) return;
  debug->start(Tag::render);
  // Each phase emits its event before the matching game hook. The renderer processes after the
  // render hooks and before postrender.
  emit(Ev::prerender);
  if (game) game->onprerender();
  emit(Ev::render);
  if (game) game->onrender();
  if (renderer && services.renderer_process) services.renderer_process(*renderer);
  emit(Ev::postrender);
  if (game) game->onpostrender();
  debug->end(Tag::render);
}

void Core::ondestroy() {
  // The platform may call this more than once, and before init has made every service.
  if (_destroyed) return;
  // Both flags are set first, so input, window and render callbacks that arrive during teardown
  // return early.
  _destroyed = true;
  shutting_down = true;
  if (game) game->ondestroy();
  // Emitted while the emitter still exists. Once the emitter is dropped below, later on, off and
  // emit calls do nothing.
  emit(Ev::destroy);
  if (renderer && services.renderer_destroy) services.renderer_destroy(*renderer);
  if (physics) physics->destroy();
  if (input) input->destroy();
  if (audio) audio->destroy();
  if (timer) timer->destroy();
  if (events) events->destroy();
  if (debug) debug->destroy();
  emitter = nullptr;
  input = nullptr;
  audio = nullptr;
  events = nullptr;
  timer = nullptr;
  debug = nullptr;
  Vesk::utils = nullptr;
  remove_engine_hooks();
  has_shutdown = true;
}

void Core::shutdown() {
  // shutting_down is set on every call. Only the first request, and only before destroy, schedules
  // the app's shutdown, and it runs on the next platform tick rather than inside the current
  // callback.
  const bool first = !_shutdown_requested && !_destroyed;
  shutting_down = true;
  if (!first) return;
  _shutdown_requested = true;
  std::weak_ptr<rt::Object> weak = weak_from_this();
  zerv::Zerv::next([weak] {
    auto self = std::static_pointer_cast<Core>(weak.lock());
    if (self && self->app) self->app->shutdown();
  });
}

void Core::on(int event, const EmitHandler& handler) {
  // Does nothing once ondestroy has dropped the emitter. off then returns false.
  if (emitter) emitter->on(event, handler);
}

bool Core::off(int event, const EmitHandler& handler) {
  return emitter ? emitter->off(event, handler) : false;
}

void Core::emit(int event, const rt::Value& data) {
  if (emitter) emitter->emit(event, data);
}

void Core::show_console(bool show) {
  // The flag is stored even when no debug service exists yet.
  console_visible = show;
  if (debug) debug->show_console(console_visible);
}

void Core::onevent(const rt::RecordPtr& event) {
  // Generic events reach the game only after start-up.
  if (inited && game) game->onevent(event);
}

// ---- input and window event routing ----

std::shared_ptr<calvane::Vector> Core::track_cursor(int x, int y) {
  // Without a screen cursor the raw position is returned. Otherwise the cursor takes the raw
  // position and its own position is returned.
  auto pos = std::make_shared<calvane::Vector>(x, y);
  if (!screen || !screen->cursor) return pos;
  screen->cursor->set_internal(pos);
  return screen->cursor->get_pos();
}

void Core::route_key(bool down, int keycode, int scancode, bool repeat,
                     const zerv::types::ModState& mod, double timestamp, int window_id) {
  // Dropped before start-up and during shutdown. Named key bindings are checked first, then the
  // emitter gets the event, then the game.
  if (!inited || shutting_down) return;
  auto r = std::make_shared<KeyEvent>();
  r->scancode = scancode;
  r->keycode = keycode;
  r->state = down ? InteractState::down : InteractState::up;
  r->mod = std::make_shared<const zerv::types::ModState>(mod);
  r->repeat = repeat;
  r->timestamp = timestamp;
  r->window_id = window_id;
  if (input) input->check_named_keys(r, down);
  emit(down ? Ev::keydown : Ev::keyup, rt::Value(r));
  if (game) down ? game->onkeydown(r) : game->onkeyup(r);
  if (down && scancode == scancode_grave) show_console(!console_visible);
}

void Core::onkeydown(int keycode, int scancode, bool repeat, const zerv::types::ModState& mod,
                     double timestamp, int window_id) {
  route_key(true, keycode, scancode, repeat, mod, timestamp, window_id);
}

void Core::onkeyup(int keycode, int scancode, bool repeat, const zerv::types::ModState& mod,
                   double timestamp, int window_id) {
  route_key(false, keycode, scancode, repeat, mod, timestamp, window_id);
}

void Core::ontextinput(const std::string& text, int start, int length, int type,
                       double timestamp, int window_id) {
  if (!inited || shutting_down) return;
  TextEventType kind;
  // Platform type 1 is an edit and 2 is input. Any other type drops the event.
  if (type == 1)
    kind = TextEventType::edit;
  else if (type == 2)
    kind = TextEventType::input;
  else
    return;
  auto r = std::make_shared<TextEvent>();
  r->text = text;
  r->start = start;
  r->length = length;
  r->type = kind;
  r->timestamp = timestamp;
  r->window_id = window_id;
  emit(Ev::textinput, rt::Value(r));
  if (game) game->ontextinput(r);
}

namespace {
std::shared_ptr<MouseEvent> mouse_record(InteractState state, int button, int x, int y, int xrel,
                                         int yrel, double timestamp, int window_id,
                                         std::shared_ptr<calvane::Vector> pos) {
  auto r = std::make_shared<MouseEvent>();
  r->timestamp = timestamp;
  r->window_id = window_id;
  r->state = state;
  r->button = button;
  r->x = x;
  r->y = y;
  r->xrel = xrel;
  r->yrel = yrel;
  r->pos = std::move(pos);
  return r;
}
}  // namespace

void Core::route_mouse(int event, const std::shared_ptr<MouseEvent>& r) {
  if (shutting_down) return;
  // Named mouse bindings treat a press as down and a release or wheel as up; moves are not
  // checked.
  if (input) {
    if (event == Ev::mousedown) input->check_named_mouse(r, true);
    if (event == Ev::mouseup || event == Ev::mousewheel) input->check_named_mouse(r, false);
  }
  emit(event, rt::Value(r));
  if (!game) return;
  switch (event) {
    case Ev::mousedown: game->onmousedown(r); break;
    case Ev::mouseup: game->onmouseup(r); break;
    case Ev::mousemove: game->onmousemove(r); break;
    // Every event that is not down, up or move goes to the wheel hook.
    default: game->onmousewheel(r); break;
  }
}

void Core::onmousedown(int x, int y, int button, double timestamp, int window_id) {
  if (!inited) return;
  auto pos = track_cursor(x, y);
  // Down and up pass the position as both the absolute and the relative coordinates.
  route_mouse(Ev::mousedown, mouse_record(InteractState::down, button, x, y, x, y, timestamp,
                                          window_id, pos));
}

void Core::onmouseup(int x, int y, int button, double timestamp, int window_id) {
  if (!inited) return;
  auto pos = track_cursor(x, y);
  route_mouse(Ev::mouseup,
              mouse_record(InteractState::up, button, x, y, x, y, timestamp, window_id, pos));
}

void Core::onmousemove(int x, int y, int xrel, int yrel, double timestamp, int window_id) {
  if (!inited) return;
  auto pos = track_cursor(x, y);
  route_mouse(Ev::mousemove, mouse_record(InteractState::move, MouseButton::none, x, y, xrel,
                                          yrel, timestamp, window_id, pos));
}

void Core::onmousewheel(int x, int y, double timestamp, int window_id) {
  if (!inited) return;
  // The wheel does not update the cursor. It reuses the cursor's current position, or null when
  // there is no screen cursor.
  auto pos = screen && screen->cursor ? screen->cursor->get_pos() : nullptr;
  route_mouse(Ev::mousewheel, mouse_record(InteractState::wheel, MouseButton::none, x, y, x, y,
                                           timestamp, window_id, pos));
}

namespace {
std::shared_ptr<TouchEvent> touch_record(InteractState state, double x, double y, double dx,
                                         double dy, int touch_id, double timestamp,
                                         std::shared_ptr<calvane::Vector> pos) {
  auto r = std::make_shared<TouchEvent>();
  r->state = state;
  r->timestamp = timestamp;
  r->touch_id = touch_id;
  r->x = x;
  r->y = y;
  r->dx = dx;
  r->dy = dy;
  r->pos = std::move(pos);
  return r;
}
}  // namespace

// The touch hooks differ only in state and in what is stored as dx and dy: down and up store the
// position itself, while move stores its deltas. _touch_pos is updated before the shutting_down
// check, so it changes even during teardown.
#define VESK_CORE_TOUCH(hook, event, state, dx, dy, params)                           \
  void Core::hook params {                                                            \
    if (!inited) return;                                                              \
    _touch_pos = std::make_shared<calvane::Vector>(x, y);                             \
    auto r = touch_record(state, x, y, dx, dy, touch_id, timestamp, _touch_pos);      \
    if (shutting_down) return;                                                        \
    emit(event, rt::Value(r));                                                        \
    if (game) game->hook(r);                                                          \
  }
VESK_CORE_TOUCH(ontouchdown, Ev::touchdown, InteractState::down, x, y,
                (double x, double y, int touch_id, double timestamp))
VESK_CORE_TOUCH(ontouchup, Ev::touchup, InteractState::up, x, y,
                (double x, double y, int touch_id, double timestamp))
VESK_CORE_TOUCH(ontouchmove, Ev::touchmove, InteractState::move, dx, dy,
                (double x, double y, double dx, double dy, int touch_id, double timestamp))
#undef VESK_CORE_TOUCH

namespace {
std::shared_ptr<GamepadEvent> gamepad_record(GamepadEventType type, InteractState state,
                                             int gamepad, int button, int axis, double value,
                                             double timestamp) {
  auto r = std::make_shared<GamepadEvent>();
  r->timestamp = timestamp;
  r->type = type;
  r->state = state;
  r->gamepad = gamepad;
  r->button = button;
  r->axis = axis;
  r->value = value;
  return r;
}
}  // namespace

void Core::ongamepadaxis(int gamepad, int axis, double value, double timestamp) {
  if (!inited || shutting_down) return;
  // Axis events carry -1 as the button, and button events carry -1 as the axis.
  auto r = gamepad_record(GamepadEventType::axis, InteractState::axis, gamepad, -1, axis, value,
                          timestamp);
  emit(Ev::gamepadaxis, rt::Value(r));
  if (game) game->ongamepadaxis(r);
}

void Core::ongamepaddown(int gamepad, int button, double value, double timestamp) {
  if (!inited || shutting_down) return;
  auto r = gamepad_record(GamepadEventType::button, InteractState::down, gamepad, button, -1,
                          value, timestamp);
  if (input) input->check_named_gamepad_buttons(r, true);
  emit(Ev::gamepaddown, rt::Value(r));
  if (game) game->ongamepaddown(r);
}

void Core::ongamepadup(int gamepad, int button, double value, double timestamp) {
  if (!inited || shutting_down) return;
  auto r = gamepad_record(GamepadEventType::button, InteractState::up, gamepad, button, -1, value,
                          timestamp);
  if (input) input->check_named_gamepad_buttons(r, false);
  emit(Ev::gamepadup, rt::Value(r));
  if (game) game->ongamepadup(r);
}

void Core::ongamepaddevice(int gamepad, int type, double timestamp) {
  if (!inited || shutting_down) return;
  // Device type 1 means added, 2 removed and 3 remapped. Any other type is still sent, as unknown.
  GamepadEventType kind = GamepadEventType::unknown;
  if (type == 1) kind = GamepadEventType::device_added;
  if (type == 2) kind = GamepadEventType::device_removed;
  if (type == 3) kind = GamepadEventType::device_remapped;
  auto r = gamepad_record(kind, InteractState::none, gamepad, -1, -1, 0, timestamp);
  emit(Ev::gamepaddevice, rt::Value(r));
  if (game) game->ongamepaddevice(r);
}

void Core::route_named(int event, const std::string& name,
                       const std::shared_ptr<NamedInputEvent>& record) {
  if (!inited || shutting_down) return;
  auto value = std::make_shared<InputEvent>();
  value->name = name;
  value->event = record;
  emit(event, rt::Value(value));
  if (!game) return;
  // Every event other than inputdown goes to the game's oninputup.
  if (event == Ev::inputdown)
    game->oninputdown(name, record);
  else
    game->oninputup(name, record);
}

void Core::oninputdown(const std::string& name, const std::shared_ptr<NamedInputEvent>& record) {
  route_named(Ev::inputdown, name, record);
}

void Core::oninputup(const std::string& name, const std::shared_ptr<NamedInputEvent>& record) {
  route_named(Ev::inputup, name, record);
}

void Core::window_event(const rt::RecordPtr& event) {
  if (shutting_down || !inited) return;
  // The generic window event goes out first, for every type; the specific one follows below.
  emit(Ev::window, rt::Value(event));
  using Type = zerv::types::WindowEventType;
  const int type = zerv::types::event_type(event);
  // Both resize kinds pass the event's x and y to the screen and the renderer as the new size.
  if (type == Type::resized || type == Type::size_changed) {
    rt::RecordPtr size = record_field(event, "event");
    double w = number_field(size, "x");
    double h = number_field(size, "y");
    if (screen) screen->internal_resized(w, h);
    if (renderer && services.renderer_resized)
      services.renderer_resized(*renderer, rt::to_int32_nan_min(w), rt::to_int32_nan_min(h));
  }
  // Each kind of window change has its own event id and game hook.
  static constexpr struct {
    int type;
    int event;
    void (Game::*hook)(const rt::RecordPtr&);
  } routes[] = {{Type::moved, Ev::windowmoved, &Game::onwindowmoved},
                {Type::resized, Ev::windowresized, &Game::onwindowresized},
                {Type::size_changed, Ev::windowsized, &Game::onwindowsized},
                {Type::minimized, Ev::windowminimized, &Game::onwindowminimized},
                {Type::restored, Ev::windowrestored, &Game::onwindowrestored}};
  // At most one route matches, since the types differ. Unlisted types get only the generic window
  // event.
  for (const auto& route : routes) {
    if (route.type != type) continue;
    emit(route.event, rt::Value(event));
    if (game) ((*game).*route.hook)(event);
    break;
  }
}

const rt::TypeInfo& Core::type_table() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<Core>("vesk.Core")
          .field("console_visible", &Core::console_visible)
          .field("headless", &Core::headless)
          .field("shutting_down", &Core::shutting_down)
          .field("has_shutdown", &Core::has_shutdown)
          .field("inited", &Core::inited)
          .field("appconfig", &Core::appconfig)
          .field("init_config", &Core::init_config)
          .field("emitter", &Core::emitter)
          .field("events", &Core::events)
          .method("shutdown", [](Core& c, const rt::Args&) { return c.shutdown(), rt::Value(); })
          .method("show_console",
                  [](Core& c, const rt::Args& a) {
                    // With no argument or null the console is shown; otherwise the argument's flag
                    // value decides.
                    return c.show_console(rt::arg(a, 0).is_null() || rt::arg(a, 0).to_flag()),
                           rt::Value();
                  })
          .method("emit",
                  [](Core& c, const rt::Args& a) {
                    // Argument 0 is taken as the integer event id, and argument 1 is passed on as
                    // the event data.
                    return c.emit(rt::arg(a, 0).as_int(), rt::arg(a, 1)), rt::Value();
                  })
          .build();
  return info;
}

const rt::TypeInfo& Core::type_info() const { return type_table(); }

}  // namespace vesk
