#pragma once
// For start-up measurements, with the memory report (OSTREVEL_MEMORY=1): once the game's first
// frame has been handed to the display, "ostrevel: first frame <ms>", and once the first screen
// built (the splash) has been, "ostrevel: first screen frame <ms> <screen>", in milliseconds
// since the process started (ProcessClock). The first frame is the first the game's renderer
// draws, cleared in the game's colour, with the loading screen current; the first screen frame
// is the first that shows the game's pictures.
#include <optional>
#include <string>

namespace zerv::system::window {
class Window;
}

class StartupReport {
 public:
  StartupReport() = delete;

  // When the report is enabled, watches the window's swaps from now on.
  static void watch(zerv::system::window::Window& window);
  // A screen has been built: the next frame handed to the display is its first. Also prints the
  // memory figures (MemoryReport) as the screen is entered.
  static void screenBuilt(const std::string& name);
  // A frame has been handed to the display `ms` after the process started: prints what it is
  // the first of. True while something is left to report.
  static bool presented(double ms);
  // Back to program start (tests).
  static void reset();

 private:
  static inline bool s_framed = false;
  static inline std::optional<std::string> s_screen;
  static inline bool s_screenShown = false;
};
