// The desk left running with a pointer at work: the game started as the program starts it,
// brought to the desk of week 1 in play, then the same round of input over and over as SDL
// events through the platform's input path: the folder opened by the pointer, a paper dragged
// onto the mat, three of its lines struck (or struck back), the sheet dragged back into the
// folder, the pointer away so the folder closes; every fourth round also the letter tray and
// the handbook's corner are clicked. Resident memory (VmRSS) is read every SAMPLE frames.
//
//   desk_soak [FRAMES] [SAMPLE]        (defaults 10000 and 250)
//
// The loop is paced as the game ships it (a render every 1/60 s); a frame is a rendered frame.
// Prints "# desk in play ..." once play begins, "# rss FRAME KIB" lines, at the start of each
// round "# round R frame F entities E geometries G rss KIB", and a closing line
//   desk_soak frames F rounds R rss_kib_at_1000 A rss_kib_end B growth_kib G missed_targets M
// (M: pointer moves whose target was not on screen). What the game logs meanwhile comes on
// its own lines; bench/desk/run-soak.sh lists it.
#include <cstring>

#include "bench/desk/DeskDriver.h"
#include "engine/scene/Scene.h"
#include "engine/visuals/Sprite.h"
#include "game/desk/Article.h"
#include "game/desk/ArticleDeskFolder.h"
#include "platform/native/HeapPolicy.h"

namespace {

using namespace deskbench;

constexpr int kGrowthFrom = 1000;

std::shared_ptr<components::desk::ArticleDeskFolder> folder() {
  return components::sceneComponent<components::desk::ArticleDeskFolder>(
      "article_folder", components::desk::ArticleDeskFolder::NAME);
}

std::shared_ptr<components::desk::Article> article() {
  return components::sceneComponent<components::desk::Article>(
      "article", components::desk::Article::NAME);
}

// The first paper still in the folder.
std::optional<Point> firstPaper() {
  auto f = folder();
  if (!f || f->papers().empty()) return std::nullopt;
  return centre_of(std::static_pointer_cast<vesk::Entity>(f->papers().front()));
}

// The middle of the open sheet's body line `n`.
Input::Target line(int n) {
  return [n]() -> std::optional<Point> {
    auto a = article();
    if (!a) return std::nullopt;
    auto found = a->outlines().find("content_" + std::to_string(n));
    if (found == a->outlines().end() || !found->second) return std::nullopt;
    return centre_of(*found->second);
  };
}

// A point on the open sheet above its text, where a press takes the sheet rather than a line.
std::optional<Point> sheetEdge() {
  auto b = utility::BoundsReport::of(components::sceneEntity("article"));
  if (!b || b->w <= 0) return std::nullopt;
  return Point{b->x + b->w / 2, b->y + 6};
}

class DeskSoak : public DeskDriver {
 public:
  DeskSoak(int total, int sample) : _total(total), _sample(sample) {}

 protected:
  void inPlay() override {
    std::fprintf(stderr, "# desk in play after %.1f s, frame %d\n", sinceStart(), frames);
    _firstFrame = frames;
  }

  void frame() override {
    const int f = frames - _firstFrame;
    if (f % _sample == 0) {
      const long rss = rss_kib();
      std::printf("# rss %d %ld\n", f, rss);
      std::fflush(stdout);
      if (f == kGrowthFrom) _rssAtGrowthFrom = rss;
    }
    if (input.idle()) queueRound();
    if (f >= _total) finish();
  }

 private:
  // With DESK_SOAK_TRACE set, one line per step of a round: what the folder and sheet show.
  void trace(const char* step) {
    if (!std::getenv("DESK_SOAK_TRACE")) return;
    input.then([this, step] {
      auto f = folder();
      auto sheet = components::sceneEntity("article");
      std::fprintf(stderr, "# round %d %s: folder open %d in_tween %d papers %zu sheet active %d "
                   "pointer %.0f %.0f missed %d\n", _rounds, step, f && f->isOpen(),
                   f && f->inTween(), f ? f->papers().size() : 0, sheet && sheet->get_active(),
                   input.pointer().x, input.pointer().y, input.missed);
    });
  }

  void queueRound() {
    // Each round starts from the same desk (folder closed, sheet put away): what the scene and
    // the renderer hold then should not grow from round to round.
    const auto& stats = vesk::Vesk::renderer->stats;
    std::printf("# round %d frame %d entities %d geometries %d rss %ld\n", _rounds,
                frames - _firstFrame, vesk::Vesk::scene->entity_count, stats->geometry_count,
                rss_kib());
    ++_rounds;
    trace("start");
    input.move(at(480, 120));
    input.move(entity("folder_area"));
    input.wait(0.7);
    trace("over folder");
    input.move(firstPaper);
    input.wait(0.4);
    input.drag(entity("deskmat"));
    input.wait(0.6);
    trace("dropped on mat");
    for (int n = 0; n < 3; ++n) {
      input.move(line(n), 4);
      input.click();
      input.wait(0.15);
    }
    trace("struck");
    input.move(sheetEdge, 4);
    input.drag(entity("folder_area"), 12, 0.7);
    input.wait(0.4);
    trace("sheet dropped on folder");
    input.move(at(480, 120), 8);
    input.wait(0.6);
    trace("away");
    if (_rounds % 4 == 0) {
      input.move(entity("letter_tray"));
      input.click();
      input.wait(0.5);
      input.move(entity("handbook"));
      input.click();
      input.wait(0.5);
    }
  }

  void finish() {
    if (_done) return;
    _done = true;
    const long end = rss_kib();
    std::printf("desk_soak frames %d rounds %d rss_kib_at_%d %ld rss_kib_end %ld growth_kib %ld "
                "missed_targets %d\n",
                _total, _rounds, kGrowthFrom, _rssAtGrowthFrom, end, end - _rssAtGrowthFrom,
                input.missed);
    std::fflush(stdout);
    vesk::Vesk::shutdown();
  }

  int _total, _sample;
  int _firstFrame = 0, _rounds = 0;
  long _rssAtGrowthFrom = -1;
  bool _done = false;
};

}  // namespace

int main(int argc, char** argv) {
  zerv::native::restart_with_huge_page_heap(argv);
  const int total = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int sample = argc > 2 ? std::atoi(argv[2]) : 250;
  if (total < 1 || sample < 1) {
    std::fprintf(stderr, "usage: %s [FRAMES>=1] [SAMPLE>=1]\n", argv[0]);
    return 2;
  }
  return deskbench::run("desk_soak", [&] { return std::make_shared<DeskSoak>(total, sample); });
}
