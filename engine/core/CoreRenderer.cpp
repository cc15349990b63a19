/*
 * Fills the core's renderer slots and points the renderer layer's upward hooks at the running
 * engine. The renderer slot installs the hooks before it creates the renderer, so they are in
 * place whenever a renderer exists; the other slots forward straight to the renderer's own
 * methods. Each hook reads the facade at call time, and while the piece it needs is absent it does
 * nothing or returns false or null.
 */
#include "engine/core/CoreRenderer.h"

#include "engine/core/Core.h"
#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/core/Vesk.h"
#include "platform/Zerv.h"
#include "platform/assets/AssetImage.h"
#include "platform/windowing/Windowing.h"
#include "renderer/core/RenderState.h"
#include "renderer/core/Renderer.h"
#include "renderer/core/RendererHooks.h"

namespace vesk {

namespace {
// `render.depth` of the application configuration.
bool config_depth() {
  // Any missing link from facade to application configuration gives false, so depth stays off
  // until a configuration exists.
  if (!Vesk::core || !Vesk::core->app || !Vesk::core->app->config) return false;
  rt::Value render = Vesk::core->app->config->get("render");
  // A `render` entry that is not a record also leaves depth off.
  return render.is_record() && render.as_record()->get("depth").to_flag();
}
}  // namespace

void install_renderer_hooks() {
  using calvane::RendererHooks;
  RendererHooks::renderer = [] { return Vesk::renderer; };
  RendererHooks::state = []() -> std::shared_ptr<calvane::RenderState> {
    return Vesk::renderer ? Vesk::renderer->state : nullptr;
  };
  RendererHooks::render_depth = config_depth;
  RendererHooks::enable_vsync = [](bool enable) {
    if (Vesk::core && Vesk::core->app && Vesk::core->app->windowing)
      Vesk::core->app->windowing->enable_vsync(enable);
  };
  RendererHooks::profile_start = [](const std::string& name) {
    if (Vesk::debug) Vesk::debug->start(name);
  };
  RendererHooks::profile_end = [](const std::string& name) {
    if (Vesk::debug) Vesk::debug->end(name);
  };
}

void renderer_services(CoreServices& s) {
  s.renderer = [](Core& c, const rt::Value& font_image) {
    // The hooks are reinstalled each time this slot runs, before the renderer is created.
    install_renderer_hooks();
    // The renderer receives a weak reference to the core, not shared ownership of it.
    return calvane::Renderer::create(c.weak_from_this(),
                                     font_image.object_as<zerv::system::assets::AssetImage>());
  };
  s.renderer_init = [](calvane::Renderer& r) { r.init(); };
  s.renderer_warm_up = [](calvane::Renderer& r) { r.build_default_shaders(); };
  // What cameras switch (face culling, depth testing) goes through the renderer's state cache.
  s.renderer_state = [](calvane::Renderer& r, int capability, bool enable) {
    // With no state cache, a camera's capability switch is silently dropped.
    if (!r.state) return;
    if (enable)
      r.state->enable(capability);
    else
      r.state->disable(capability);
  };
  s.renderer_process = [](calvane::Renderer& r) { r.process(); };
  s.renderer_destroy = [](calvane::Renderer& r) { r.destroy(); };
  s.renderer_resized = [](calvane::Renderer& r, int w, int h) { r.internal_resized(w, h); };
}

}  // namespace vesk
