#include <cstdio>
#include <exception>

#include "game/Program.h"

// Until the game's own class is installed, the program runs the engine's base game, which
// does nothing.
int main() {
  try {
    Program::run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ostrevel %s: fatal: %s\n", OSTREVEL_VERSION, e.what());
    return 1;
  }
  return 0;
}
