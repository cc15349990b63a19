#pragma once
// What cameras and rays need from the layers above (the engine's screen and its renderer's
// state cache). The engine installs these slots when it starts; until then (and in a headless
// run) the screen is 0 x 0 and render-state switches are skipped.
#include <functional>

namespace calvane {

struct ScreenSize {
  int w = 0;
  int h = 0;
};

class SpatialHooks {
 public:
  // The engine screen's width and height as whole numbers.
  static std::function<ScreenSize()> screen_size;
  // Enables (true) or disables a GL capability through the renderer's state cache.
  static std::function<void(int capability, bool enable)> render_state;

  // The screen as the hook reports it, 0 x 0 when no hook is installed.
  static ScreenSize screen();
  static void reset();
};

}  // namespace calvane
