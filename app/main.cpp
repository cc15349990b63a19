#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "game/Main.h"
#include "game/Program.h"
#include "platform/native/HeapPolicy.h"
#include "runtime/LoadError.h"

int main(int, char** argv) {
  zerv::native::restart_with_huge_page_heap(argv);
  try {
    Program::run([] { return std::make_shared<Main>(); });
  } catch (const std::exception& e) {
    // The first line says what ended the program; the lines under it are indented to show
    // they only say more about it.
    const char* lead = "fatal: ";
    for (const std::string& line : rt::fatal_lines(e)) {
      std::fprintf(stderr, "ostrevel %s: %s%s\n", OSTREVEL_VERSION, lead, line.c_str());
      lead = "  ";
    }
    return 1;
  }
  return 0;
}
