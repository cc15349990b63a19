#pragma once
// The engine core: the application the platform object drives. It creates the engine's
// services in a fixed order and publishes them on the facade, starts the game, runs the
// services and the game every frame, turns platform input and window events into engine
// event records, and destroys its services in a fixed order at the end.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Emitter.h"
#include "platform/App.h"
#include "runtime/Value.h"

namespace calvane {
class Renderer;
class Vector;
}  // namespace calvane

namespace vesk {

class Game;
class Debug;
class IO;
class Draw;
class Timer;
class Events;
class Input;
class Audio;
class Scene;
class Resources;
class Screen;
class Physics;
class Camera;
class KeyEvent;
class MouseEvent;
class NamedInputEvent;
namespace utils {
class Utils;
}

class Core;

// How the core makes each service. The defaults make the engine's own; tests put spies in
// their place. The slots of subsystems that are not part of this build yet stay empty, and the
// core skips what an empty slot would have made. The built-in resources come from the
// renderer's compiled-in table.
struct CoreServices {
  std::function<std::shared_ptr<Debug>(Core&)> debug;
  std::function<std::shared_ptr<IO>(Core&)> io;
  std::function<std::shared_ptr<Draw>(Core&)> draw;
  std::function<std::shared_ptr<Timer>(Core&)> timer;
  std::function<std::shared_ptr<Events>(Core&)> events;
  std::function<std::shared_ptr<Audio>(Core&)> audio;
  std::function<std::shared_ptr<Input>(Core&)> input;
  std::function<std::shared_ptr<Physics>(Core&)> physics;
  std::function<std::shared_ptr<Resources>(Core&)> resources;
  std::function<std::shared_ptr<Screen>(Core&, int width, int height)> screen;
  std::function<std::shared_ptr<utils::Utils>(Core&)> utils;

  // Renderer (with the decoded default font image, or null) and what the core calls on it.
  std::function<std::shared_ptr<calvane::Renderer>(Core&, const rt::Value& font_image)> renderer;
  std::function<void(calvane::Renderer&)> renderer_init;
  // What the renderer leaves to its first use and can build while the preload waits.
  std::function<void(calvane::Renderer&)> renderer_warm_up;
  std::function<void(calvane::Renderer&)> renderer_process;
  std::function<void(calvane::Renderer&)> renderer_destroy;
  std::function<void(calvane::Renderer&, int width, int height)> renderer_resized;
  // Switches a GL capability (face culling, depth test) through the renderer's state cache:
  // what cameras reach through calvane::SpatialHooks::render_state.
  std::function<void(calvane::Renderer&, int capability, bool enable)> renderer_state;
  // The default camera entity "default camera" viewing through the renderer's camera.
  std::function<std::shared_ptr<Camera>(calvane::Renderer&)> camera;
  // The default scene "default scene", and adding an entity (the camera) to it.
  std::function<std::shared_ptr<Scene>(Core&, const std::string& name)> scene;
  std::function<void(Scene&, const std::shared_ptr<Camera>&)> scene_add;
  // Loads appconfig.preload as the parcel "default_parcel" and calls internal_ready with the
  // parcel once it completes; a failed item raises zerv::types::Error.
  std::function<void(Core&)> preload;
  // Bytes of a built-in resource ("default.png"); empty when the build carries none.
  std::function<std::string(const std::string& name)> builtin;
  // Decodes the default font image and calls the continuation with the image asset, or with
  // null when it cannot be decoded.
  std::function<void(Core&, const std::string& bytes, std::function<void(rt::Value)>)>
      decode_image;

  // The engine's own services, nothing else.
  static CoreServices defaults();
};

class Core : public zerv::App {
 public:
  // Constructs the core and publishes it as Vesk::core (with a new Vesk::utils); the game's
  // `app` becomes the core.
  static std::shared_ptr<Core> create(std::shared_ptr<Game> game, rt::RecordPtr init_config);
  ~Core() override;

  std::shared_ptr<Game> game;
  rt::RecordPtr appconfig;
  bool console_visible = false;
  bool headless = false;
  std::shared_ptr<Emitter> emitter;
  std::shared_ptr<Debug> debug;
  std::shared_ptr<IO> io;
  std::shared_ptr<Draw> draw;
  std::shared_ptr<Timer> timer;
  std::shared_ptr<Events> events;
  std::shared_ptr<Input> input;
  std::shared_ptr<Audio> audio;
  std::shared_ptr<Scene> scene;
  std::shared_ptr<Resources> resources;
  std::shared_ptr<calvane::Renderer> renderer;
  std::shared_ptr<Screen> screen;
  std::shared_ptr<Physics> physics;
  bool shutting_down = false;
  bool has_shutdown = false;
  bool inited = false;
  rt::RecordPtr init_config;
  std::shared_ptr<calvane::Vector> _touch_pos;

  // How services are made; tests replace slots before the core's init.
  static CoreServices services;

  // zerv::App hooks.
  rt::RecordPtr config(rt::RecordPtr config) override;
  void ready() override;
  void update(double dt) override;
  void ondestroy() override;
  void onevent(const rt::RecordPtr& event) override;
  void onkeydown(int keycode, int scancode, bool repeat, const zerv::types::ModState& mod,
                 double timestamp, int window_id) override;
  void onkeyup(int keycode, int scancode, bool repeat, const zerv::types::ModState& mod,
               double timestamp, int window_id) override;
  void ontextinput(const std::string& text, int start, int length, int type, double timestamp,
                   int window_id) override;
  void onmousedown(int x, int y, int button, double timestamp, int window_id) override;
  void onmouseup(int x, int y, int button, double timestamp, int window_id) override;
  void onmousewheel(int x, int y, double timestamp, int window_id) override;
  void onmousemove(int x, int y, int xrel, int yrel, double timestamp, int window_id) override;
  void ontouchdown(double x, double y, int touch_id, double timestamp) override;
  void ontouchup(double x, double y, int touch_id, double timestamp) override;
  void ontouchmove(double x, double y, double dx, double dy, int touch_id,
                   double timestamp) override;
  void ongamepadaxis(int gamepad, int axis, double value, double timestamp) override;
  void ongamepaddown(int gamepad, int button, double value, double timestamp) override;
  void ongamepadup(int gamepad, int button, double value, double timestamp) override;
  void ongamepaddevice(int gamepad, int type, double timestamp) override;

  virtual void init(const rt::Value& font_image);
  virtual void internal_pre_ready();
  virtual void internal_ready(const rt::Value& parcel);
  // Asks the platform to shut down on its next pass; only the first request counts.
  virtual void shutdown();
  virtual void on(int event, const EmitHandler& handler);
  virtual bool off(int event, const EmitHandler& handler);
  virtual void emit(int event, const rt::Value& data = {});
  virtual void window_event(const rt::RecordPtr& event);
  virtual void render(const rt::Value& window = {});
  virtual void show_console(bool show = true);
  virtual void oninputdown(const std::string& name, const std::shared_ptr<NamedInputEvent>& event);
  virtual void oninputup(const std::string& name, const std::shared_ptr<NamedInputEvent>& event);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& type_table();

 protected:
  Core(std::shared_ptr<Game> game, rt::RecordPtr init_config);

 private:
  bool has_window() const;
  // What the resource layer reaches of the running engine: the cache, the timer, the clock,
  // the platform's assets and the audio facade.
  static void install_resource_hooks();
  // What the lower layers and the utilities reach of the running engine from the start: the
  // tweens' update connection, colour tweens, and the utilities' cache, manifest and stack.
  static void install_engine_hooks();
  // The screen size and render-state switches that cameras and rays read, once the screen and
  // the renderer exist.
  static void install_spatial_hooks();
  // Takes every hook above out again at shutdown, and ends the run's tweens.
  static void remove_engine_hooks();
  // The cursor follows the pointer without moving the system cursor; gives its position.
  std::shared_ptr<calvane::Vector> track_cursor(int x, int y);
  void route_key(bool down, int keycode, int scancode, bool repeat,
                 const zerv::types::ModState& mod, double timestamp, int window_id);
  void route_mouse(int event, const std::shared_ptr<MouseEvent>& record);
  void route_named(int event, const std::string& name,
                   const std::shared_ptr<NamedInputEvent>& record);
  bool _destroyed = false;
  bool _shutdown_requested = false;
};

}  // namespace vesk
