/*
 * Holds the two hook slots, empty until set; screen answers 0 x 0 while none is installed.
 */
#include "renderer/spatial/SpatialHooks.h"

namespace calvane {

std::function<ScreenSize()> SpatialHooks::screen_size;
std::function<void(int, bool)> SpatialHooks::render_state;

ScreenSize SpatialHooks::screen() {
  return screen_size ? screen_size() : ScreenSize{};
}

// Empties both slots, so later calls fall back as before installation.
void SpatialHooks::reset() {
  screen_size = nullptr;
  render_state = nullptr;
}

}  // namespace calvane
