#pragma once
// What the renderer layer needs from the engine above it. The engine core fills these slots
// when it starts; tests fill them with fakes. An empty slot gives the neutral answer noted
// beside it, so the renderer also runs without an engine (tools, benchmarks, headless tests).
#include <functional>
#include <memory>
#include <string>

namespace zerv::system::assets {
class Assets;
}

namespace calvane {

class Renderer;
class RenderState;

struct RendererHooks {
  // The one renderer (the engine facade's). Empty: none.
  static std::function<std::shared_ptr<Renderer>()> renderer;
  // The running renderer's state cache (`Vesk::renderer->state`). Empty: no state cache (GL
  // calls go straight to the call layer, uncached).
  static std::function<std::shared_ptr<RenderState>()> state;
  // The platform asset service (`Vesk::core->app->assets`): shader sources, texture images and
  // font descriptions load through it. Empty: reloads fail with a clear reason.
  static std::function<std::shared_ptr<zerv::system::assets::Assets>()> assets;
  // Whether the window was created with a depth buffer (`render.depth` of the application
  // configuration). Empty: false.
  static std::function<bool()> render_depth;
  // Turns vertical sync of the windows' GL context on or off. Empty: nothing.
  static std::function<void(bool enable)> enable_vsync;
  // The engine debug service's named profiling sections. Empty: nothing.
  static std::function<void(const std::string& name)> profile_start;
  static std::function<void(const std::string& name)> profile_end;

  static std::shared_ptr<Renderer> get_renderer();
  static std::shared_ptr<RenderState> current_state();
  static std::shared_ptr<zerv::system::assets::Assets> current_assets();
  static bool depth();
  static void vsync(bool enable);
  static void start(const std::string& name);
  static void end(const std::string& name);
  static void reset();
};

}  // namespace calvane
