/*
 * Defines storage for the seven hook slots and accessors that call a slot only when it holds a
 * target, so callers never test the slots themselves.
 */
#include "renderer/core/RendererHooks.h"

namespace calvane {

std::function<std::shared_ptr<Renderer>()> RendererHooks::renderer;
std::function<std::shared_ptr<RenderState>()> RendererHooks::state;
std::function<std::shared_ptr<zerv::system::assets::Assets>()> RendererHooks::assets;
std::function<bool()> RendererHooks::render_depth;
std::function<void(bool)> RendererHooks::enable_vsync;
std::function<void(const std::string&)> RendererHooks::profile_start;
std::function<void(const std::string&)> RendererHooks::profile_end;

// The slot is invoked again on every call and nothing is cached here, so a hook that later returns
// a different renderer is seen at once.
std::shared_ptr<Renderer> RendererHooks::get_renderer() { return renderer ? renderer() : nullptr; }

std::shared_ptr<RenderState> RendererHooks::current_state() { return state ? state() : nullptr; }

std::shared_ptr<zerv::system::assets::Assets> RendererHooks::current_assets() {
  return assets ? assets() : nullptr;
}

bool RendererHooks::depth() { return render_depth ? render_depth() : false; }

void RendererHooks::vsync(bool enable) {
  if (enable_vsync) enable_vsync(enable);
}

void RendererHooks::start(const std::string& name) {
  if (profile_start) profile_start(name);
}

void RendererHooks::end(const std::string& name) {
  if (profile_end) profile_end(name);
}

// Afterwards get_renderer, current_state and current_assets return nullptr, depth returns false,
// and vsync, start and end do nothing.
void RendererHooks::reset() {
  renderer = nullptr;
  state = nullptr;
  assets = nullptr;
  render_depth = nullptr;
  enable_vsync = nullptr;
  profile_start = nullptr;
  profile_end = nullptr;
}

}  // namespace calvane
