#include <cstdio>
#include <exception>
#include <memory>

#include "game/Main.h"
#include "game/Program.h"

int main() {
  try {
    Program::run([] { return std::make_shared<Main>(); });
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ostrevel %s: fatal: %s\n", OSTREVEL_VERSION, e.what());
    return 1;
  }
  return 0;
}
