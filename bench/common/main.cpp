// The main of the Google Benchmark programs: the library's own, after the restart onto the
// huge-page heap that every program of ours makes first (platform/native/HeapPolicy.h), so
// that what they time runs on the heap the game and the sprite programs run on.
#include <benchmark/benchmark.h>

#include "platform/native/HeapPolicy.h"

int main(int argc, char** argv) {
  zerv::native::restart_with_huge_page_heap(argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
