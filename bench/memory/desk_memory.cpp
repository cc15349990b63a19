// The game's resident memory at the menu and on the desk, as a new player meets them: the game
// started as the program starts it, the splash skipped, a few seconds at the menu, "new game"
// with the start screen set to the desk as the desk programs do (the intro, skipped, loads the
// desk's own list), the handbook dragged off the mat, an article opened on it, then a few
// seconds of the desk in play.
//
//   desk_memory
//
// Run with OSTREVEL_MEMORY=1 (bench/memory/run.sh does): the game's own report prints
// "ostrevel: memory: <step> peak <KiB> resident <KiB> at <ms>" for its loading steps and
// screens, and this program adds the steps "menu settled" and "desk settled", then "desk
// settled, heap trimmed" once it has had the C heap give its free pages back (malloc_trim), to
// show how much of the desk's figure is freed memory kept. On stderr, for each of them
// ("menu", "desk", "trimmed"): "# <where> smaps rss <KiB> anon <KiB> file <KiB>" (the resident
// set split into anonymous and file-backed pages) and "# <where> malloc arena <KiB> mmapped
// <KiB> in_use <KiB> free <KiB>" (the C heap as glibc sees it: what it holds from the system,
// what of that the program uses, what lies freed inside it).
//
// With DESK_MEMORY_EXIT=1 it ends at once after those reports, without shutting the game down,
// so that under a heap profiler what is still allocated at the end is what the desk holds:
//
//   DESK_MEMORY_EXIT=1 heaptrack ./desk_memory; heaptrack_print -l 1 -p 0 -a 0 -T 0 FILE
#include <malloc.h>

#include <cstdlib>

#include "bench/desk/DeskDriver.h"
#include "game/assets/MemoryReport.h"
#include "platform/native/HeapPolicy.h"

namespace {

using namespace deskbench;

constexpr double kMenuSeconds = 4.0;
constexpr double kDeskSeconds = 3.0;

long smaps_kib(const std::string& key) {
  std::ifstream rollup("/proc/self/smaps_rollup");
  std::string line;
  while (std::getline(rollup, line))
    if (line.rfind(key + ":", 0) == 0) return std::atol(line.c_str() + key.size() + 1);
  return -1;
}

void breakdown(const char* where) {
  const long rss = smaps_kib("Rss"), anon = smaps_kib("Anonymous");
  std::fprintf(stderr, "# %s smaps rss %ld anon %ld file %ld\n", where, rss, anon, rss - anon);
  const struct mallinfo2 m = mallinfo2();
  std::fprintf(stderr, "# %s malloc arena %zu mmapped %zu in_use %zu free %zu\n", where,
               m.arena / 1024, m.hblkhd / 1024, (m.uordblks + m.hblkhd) / 1024, m.fordblks / 1024);
}

class DeskMemory : public DeskDriver {
 public:
  DeskMemory() { menuDwell = kMenuSeconds; }

 protected:
  void atMenu() override {
    MemoryReport::step("menu settled");
    breakdown("menu");
  }

  void inPlay() override {
    input.move(entity("folder_area"));
    input.wait(0.8);
    input.move(entity("paper_0"));
    input.wait(0.4);
    input.drag(entity("deskmat"));
    input.wait(kDeskSeconds);
    input.then([] {
      MemoryReport::step("desk settled");
      breakdown("desk");
      // What of the resident set is only freed memory the C heap keeps: given back, the figure
      // drops by that much.
      malloc_trim(0);
      MemoryReport::step("desk settled, heap trimmed");
      breakdown("trimmed");
      std::fflush(stderr);
      if (const char* exit = std::getenv("DESK_MEMORY_EXIT"); exit && std::string(exit) == "1") {
        std::fflush(stdout);
        std::_Exit(0);
      }
      vesk::Vesk::shutdown();
    });
  }
};

}  // namespace

int main(int, char** argv) {
  zerv::native::restart_with_huge_page_heap(argv);
  return deskbench::run("desk_memory", [] { return std::make_shared<DeskMemory>(); });
}
