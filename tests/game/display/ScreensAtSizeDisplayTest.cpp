// Every screen a player meets, drawn by the real program at each window size the menu offers:
// the desk with its objects in their places, an open article, an open letter, the staff book
// open at a journalist's notes and gauges, the layout view (with the article tray open on the
// article handed to a journalist) and the distribution view, a district's info sheet with its
// pointer, the menu and an ending. One run of the program per
// size plays a script through all of them and surveys, at each picture, every visible text and
// sprite with the window rectangle it covers; the tests read what "fits" means for each screen
// from that survey: texts wholly in the window, nothing drawn over a text that is not meant to
// be, and the named things of a screen clear of each other.
//
// With OSTREVEL_PICTURES naming a folder each picture is saved there as "<view>_<w>x<h>.png".
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/States.h"
#include "engine/core/Vesk.h"
#include "engine/scene/Scene.h"
#include "engine/visuals/Sprite.h"
#include "engine/visuals/Text.h"
#include "game/Program.h"
#include "game/distribution/DistributionOverlay.h"
#include "game/distribution/DistrictDistribution.h"
#include "game/distribution/DistrictInfo.h"
#include "game/model/Journalist.h"
#include "game/model/JournalistManager.h"
#include "game/model/ParcelManager.h"
#include "game/model/Profile.h"
#include "game/screens/DeskState.h"
#include "game/screens/EndState.h"
#include "game/screens/HandOver.h"
#include "game/screens/LoadingState.h"
#include "game/screens/MenuState.h"
#include "game/utility/Resolution.h"
#include "renderer/geometry/Geometry.h"
#include "renderer/math/Color.h"
#include "renderer/math/Vector.h"
#include "runtime/Clock.h"
#include "tests/game/ModelTestSupport.h"
#include "tests/game/display/ScriptedGame.h"
#include "tests/game/display/WindowSizes.h"

namespace {

using testsupport::Picture;
using utility::Bounds;

// A visible thing of a picture: a text (with its string) or a sprite, the window rectangle it
// covers and its depth.
struct Thing {
  std::string name;
  std::string text;  // empty for a sprite
  Bounds at;
  double depth = 0;
};

struct Seen : testsupport::ScriptSeen {
  std::map<std::string, std::vector<Thing>> survey;  // by picture
};

bool shown(const vesk::Visual& v) {
  return v.visible && !v.destroyed && (!v.color || v.color->a > 0.01) &&
         (!v.geometry || v.geometry->visible);
}

// Every visible text of the scene with its ink's rectangle, and every visible sprite.
std::vector<Thing> survey() {
  std::vector<Thing> things;
  auto scene = vesk::Vesk::scene;
  if (!scene) return things;
  for (const auto& entity : std::vector<vesk::EntityPtr>(scene->_members)) {
    auto visual = std::dynamic_pointer_cast<vesk::Visual>(entity);
    if (!visual || !shown(*visual)) continue;
    const std::string name = utility::BoundsReport::givenName(*visual);
    if (auto text = std::dynamic_pointer_cast<vesk::Text>(visual)) {
      const std::string s = text->get_text();
      if (s.find_first_not_of(" \n") == std::string::npos || !text->geometry) continue;
      if (auto b = utility::BoundsReport::ofGeometry(*text->geometry); b && b->w > 0)
        things.push_back({name, s, *b, visual->depth});
    } else if (std::dynamic_pointer_cast<vesk::Sprite>(visual)) {
      if (auto b = utility::BoundsReport::of(visual); b && b->w > 0 && b->h > 0)
        things.push_back({name, "", *b, visual->depth});
    }
  }
  return things;
}

// The share of `a`'s area that `b` covers.
double covered(const Bounds& a, const Bounds& b) {
  const double w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  const double h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return w > 0 && h > 0 && a.w * a.h > 0 ? w * h / (a.w * a.h) : 0;
}

std::string describe(const Thing& t) {
  std::ostringstream out;
  out << (t.text.empty() ? t.name : "\"" + t.text.substr(0, 40) + "\"") << " at " << t.at.x
      << "," << t.at.y << " " << t.at.w << "x" << t.at.h << " depth " << t.depth;
  return out.str();
}

// The first week's letter from the Bureau, the first of the row.
constexpr const char* LETTER = "letterl00a";

// A new game's desk, then the screens after it, at one window size.
class ScreensScript : public testsupport::ScriptedGame {
 public:
  ScreensScript(Seen& seen, int w, int h) : ScriptedGame(seen, w, h), _seen(seen), _w(w), _h(h) {}

 protected:
  rt::Value firstHandOver() const override {
    return screenstates::HandOver::make("DeskState", ParcelManager::DESK_BUNDLE, false,
                                        screenstates::EnterWith::make(rt::Value(), true));
  }
  bool countsFrom() const override {
    return m_screenStates && m_screenStates->current_state &&
           !std::dynamic_pointer_cast<screenstates::LoadingState>(m_screenStates->current_state);
  }

 private:
  double r() const { return utility::Resolution::get_ratio()->x; }
  std::shared_ptr<screenstates::DeskState> desk() const {
    return current<screenstates::DeskState>();
  }
  // The picture and what it shows.
  void look(const std::string& view) {
    capture(view, [this, view] { _seen.survey[view] = survey(); });
  }
  void handOver(const std::string& what, rt::Value record) {
    act("hand over to " + what, [this, record] { m_screenStates->set("LoadingState", record); });
  }
  void dragAway(const std::string& what, const std::string& name) {
    drag(
        what, [name] {
          const auto b = boundsOf(name);
          return std::array<double, 2>{b.x + b.w / 2, b.y + 16};
        },
        [this] { return std::array<double, 2>{_w - 50 * r(), 150 * r()}; });
    wait(1);
  }

  void buildScript() override {
    add("the desk's captions are over", [this] {
      auto d = desk();
      return d && d->m_options.logoDone;
    });
    wait(3);
    drag(
        "the handbook dragged away",
        [] {
          const auto b = boundsOf("handbook_picked_up");
          return std::array<double, 2>{b.x + b.w / 2, b.y + b.h * 0.6};
        },
        [this] { return std::array<double, 2>{_w / 2.0, _h / 3.0}; });
    wait(1);
    look("desk");

    pointAt("the pointer over the article folder",
            [this] { return std::array<double, 2>{30 * r(), _h - 15 * r()}; });
    wait(1);
    drag("an article dragged onto the mat", middleOf("paper_0"),
         [this] { return std::array<double, 2>{_w / 2.0, _h - 20 * r()}; });
    pointAt("the pointer off the sheet", [this] { return std::array<double, 2>{_w - 20.0, _h / 2.0}; });
    wait(1);
    add("the article is open", [] { return visible("article"); });
    look("desk_article");
    dragAway("the article dragged away", "article");

    // Another of the week's articles handed to the first journalist: taken from the folder,
    // held over the staff's folders until they open, then let go just above the first one's
    // front (the folder above covers the rest of it).
    pointAt("the pointer over the article folder",
            [this] { return std::array<double, 2>{30 * r(), _h - 15 * r()}; });
    wait(1);
    pointAt("the pointer on a paper in the folder", [] {
      const auto b = boundsOf("paper_1");
      return std::array<double, 2>{b.x + b.w / 2, b.y + b.h / 4};
    });
    act("the paper pressed", [this] { press(); });
    pointAt("the paper held over the staff's folders",
            [this] { return std::array<double, 2>{_w - 40 * r(), _h - 20 * r()}; });
    wait(1);
    pointAt("the paper held over the first folder", [] {
      const auto b = boundsOf("employee_folder_front_0");
      return std::array<double, 2>{b.x + b.w / 2, b.y - 20 * b.h / 110};
    });
    wait(0.5);
    act("the paper let go", [this] { release(); });
    wait(1);
    add("a refusal overruled", [this] {
      if (visible("force_btn")) {
        const auto at = middleOf("force_btn")();
        pointTo(at[0], at[1]);
        press();
        release();
      }
      return true;
    });
    wait(1);
    add("a journalist holds an article", [] {
      for (int j = 0; j < 4; ++j)
        if (auto journalist = JournalistManager::Get(j);
            journalist && journalist->get_articleIndex() != -1)
          return true;
      return false;
    });
    pointAt("the pointer off the folders", [this] { return std::array<double, 2>{_w / 2.0, _h / 3.0}; });
    wait(1);

    pointAt("the pointer over the letters",
            [this] { return std::array<double, 2>{0.38 * _w + 10 * r(), 15 * r()}; });
    wait(1);
    drag("a letter dragged onto the mat", middleOf(std::string(LETTER) + ":small"),
         [this] { return std::array<double, 2>{_w / 2.0, _h - 20 * r()}; });
    pointAt("the pointer off the letter", [this] { return std::array<double, 2>{_w - 20.0, _h / 2.0}; });
    wait(1);
    add("the letter is open", [] { return visible(LETTER); });
    look("desk_letter");
    dragAway("the letter dragged away", LETTER);

    pointAt("the pointer over the staff's folders",
            [this] { return std::array<double, 2>{_w - 40 * r(), _h - 20 * r()}; });
    wait(1);
    pointAt("the pointer over the first folder's tab", [this] {
      const auto b = boundsOf("employee_folder_front_0");
      return std::array<double, 2>{b.x + b.w / 2, b.y + 8 * r()};
    });
    wait(1);
    add("the staff book is open", [] { return boundsOf("employees_folders/employee_book").x >= 0; });
    look("staff_book");
    pointAt("the pointer off the folders", [this] { return std::array<double, 2>{_w / 2.0, _h / 3.0}; });
    wait(1);

    act("the week sent to print", [this] { desk()->sendToPrint(); });
    wait(2);
    look("layout_view");
    pointAt("the pointer over the tray's strip", [this] { return std::array<double, 2>{4 * r(), _h * 0.8}; });
    wait(1);
    look("layout_tray_open");
    act("the distribution view", [this] { desk()->m_distributionOverlay->showDistribution(); });
    wait(2);
    look("distribution_view");
    pointAt("the pointer over the north's icon", middleOf("district_distribution0"));
    wait(1);
    add("the north's info sheet shows", [] { return visible("infosheet"); });
    look("district_info");

    handOver("the menu", screenstates::HandOver::make("MenuState", ParcelManager::MENU_BUNDLE));
    add("the menu is up", [this] { return current<screenstates::MenuState>() != nullptr; });
    wait(3);
    look("menu");

    act("the Bureau's ending earned", [] {
      Profile::Instance()->profileData.loyalistScore = screenstates::EndState::LOYALIST_THRESHOLD;
      Profile::Instance()->profileData.rebelScore = 0;
    });
    handOver("the ending",
             screenstates::HandOver::make("EndState", ParcelManager::END_BUNDLE, false,
                                          screenstates::EnterWith::make(rt::Value(), false)));
    add("the ending is up", [this] { return current<screenstates::EndState>() != nullptr; });
    wait(3);
    look("ending");
  }

  Seen& _seen;
  int _w, _h;
};

template <class Size>
class ScreensAtSize : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    seen = Seen{};
    Program::run([] { return std::make_shared<ScreensScript>(seen, Size::w, Size::h); });
    rt::Clock::clear_override();
    // The run's atlases, model and layout outlive the engine as statics; the suites after
    // this one start from none.
    ParcelManager::reset();
    resetModel();
    utility::Resolution::Drop();
    for (const auto& [name, picture] : seen.pictures) picture.save(Size::picture(name));
  }
  static inline Seen seen;

  void SetUp() override {
    ASSERT_EQ(seen.failure, "") << "steps done: " << seen.done.size();
  }
  static const std::vector<Thing>& things(const std::string& view) {
    EXPECT_TRUE(seen.survey.count(view)) << view;
    return seen.survey[view];
  }
  static std::vector<Thing> texts(const std::string& view) {
    std::vector<Thing> out;
    for (const auto& t : things(view))
      if (!t.text.empty()) out.push_back(t);
    return out;
  }
  static std::optional<Thing> named(const std::string& view, const std::string& name) {
    for (const auto& t : things(view))
      if (t.name == name) return t;
    return std::nullopt;
  }
  static bool inWindow(const Bounds& b) {
    return b.x >= -0.5 && b.y >= -0.5 && b.x + b.w <= Size::w + 0.5 && b.y + b.h <= Size::h + 0.5;
  }
  // Texts wholly past an edge are put away there (a book slid out, folders below the desk);
  // the others are the view's.
  static std::vector<Thing> textsShown(const std::string& view) {
    std::vector<Thing> out;
    for (const auto& t : texts(view))
      if (covered(t.at, Bounds{0, 0, double(Size::w), double(Size::h)}) > 0) out.push_back(t);
    return out;
  }
  // Every text of the view that reaches into the window lies wholly inside it.
  static void expectTextsInWindow(const std::string& view) {
    for (const auto& t : textsShown(view))
      EXPECT_TRUE(inWindow(t.at)) << view << ": " << describe(t) << " is cut at the window's edge";
  }
  // No two texts of the view over one another.
  static void expectTextsApart(const std::string& view) {
    const auto all = textsShown(view);
    for (size_t i = 0; i < all.size(); ++i)
      for (size_t j = i + 1; j < all.size(); ++j)
        EXPECT_EQ(covered(all[i].at, all[j].at), 0)
            << view << ": " << describe(all[i]) << " and " << describe(all[j]) << " overlap";
  }
};

TYPED_TEST_SUITE(ScreensAtSize, testsupport::MenuWindowSizes);

TYPED_TEST(ScreensAtSize, EveryScreenWasReachedAndDrawnAtTheWindowsSize) {
  for (const char* view : {"desk", "desk_article", "desk_letter", "staff_book", "layout_view",
                           "layout_tray_open", "distribution_view", "district_info", "menu",
                           "ending"}) {
    const Picture& p = this->seen.pictures[view];
    EXPECT_EQ(p.width, TypeParam::w) << view;
    EXPECT_EQ(p.height, TypeParam::h) << view;
    EXPECT_FALSE(this->things(view).empty()) << view;
  }
}

TYPED_TEST(ScreensAtSize, EveryTextIsWhollyInTheWindowAndClearOfTheOthers) {
  for (const char* view : {"desk", "desk_article", "desk_letter", "staff_book", "layout_view",
                           "layout_tray_open", "distribution_view", "district_info", "menu",
                           "ending"}) {
    this->expectTextsInWindow(view);
    this->expectTextsApart(view);
  }
}

TYPED_TEST(ScreensAtSize, EveryDeskObjectIsInItsPlaceInTheWindow) {
  // The share of each object the window shows: the ones on the desk wholly, the ones resting
  // on an edge (the folders below the bottom, the opinion corner and the print button past the
  // right) in part.
  const struct {
    const char* name;
    double least;
  } objects[] = {
      {"lamp", 1},          {"ash_tray", 1},         {"letter_tray", 1},
      {"handbook", 1},      {"deskmat", 1},          {"letterl00a:small", 1},
      {"opinion_small", 0.75}, {"send_to_print", 0.5},  {"folder_small", 0.5},
      {"employees_folders/employees_closed", 0.25},
  };
  const Bounds window{0, 0, double(TypeParam::w), double(TypeParam::h)};
  for (const auto& o : objects) {
    const auto thing = this->named("desk", o.name);
    ASSERT_TRUE(thing) << "no " << o.name;
    EXPECT_GE(covered(thing->at, window), o.least - 1e-9) << describe(*thing);
  }
  // The mat lies in the middle of the bottom edge.
  const auto mat = this->named("desk", "deskmat");
  EXPECT_NEAR(mat->at.x + mat->at.w / 2, TypeParam::w / 2.0, 1);
  EXPECT_NEAR(mat->at.y + mat->at.h, TypeParam::h, 1);
}

TYPED_TEST(ScreensAtSize, TheStaffBooksMarkerLeavesItsNotesClear) {
  // The book's ribbon marker is the one red of the page: none of it within a note.
  const auto book = this->named("staff_book", "employees_folders/employee_book");
  ASSERT_TRUE(book);
  const Picture& p = this->seen.pictures["staff_book"];
  int notes = 0;
  for (const auto& t : this->textsShown("staff_book")) {
    if (covered(t.at, book->at) < 1) continue;
    ++notes;
    int red = 0;
    for (int y = int(t.at.y); y < int(t.at.y + t.at.h); ++y)
      for (int x = int(t.at.x); x < int(t.at.x + t.at.w); ++x) {
        const auto c = p.at(x, y);
        red += c[0] > c[1] + 60 && c[0] > c[2] + 60;
      }
    EXPECT_EQ(red, 0) << describe(t);
  }
  EXPECT_GE(notes, 3);
}

TYPED_TEST(ScreensAtSize, NothingLiesOverTheEditionPanelsLabelInEitherView) {
  // The panel's label is lettered across its top left corner: 6 by 3 pixels in, about 80 wide
  // and 9 high.
  for (const char* view : {"layout_view", "layout_tray_open", "distribution_view", "district_info"}) {
    const auto panel = this->named(view, "paper_orientation");
    ASSERT_TRUE(panel) << view;
    const double r = panel->at.w / 150;
    const Bounds label{panel->at.x + 6 * r, panel->at.y + 3 * r, 80 * r, 9 * r};
    for (const auto& t : this->things(view))
      if (t.depth > panel->depth) {
        EXPECT_EQ(covered(label, t.at), 0) << view << ": " << describe(t) << " over the label";
      }
  }
}

TYPED_TEST(ScreensAtSize, TheDistrictInfoSheetIsInTheWindowAndItsPointerClearOfItsText) {
  const auto sheet = this->named("district_info", "infosheet");
  const auto pointer = this->named("district_info", "pointer");
  ASSERT_TRUE(sheet);
  ASSERT_TRUE(pointer);
  EXPECT_TRUE(this->inWindow(sheet->at)) << describe(*sheet);
  EXPECT_TRUE(this->inWindow(pointer->at)) << describe(*pointer);
  for (const auto& t : this->textsShown("district_info"))
    EXPECT_EQ(covered(t.at, pointer->at), 0) << describe(t) << " under " << describe(*pointer);
}

TYPED_TEST(ScreensAtSize, TheOpenSheetsTheStaffBookTheMenuAndTheEndingStandInTheWindow) {
  // What the window must show whole: the open book, the menu's paper and the ending's page.
  // An open article or letter rests on the bottom edge and may run under it, but its top and
  // sides stay in the window.
  const struct {
    const char* view;
    const char* name;
    bool whole;
  } placed[] = {
      {"staff_book", "employees_folders/employee_book", true},
      {"menu", "paper", true},
      {"ending", "bad_ending_2", true},
      {"desk_article", "article", false},
      {"desk_letter", LETTER, false},
  };
  for (const auto& p : placed) {
    const auto thing = this->named(p.view, p.name);
    ASSERT_TRUE(thing) << p.view << ": no " << p.name;
    const Bounds b = thing->at;
    if (p.whole) {
      EXPECT_TRUE(this->inWindow(b)) << p.view << ": " << describe(*thing);
    } else {
      EXPECT_GE(b.x, 0) << p.view << ": " << describe(*thing);
      EXPECT_GE(b.y, 0) << p.view << ": " << describe(*thing);
      EXPECT_LE(b.x + b.w, TypeParam::w) << p.view << ": " << describe(*thing);
    }
  }
}

}  // namespace
