#pragma once
// What the renderer's classes need from the layers above, as slots the engine fills when it
// starts (tests fill them with fakes). Unset slots mean: no state cache (GL calls go straight
// to the call layer, uncached) and no asset service (reloads fail with a clear reason).
#include <functional>
#include <memory>

namespace zerv::system::assets {
class Assets;
}

namespace calvane {

class RenderState;

struct RendererHooks {
  // The running renderer's state cache (`Vesk::renderer->state`).
  static inline std::function<std::shared_ptr<RenderState>()> state;
  // The platform asset service (`Vesk::core->app->assets`): shader sources, texture images
  // and font descriptions load through it.
  static inline std::function<std::shared_ptr<zerv::system::assets::Assets>()> assets;

  static std::shared_ptr<RenderState> current_state() { return state ? state() : nullptr; }
  static std::shared_ptr<zerv::system::assets::Assets> current_assets() {
    return assets ? assets() : nullptr;
  }
  static void reset() {
    state = nullptr;
    assets = nullptr;
  }
};

}  // namespace calvane
