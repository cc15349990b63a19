// The steady frame of the real desk: the game started as the program starts it, in its real
// window, brought to the desk of week 1 in play, an article dragged from the folder onto the
// mat with the pointer (SDL events through the platform's input path), then FRAMES frames
// measured with the pointer resting over the open article.
//
//   desk_frame [FRAMES] [paced]
//
// By default every pass of the platform loop renders, as the anchors' programs do (no pacing,
// vsync off), so a frame is one pass: input, the game's update, the renderer, the swap.
// "paced" keeps the loop as the game ships it: renders every 1/60 s, with update passes run
// back to back in between.
//
// Prints the anchors' line "desk_frame N frames wall_ms_per_frame cpu_ms_per_frame" on stdout
// (N: the geometries the renderer drew in the last frame) and on stderr
// "# main_thread_cpu_ms_per_frame X" with '#' lines splitting the frame.
#include <cstring>

#include "bench/desk/DeskDriver.h"
#include "platform/native/HeapPolicy.h"

namespace {

using namespace deskbench;

constexpr int kWarmupFrames = 60;
constexpr double kSettleSeconds = 1.0;  // the sheet's slide and the folder's tweens end

class DeskFrame : public DeskDriver {
 public:
  DeskFrame(int measured, bool paced) : _measured(measured) { renderEveryPass = !paced; }

 protected:
  void inPlay() override {
    std::fprintf(stderr, "# desk in play after %.1f s\n", sinceStart());
    // Over the folder's corner (it rises and fans out), onto the first paper, and dragged
    // onto the mat, where the sheet opens.
    input.move(entity("folder_area"));
    input.wait(0.8);
    input.move(entity("paper_0"));
    input.wait(0.4);
    input.drag(entity("deskmat"));
    input.wait(0.3);
    // Rest the pointer on the sheet, clear of its lines.
    input.move(entity("article"));
    input.then([this] { _openedAt = sinceStart(); });
  }

  void onprerender() override {
    DeskDriver::onprerender();
    _renderStart = thread_clock_ms();
  }

  void frame() override {
    if (_openedAt < 0) return;
    if (_warmup < kWarmupFrames || sinceStart() - _openedAt < kSettleSeconds) {
      ++_warmup;
      return;
    }
    const double now = thread_clock_ms();
    if (_counted == 0) {
      start();
    } else {
      _renderMs += now - _renderStart;
    }
    if (_counted++ < _measured) return;
    finish();
  }

 private:
  void start() {
    _t0 = Clock::now();
    _cpu0 = cpu_ms(RUSAGE_SELF);
    _thread0 = cpu_ms(RUSAGE_THREAD);
    _passes0 = passes;
  }

  void finish() {
    const double wall = seconds_since(_t0) * 1e3;
    const double cpu = cpu_ms(RUSAGE_SELF) - _cpu0, thread = cpu_ms(RUSAGE_THREAD) - _thread0;
    const auto& stats = vesk::Vesk::renderer->stats;
    const int n = _measured;
    std::printf("desk_frame %d %d %.4f %.4f\n", stats->geometry_count, n, wall / n, cpu / n);
    std::fprintf(stderr, "# main_thread_cpu_ms_per_frame %.4f\n", thread / n);
    std::fprintf(stderr, "# renderer_process_cpu_ms_per_frame %.4f\n", _renderMs / n);
    std::fprintf(stderr, "# update_passes_per_frame %.2f\n", double(passes - _passes0) / n);
    std::fprintf(stderr,
                 "# renderer geometries %d visible %d dynamic_batched %d static_batched %d "
                 "draw_calls %d vertices %d\n",
                 stats->geometry_count, stats->visible_count, stats->dynamic_batched_count,
                 stats->static_batched_count, stats->draw_calls, stats->vert_count);
    std::fprintf(stderr, "# pointer moves that found no target %d\n", input.missed);
    std::fflush(stdout);
    vesk::Vesk::shutdown();
  }

  int _measured;
  int _warmup = 0, _counted = 0, _passes0 = 0;
  double _openedAt = -1, _renderStart = 0, _renderMs = 0, _cpu0 = 0, _thread0 = 0;
  Clock::time_point _t0;
};

}  // namespace

int main(int argc, char** argv) {
  zerv::native::restart_with_huge_page_heap(argv);
  int measured = 1000;
  bool paced = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "paced") == 0)
      paced = true;
    else
      measured = std::atoi(argv[i]);
  }
  if (measured < 1) {
    std::fprintf(stderr, "usage: %s [FRAMES>=1] [paced]\n", argv[0]);
    return 2;
  }
  return deskbench::run("desk_frame", [&] { return std::make_shared<DeskFrame>(measured, paced); });
}
