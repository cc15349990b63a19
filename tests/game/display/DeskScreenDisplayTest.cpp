// The desk screen as a player meets it, drawn by the real program: the engine started as the
// program starts it, with the real game, window, asset pack, screens and loading screen, on
// Xvfb with Mesa. The game starts on the desk of a new game, handed over as the intro hands
// over at its end. Time is the game's own: the engine's clock moves one fixed step every frame,
// so the captions, slides and waits end at known frames however slowly the software renderer
// draws.
//
// A script played from the game's update hook takes two pictures, each read back from the frame
// just drawn: the desk once the opening captions are over (the handbook lies open, as a new game
// starts), and, after the player has put the handbook away, opened the article folder, dragged
// an article onto the mat and clicked two of its lines, the article with those two struck. Every
// gesture goes in where the platform's input goes in (the core's mouse hooks), so the game's own
// pointer handling does the rest. With OSTREVEL_PICTURES naming a folder the pictures are saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/States.h"
#include "engine/core/Vesk.h"
#include "engine/resources/TexturePackerData.h"
#include "engine/resources/TexturePackerJSON.h"
#include "engine/visuals/Sprite.h"
#include "engine/visuals/Text.h"
#include "game/Main.h"
#include "game/Program.h"
#include "game/components/Lookup.h"
#include "game/desk/Article.h"
#include "game/model/ArticleData.h"
#include "game/model/ParcelManager.h"
#include "game/screens/DeskState.h"
#include "game/screens/HandOver.h"
#include "game/utility/BoundsReport.h"
#include "game/utility/Resolution.h"
#include "platform/Zerv.h"
#include "platform/windowing/Window.h"
#include "renderer/math/Vector.h"
#include "runtime/Clock.h"
#include "runtime/Json.h"
#include "tests/game/ModelTestSupport.h"
#include "tests/game/display/ScriptedGame.h"
#include "tests/support/Picture.h"
#include "tests/support/SourceFiles.h"

namespace {

using testsupport::Picture;
using utility::Bounds;
namespace tp = vesk::importers::texturepacker;

// The window the program opens, and the layout's scale in it (480 by 270 twice over).
constexpr int WINDOW_W = 960, WINDOW_H = 640, RATIO = 2;
// The clear colour around the layout.
constexpr std::array<int, 3> CLEAR = {25, 22, 15};

// What the script saw; the three pictures the tests read are named below.
struct Seen : testsupport::ScriptSeen {
  std::optional<Bounds> openHandbook;  // at the first picture
  bool handbookClosedAfterDrag = false;
  bool closedHandbookBack = false;
  std::optional<Bounds> sheet;  // the article sheet, at the second picture
  // The body lines at the second picture: where each stands and whether it is struck.
  struct Line {
    std::string key;
    Bounds band;
    bool struck = false;
  };
  std::vector<Line> lines;
  std::vector<std::string> clicked;  // the keys of the lines the script clicked
  std::optional<Bounds> letterSheet;  // the open letter's sheet, at the third picture
};

const char* const WEEK_START = "desk_week_start";
const char* const STRUCK = "desk_article_struck";
const char* const LETTER_OPEN = "desk_letter_open";

// The Bureau's letter of the first week, the first of the row: it comes in an envelope.
constexpr const char* LETTER = "letterl00a";

// The desk of a new game as the intro leaves it, played by a script of steps; each step is asked
// once a frame until it says it is done.
class DeskScript : public testsupport::ScriptedGame {
 public:
  explicit DeskScript(Seen& seen) : ScriptedGame(seen), _seen(seen) {}

 protected:
  rt::Value firstHandOver() const override {
    return screenstates::HandOver::make("DeskState", ParcelManager::DESK_BUNDLE, false,
                                        screenstates::EnterWith::make(rt::Value(), true));
  }
  // Loading takes what real time it takes; the patience counts from the desk's entry.
  bool countsFrom() const override { return desk() != nullptr; }

 private:
  std::shared_ptr<screenstates::DeskState> desk() const {
    return current<screenstates::DeskState>();
  }
  static std::shared_ptr<components::desk::Article> article() {
    return components::sceneComponent<components::desk::Article>("article",
                                                                  components::desk::Article::NAME);
  }

  // The window band of a body line of the open article: its text's place on the sheet, scaled
  // as the sheet is.
  static Bounds lineBand(const std::string& key) {
    auto a = article();
    if (!a || !a->fields().count(key)) throw std::runtime_error("the sheet has no line " + key);
    const auto sheet = boundsOf("article");
    const auto& text = a->fields().at(key);
    return Bounds{sheet.x + RATIO * text->get_pos()->x, sheet.y + RATIO * text->get_pos()->y,
                  RATIO * text->get_bounds()->w, RATIO * text->get_bounds()->h};
  }
  static std::vector<std::string> bodyLines() {
    std::vector<std::string> keys;
    if (auto a = article())
      for (int n = 0; a->fields().count("content_" + std::to_string(n)); ++n)
        keys.push_back("content_" + std::to_string(n));
    return keys;
  }

  void buildScript() override {
    add("the desk's captions are over", [this] {
      auto d = desk();
      return d && d->m_options.logoDone;
    });
    // The corner and the send button slide in, the handbook slides up and its tutorial waits.
    wait(3);
    capture(WEEK_START, [this] {
      if (visible("handbook_picked_up")) _seen.openHandbook = boundsOf("handbook_picked_up");
    });

    // The handbook is put away by dragging it off onto the desk.
    drag(
        "the handbook dragged away",
        [] {
          const auto b = boundsOf("handbook_picked_up");
          return std::array<double, 2>{b.x + b.w / 2, b.y + b.h * 0.6};
        },
        [] { return std::array<double, 2>{860, 420}; });
    wait(1);
    add("the handbook is put away", [this] {
      // Put away, the open book lies below the bottom edge.
      _seen.handbookClosedAfterDrag = boundsOf("handbook_picked_up").y >= WINDOW_H;
      _seen.closedHandbookBack = visible("handbook");
      return true;
    });

    // The folder opens under the pointer; its first paper goes onto the mat.
    add("the pointer over the article folder", [this] {
      pointTo(60, WINDOW_H - 30);
      return true;
    });
    wait(1);
    drag(
        "an article dragged onto the mat",
        [] {
          const auto b = boundsOf("paper_0");
          return std::array<double, 2>{b.x + b.w / 2, b.y + b.h / 2};
        },
        [] { return std::array<double, 2>{WINDOW_W / 2.0, WINDOW_H - 40.0}; });
    wait(1);
    add("the article is open", [] { return visible("article") && bodyLines().size() >= 2; });

    // Two body lines are clicked: the first, and the last when there are three or more, so a
    // line between them stays as it was.
    add("the lines to strike chosen", [this] {
      const auto keys = bodyLines();
      _seen.clicked = {keys.front(), keys.size() >= 3 ? keys.back() : keys[1]};
      return true;
    });
    for (int i = 0; i < 2; ++i)
      click("a line clicked", [this, i] {
        const auto band = lineBand(_seen.clicked[i]);
        return std::array<double, 2>{band.x + std::min(band.w / 2, 120.0), band.y + 12};
      });
    add("the pointer off the sheet", [this] {
      pointTo(WINDOW_W - 20, WINDOW_H / 2.0);
      return true;
    });
    wait(0.5);
    capture(STRUCK, [this] {
      _seen.sheet = boundsOf("article");
      auto a = article();
      for (const auto& key : bodyLines())
        _seen.lines.push_back({key, lineBand(key), a->data().at(key)->scratched});
    });

    // The article is put away by dragging it off; the Bureau's letter is taken from the
    // fanned-out row and read.
    drag(
        "the article dragged away",
        [] {
          const auto b = boundsOf("article");
          return std::array<double, 2>{b.x + b.w / 2, b.y + 16};
        },
        [] { return std::array<double, 2>{860, 300}; });
    wait(1);
    add("the pointer over the letters", [this] {
      pointTo(0.38 * WINDOW_W + 20, 30);
      return true;
    });
    wait(1);
    drag(
        "a letter dragged onto the mat",
        [] {
          const auto b = boundsOf(std::string(LETTER) + ":small");
          return std::array<double, 2>{b.x + b.w / 2, b.y + b.h / 2};
        },
        [] { return std::array<double, 2>{WINDOW_W / 2.0, WINDOW_H - 40.0}; });
    add("the pointer off the letter", [this] {
      pointTo(WINDOW_W - 20, WINDOW_H / 2.0);
      return true;
    });
    wait(1);
    capture(LETTER_OPEN, [this] {
      if (visible(LETTER)) _seen.letterSheet = boundsOf(LETTER);
    });
  }

  Seen& _seen;
};

// The desk atlas as the source tree holds it: its picture and its frames.
struct Atlas {
  Picture picture = Picture::readPng(testsupport::source_path("assets/textures/packs/desk.png"));
  tp::TexturePackerDataPtr frames = tp::TexturePackerJSON::parse(rt::json_parse(
      testsupport::read_file(testsupport::source_path("assets/textures/packs/desk.json"))));

  Bounds uv(const std::string& name) const {
    auto frame = frames->frame(name);
    if (!frame) throw std::runtime_error("the desk atlas has no frame " + name);
    return {frame->uv->x, frame->uv->y, frame->uv->w, frame->uv->h};
  }
};

// How a frame drawn at `left, top` at the layout's scale agrees with the window: of its opaque
// pixels within `part` (frame pixels; the whole frame when empty) on a grid of `every` frame
// pixels, how many the window shows unchanged, and how many were compared.
struct Agreement {
  int same = 0, compared = 0;
  double share() const { return compared ? static_cast<double>(same) / compared : 0; }
};
Agreement agreement(const Picture& window, const Atlas& atlas, const std::string& frame,
                    double left, double top, Bounds part = {}, int every = 3) {
  const auto uv = atlas.uv(frame);
  if (part.w <= 0) part = {0, 0, uv.w, uv.h};
  Agreement a;
  for (int y = static_cast<int>(part.y); y < part.y + part.h; y += every)
    for (int x = static_cast<int>(part.x); x < part.x + part.w; x += every) {
      const auto want = atlas.picture.at(static_cast<int>(uv.x) + x, static_cast<int>(uv.y) + y);
      if (want[3] != 255) continue;
      // The middle of the frame pixel's square on screen.
      const int sx = static_cast<int>(left) + RATIO * x + RATIO / 2;
      const int sy = static_cast<int>(top) + RATIO * y + RATIO / 2;
      if (!window.inside(sx, sy)) continue;
      ++a.compared;
      const auto got = window.at(sx, sy);
      if (std::abs(got[0] - want[0]) <= 2 && std::abs(got[1] - want[1]) <= 2 &&
          std::abs(got[2] - want[2]) <= 2)
        ++a.same;
    }
  return a;
}

// A frame the window should show drawn at `left, top` at the layout's scale; `part` (frame
// pixels, the whole frame when empty) leaves out what lies under something else.
struct Placed {
  const char* what;
  const char* frame;
  double left, top;
  Bounds part;
};
template <size_t N>
void expectShown(const Picture& window, const Atlas& atlas, const Placed (&placed)[N],
                 int every) {
  for (const auto& o : placed) {
    const auto a = agreement(window, atlas, o.frame, o.left, o.top, o.part, every);
    EXPECT_GT(a.compared, 40) << o.what;
    EXPECT_GE(a.share(), 0.98) << o.what << ": " << a.same << " of " << a.compared;
  }
}

bool isClear(const Picture::Pixel& p) {
  return std::abs(p[0] - CLEAR[0]) <= 2 && std::abs(p[1] - CLEAR[1]) <= 2 &&
         std::abs(p[2] - CLEAR[2]) <= 2;
}
bool isRed(const Picture::Pixel& p) { return p[0] > p[1] + 60 && p[0] > p[2] + 60; }

int redPixels(const Picture& window, const Bounds& b) {
  int n = 0;
  for (int y = static_cast<int>(b.y); y < b.y + b.h; ++y)
    for (int x = static_cast<int>(b.x); x < b.x + b.w; ++x)
      if (window.inside(x, y) && isRed(window.at(x, y))) ++n;
  return n;
}

class DeskScreenOnRealProgram : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Program::run([] { return std::make_shared<DeskScript>(seen); });
    rt::Clock::clear_override();
    // The run's atlases, model and layout outlive the engine as statics; the suites after
    // this one start from none.
    ParcelManager::reset();
    resetModel();
    utility::Resolution::Drop();
    for (const auto& [name, picture] : seen.pictures) picture.save(name);
  }
  static inline Seen seen;
  const Atlas atlas;

  void SetUp() override {
    EXPECT_EQ(seen.failure, "") << "steps done: " << seen.done.size();
    ASSERT_FALSE(atlas.picture.empty());
  }
};

TEST_F(DeskScreenOnRealProgram, AfterTheCaptionsTheDeskShowsEveryObjectInItsPlace) {
  const Picture& p = seen.pictures[WEEK_START];
  ASSERT_EQ(p.width, WINDOW_W);
  ASSERT_EQ(p.height, WINDOW_H);
  // Where each object rests, from its anchor on the window, its origin and the layout's
  // scale; `part` leaves out what lies under something else.
  const Placed objects[] = {
      // The lamp over the top-left corner; the ash tray beneath it.
      {"lamp", "lamp", 0, 0, {}},
      // The empty letter tray hangs from the top edge at a quarter of the width, partly
      // under the lamp.
      {"letter tray", "letter_tray_empty", 240 - RATIO * 36, 0, {16, 0, 56, 46}},
      // The desk mat stands on the bottom edge in the middle, under the open handbook.
      {"desk mat", "desk_mat", 480 - RATIO * 135, WINDOW_H - RATIO * 140, {20, 122, 200, 18}},
      // The opinion corner has slid in below the top edge, at the right (its caption and its
      // lower part, under the tutorial, left out).
      {"opinion corner", "opinion_corner", WINDOW_W + RATIO * 30 - RATIO * 140, 12,
       {0, 15, 140, 21}},
      // The send-to-print button has slid in at the right edge.
      {"send to print", "send_to_print",
       WINDOW_W + RATIO * 30 - RATIO * atlas.uv("send_to_print").w, RATIO * 51, {}},
      // The desk itself, seen between the objects: its left and right margins.
      {"desk, left", "desk", 0, 50, {0, 80, 90, 60}},
      {"desk, right", "desk", 0, 50, {400, 140, 80, 60}},
      // A new game opens the handbook in the middle of the screen at its first page (its
      // top-right corner is left to the tutorial that may show there).
      {"open handbook", "handbook/page_1", 480 - RATIO * 150, 320 - RATIO * 100,
       {0, 20, 220, 180}},
      // Two seconds after it opened, the first week's tutorial points at the page's corner
      // (its swinging pointer left out).
      {"tutorial", "tutorials/tutorial_turn_page", 180 + RATIO * (337 - 110), 120 - RATIO * 17,
       {0, 0, 70, 30}},
  };
  expectShown(p, atlas, objects, 3);
  ASSERT_TRUE(seen.openHandbook);
  EXPECT_NEAR(seen.openHandbook->x, 480 - RATIO * 150, 1);
  EXPECT_NEAR(seen.openHandbook->y, 320 - RATIO * 100, 1);

  // The letters of the week lie stacked at the top edge from 38 % of the width; the last,
  // the poster, lies on top.
  {
    const auto a = agreement(p, atlas, "letters/propaganda", 364, 0);
    EXPECT_GT(a.compared, 40);
    EXPECT_GE(a.share(), 0.98) << "the letters: " << a.same << " of " << a.compared;
  }

  // Nothing of the 960 by 540 layout is left blank: no 16-pixel block of it shows mostly the
  // window's clear colour (dark ink on the pages may match it pixel by pixel), and the dark
  // overlay of the captions is gone.
  int blank = 0, dark = 0;
  for (int by = 50; by < 590; by += 16)
    for (int bx = 0; bx < WINDOW_W; bx += 16) {
      int clear = 0;
      for (int y = by; y < std::min(by + 16, 590); ++y)
        for (int x = bx; x < bx + 16; ++x) clear += isClear(p.at(x, y));
      if (clear > 16 * 16 / 2) ++blank;
    }
  for (int y = 50; y < 590; ++y)
    for (int x = 0; x < WINDOW_W; ++x) {
      const auto got = p.at(x, y);
      dark += got[0] < 20 && got[1] < 25 && got[2] < 28;
    }
  EXPECT_EQ(blank, 0);
  EXPECT_LT(dark, WINDOW_W * 540 / 50) << "the dark overlay still covers the desk";
}

TEST_F(DeskScreenOnRealProgram, TheHandbookDraggedAwayGoesBackToItsPlace) {
  EXPECT_TRUE(seen.handbookClosedAfterDrag);
  EXPECT_TRUE(seen.closedHandbookBack);
  const auto a = agreement(seen.pictures[STRUCK], atlas, "handbook/handbook", 633 - RATIO * 29, 0);
  EXPECT_GE(a.share(), 0.98) << a.same << " of " << a.compared;
}

TEST_F(DeskScreenOnRealProgram, TwoClickedLinesOfTheOpenArticleAreStruckInRed) {
  const Picture& p = seen.pictures[STRUCK];
  ASSERT_EQ(p.width, WINDOW_W);
  ASSERT_TRUE(seen.sheet);
  // The sheet has slid up with its middle on the bottom edge.
  EXPECT_NEAR(seen.sheet->x, 480 - RATIO * 160, 1);
  EXPECT_NEAR(seen.sheet->y, WINDOW_H - RATIO * 260, 1);
  // Its paper shows down the left margin, beside the lines.
  const auto margin =
      agreement(p, atlas, "article_picked_up", seen.sheet->x, seen.sheet->y, {2, 60, 10, 190}, 2);
  EXPECT_GE(margin.share(), 0.98) << margin.same << " of " << margin.compared;

  ASSERT_EQ(seen.clicked.size(), 2u);
  ASSERT_GE(seen.lines.size(), 2u);
  int struck = 0;
  for (const auto& line : seen.lines) {
    const bool clicked =
        std::find(seen.clicked.begin(), seen.clicked.end(), line.key) != seen.clicked.end();
    EXPECT_EQ(line.struck, clicked) << line.key;
    // Red ink across the line's band where it was clicked, none where it was not.
    const int red = redPixels(p, line.band);
    if (clicked) {
      ++struck;
      EXPECT_GT(red, static_cast<int>(line.band.w)) << line.key;
    } else {
      EXPECT_EQ(red, 0) << line.key;
    }
  }
  EXPECT_EQ(struck, 2);
  // Nowhere else on the sheet is there red: above the first line (the headline) is clean.
  const auto first = seen.lines.front().band;
  EXPECT_EQ(redPixels(p, Bounds{seen.sheet->x, seen.sheet->y, seen.sheet->w,
                                first.y - seen.sheet->y}),
            0);
}


TEST_F(DeskScreenOnRealProgram, AnOpenLetterLiesInItsEnvelope) {
  const Picture& p = seen.pictures[LETTER_OPEN];
  ASSERT_EQ(p.width, WINDOW_W);
  ASSERT_TRUE(seen.letterSheet) << "the letter did not open";
  // The sheet rests with its bottom edge on the window's, in the middle.
  const double sheetLeft = 480 - RATIO * 100, sheetTop = WINDOW_H - RATIO * 236;
  EXPECT_NEAR(seen.letterSheet->x, sheetLeft, 1);
  EXPECT_NEAR(seen.letterSheet->y, sheetTop, 1);
  // The envelope is 214 wide against the sheet's 200, bottom to bottom: its back (112 high)
  // shows for 7 pixels past each side of the sheet above its front (72 high), which covers
  // the sheet's lower part (its right end lies under the staff's folders).
  const double envelopeLeft = 480 - RATIO * 107;
  const double backTop = WINDOW_H - RATIO * 112, frontTop = WINDOW_H - RATIO * 72;
  const Placed parts[] = {
      {"the sheet's right margin", "letters/loyalist_letter_open", sheetLeft, sheetTop,
       {186, 2, 12, 160}},
      {"the back, left of the sheet", "letters/back", envelopeLeft, backTop, {0, 0, 7, 40}},
      {"the back, right of the sheet", "letters/back", envelopeLeft, backTop, {207, 0, 7, 40}},
      {"the front", "letters/front_loyalist", envelopeLeft, frontTop, {0, 0, 195, 72}},
  };
  expectShown(p, atlas, parts, 1);
}

}  // namespace
