#pragma once
// The engine's static facade: every part of the engine and the game reaches the core and its
// services here without holding references. The core fills the statics while it starts; the
// timing properties read and write the core's frame-timing fields.
#include <memory>
#include <string>

#include "engine/core/Emitter.h"

namespace zerv {
class Zerv;
}
namespace calvane {
class Renderer;
}

namespace vesk {

class Core;
class Debug;
class IO;
class Draw;
class Audio;
class Timer;
class Events;
class Input;
class Scene;
class Physics;
class Camera;
class Resources;
class Screen;
namespace utils {
class Utils;
}

class Vesk : public rt::Object {
 public:
  static std::shared_ptr<Core> core;
  static std::shared_ptr<Debug> debug;
  static std::shared_ptr<IO> io;
  static std::shared_ptr<Draw> draw;
  static std::shared_ptr<Audio> audio;
  static std::shared_ptr<Timer> timer;
  static std::shared_ptr<Events> events;
  static std::shared_ptr<Input> input;
  static std::shared_ptr<Scene> scene;
  static std::shared_ptr<utils::Utils> utils;
  static std::shared_ptr<Physics> physics;
  static std::shared_ptr<Camera> camera;
  static std::shared_ptr<Resources> resources;
  static std::shared_ptr<calvane::Renderer> renderer;
  static std::string version;
  static std::string build;

  static void on(int event, const EmitHandler& handler);
  static bool off(int event, const EmitHandler& handler);
  static void shutdown();
  static void showConsole(bool show);

  static zerv::Zerv* get_zerv();
  static std::shared_ptr<Screen> get_screen();
  static double get_time();
  static double get_timescale();
  static double set_timescale(double value);
  static double get_fixed_delta();
  static double set_fixed_delta(double value);
  static double get_update_rate();
  static double set_update_rate(double value);
  static double get_max_frame_time();
  static double set_max_frame_time(double value);
  static double get_dt();
  static double set_dt(double value);
  static double get_delta_sim();
  static double set_delta_sim(double value);
  static double get_last_frame_start();
  static double set_last_frame_start(double value);
  static double get_current_time();
  static double set_current_time(double value);
  static double get_cur_frame_start();
  static double set_cur_frame_start(double value);
  static double get_alpha();
  static double set_alpha(double value);

  // The build text compiled into the program: "+" and the build's identifier.
  static std::string build_text();
  // The engine's release version, the text `ready` publishes as `version`.
  static std::string release_version();
  // Every static back to its program-start value (tests).
  static void reset();

  const rt::TypeInfo& type_info() const override;
};

}  // namespace vesk
