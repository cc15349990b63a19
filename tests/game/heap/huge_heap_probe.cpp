// A program as ours start: it restarts itself onto the huge-page heap first thing, then grows
// the heap and reports what it runs with (and its name, as ps shows it), one "key value" line
// each. "start" is written before
// the restart, unbuffered, so each start of the program shows as one line. The argument
// "lose-tunables" drops the tunables before the restart is asked for, as a start that loses
// them on the way would (a secure start does).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/native/HeapPolicy.h"

namespace {

// The VmFlags of the heap's first mapping (it is where the heap starts), as /proc/self/smaps
// shows them; "hg" among them is the heap marked for huge pages.
std::string heap_flags() {
  std::ifstream smaps("/proc/self/smaps");
  bool in_heap = false;
  for (std::string line; std::getline(smaps, line);) {
    if (line.find(" [heap]") != std::string::npos) in_heap = true;
    if (in_heap && line.rfind("VmFlags:", 0) == 0) return line.substr(8);
  }
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  dprintf(STDOUT_FILENO, "start\n");
  if (argc > 1 && std::strcmp(argv[1], "lose-tunables") == 0) unsetenv("GLIBC_TUNABLES");
  zerv::native::restart_with_huge_page_heap(argv);

  // 4 MiB of small blocks, from the heap proper. glibc fills a new block with the inverse of
  // its perturbation byte when one is set.
  std::vector<unsigned char*> blocks;
  for (int i = 0; i < 4096; ++i) blocks.push_back(static_cast<unsigned char*>(std::malloc(1000)));
  std::printf("fresh_byte %d\n", blocks.back()[500]);
  for (unsigned char* b : blocks) b[0] = 1;

  const std::string flags = heap_flags();
  std::printf("huge_heap %d\n", (" " + flags + " ").find(" hg ") != std::string::npos ? 1 : 0);
  const char* tunables = std::getenv("GLIBC_TUNABLES");
  std::printf("tunables %s\n", tunables ? tunables : "(unset)");
  for (int i = 0; i < argc; ++i) std::printf("arg [%s]\n", argv[i]);
  std::ifstream comm("/proc/self/comm");
  std::string name;
  std::getline(comm, name);
  std::printf("name %s\n", name.c_str());
  const char* mark = std::getenv("OSTREVEL_HUGE_HEAP_RESTART");
  std::printf("mark %s\n", mark ? mark : "(unset)");
  for (unsigned char* b : blocks) std::free(b);
  return 0;
}
