#include <cstdio>
#include <exception>

#include "engine/RegisterTypes.h"
#include "engine/core/Vesk.h"
#include "engine/core/VeskApp.h"
#include "platform/RegisterTypes.h"
#include "renderer/RegisterTypes.h"
#include "runtime/RegisterTypes.h"

// The program starts the engine through its application entry. Until the game's own class is
// installed in VeskApp::make_game, the entry runs the engine's base game, which does nothing.
int main() {
  rt::register_types();
  zerv::register_types();
  calvane::register_types();
  vesk::register_types();
  int status = 0;
  try {
    vesk::VeskApp::main();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ostrevel %s: fatal: %s\n", OSTREVEL_VERSION, e.what());
    status = 1;
  }
  // Release the program's objects now, while the platform's own statics still exist.
  vesk::VeskApp::reset();
  vesk::Vesk::reset();
  return status;
}
