/*
 * Prints the start-up timings. `watch` hooks the window's swap callback, and `screenBuilt` records
 * the name of the first screen built. Each swap calls `presented` with the process time; it logs
 * the first frame, then the first frame after a screen was built. Three static flags carry that
 * progress between calls, and `reset` clears them.
 */
#include "game/assets/StartupReport.h"

#include <cstdio>

#include "game/assets/MemoryReport.h"
#include "game/assets/ProcessClock.h"
#include "game/utility/GameLog.h"
#include "platform/windowing/Window.h"

namespace {

std::string milliseconds(double ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", ms);
  return text;
}

}  // namespace

void StartupReport::watch(zerv::system::window::Window& window) {
  if (!MemoryReport::enabled()) return;
  window.onswapped = [](zerv::system::window::Window& swapped) {
    // Nothing is left to report once the first screen has shown: the watch goes.
    if (!presented(process_clock::msSinceStart())) swapped.onswapped = nullptr;
  };
}

void StartupReport::screenBuilt(const std::string& name) {
  MemoryReport::step("screen " + name);
  // Only the first built screen is named in the report; later screens still print their memory
  // figures but leave the name alone.
  if (!s_screen) s_screen = name;
}

bool StartupReport::presented(double ms) {
  if (!s_framed) {
    s_framed = true;
    GameLog::info("first frame " + milliseconds(ms));
  }
  if (s_screen && !s_screenShown) {
    s_screenShown = true;
    GameLog::info("first screen frame " + milliseconds(ms) + " " + *s_screen);
  }
  return !s_screenShown;
}

void StartupReport::reset() {
  s_framed = false;
  s_screen.reset();
  s_screenShown = false;
}
