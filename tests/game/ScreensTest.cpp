// The splash, menu, intro, end and coffee-break screens on a headless engine: their timing,
// their choices and the hand-overs they make, and that nothing a screen started outlives it.
#include <cmath>
#include <set>

#include "engine/visuals/Sprite.h"
#include "engine/visuals/Text.h"
#include "game/ui/TextButton.h"
#include "renderer/spatial/Transform.h"
#include "game/model/DialogManager.h"
#include "game/model/GlobalVars.h"
#include "game/model/JournalistManager.h"
#include "game/model/Journalist.h"
#include "game/model/Profile.h"
#include "game/model/WeekManager.h"
#include "game/screens/CoffeeState.h"
#include "game/screens/EndState.h"
#include "game/screens/IntroState.h"
#include "game/screens/MenuState.h"
#include "game/screens/ScreenSprites.h"
#include "game/screens/SplashState.h"
#include "game/model/PolygonImporter.h"
#include "game/utility/BoundsReport.h"
#include "game/utility/ScreenUtils.h"
#include "renderer/core/RenderConstants.h"
#include "renderer/geometry/Geometry.h"
#include "renderer/math/Color.h"
#include "tests/game/ScreensTestSupport.h"

namespace {

using screens_support::ScreensTest;
using screenstates::EnterWith;

// Aliases for the mouse buttons and the F12 key code used by the screen tests below.
constexpr int LEFT = vesk::MouseButton::left;
constexpr int RIGHT = vesk::MouseButton::right;
const int F12 = zerv::system::input::Keycodes::f12;

// ---- splash ----

TEST_F(ScreensTest, SplashWithoutInputHandsOverToTheMenuAfterTwentyTwoSeconds) {
  // After 21.8 s there is still no hand-over and three picture steps have run. Another 0.4 s, 22.2
  // s in all, passes the 22-second mark. The menu is then entered with a new-game payload from the
  // menu bundle.
  auto splash = enter<screenstates::SplashState>();
  run(splash, 21.8);
  EXPECT_TRUE(targets().empty());
  EXPECT_EQ(splash->numActionList, 3);
  run(splash, 0.4);
  ASSERT_EQ(targets(), std::vector<std::string>{"MenuState"});
  auto payload = loading->handOvers[0]->enter_with.object_as<EnterWith>();
  ASSERT_TRUE(payload);
  EXPECT_TRUE(payload->new_game);
  EXPECT_EQ(loading->handOvers[0]->bundle, ParcelManager::MENU_BUNDLE);
}

// A key release advances at once. The checks that follow show which inputs are ignored: input
// while a picture fades in with nothing pending, right clicks, the release of a different button,
// and a click within the cooldown.
TEST_F(ScreensTest, SplashSkipsOnKeysAndAcceptedLeftClicksOnly) {
  auto splash = enter<screenstates::SplashState>();
  splash->onkeyup(key('a'));
  EXPECT_EQ(splash->numActionList, 1) << "a key release advances at once";
  run(splash, 1);
  splash->onkeyup(key('a'));
  EXPECT_EQ(splash->numActionList, 1) << "nothing is pending while picture 2 fades in";

  run(splash, 3.5);  // picture 2 is in; cooldown long over
  click(splash, RIGHT);
  EXPECT_EQ(splash->numActionList, 1) << "a right click never advances";
  splash->onmousedown(mouse(LEFT));
  // Releasing the right button while the left is held does not consume the left press. The later
  // left release is still the one accepted.
  splash->onmouseup(mouse(RIGHT));
  EXPECT_EQ(splash->numActionList, 1) << "another button's release leaves the press armed";
  splash->onmouseup(mouse(LEFT));
  EXPECT_EQ(splash->numActionList, 2);
  click(splash);
  EXPECT_EQ(splash->numActionList, 2) << "a click within the cooldown is not accepted";

  // Picture 3 is fading in (nothing pending, two changes run): a key starts the fade to the
  // menu, and repeats during it hand over once.
  run(splash, 2.5);
  splash->onkeyup(key('a'));
  run(splash, 1);
  splash->onkeyup(key('a'));
  splash->onkeyup(key('b'));
  // Several key releases during the fade to the menu still produce exactly one hand-over.
  run(splash, 4);
  EXPECT_EQ(targets(), std::vector<std::string>{"MenuState"});
}

// In every case with a nonzero ratio the fade sprite is twice the window on each axis. For
// example, 480x270 gives 960x540, and 1000x300 at ratios 2 and 1 gives 2000x600. A zero ratio
// gives a zero size.
TEST(ScreenSprites, TheFadeSpriteCoversTheWindowTwiceOverAtRatioOne) {
  const struct {
    double w, h, rx, ry, sx, sy;
  } cases[] = {{480, 270, 1, 1, 960, 540}, {960, 540, 2, 2, 1920, 1080},
               {1000, 300, 2, 1, 2000, 600}, {300, 200, 0, 0, 0, 0}};
  for (const auto& c : cases) {
    auto [sx, sy] = screenstates::fadeSize(c.w, c.h, c.rx, c.ry);
    EXPECT_EQ(sx, c.sx) << c.w << "x" << c.h;
    EXPECT_EQ(sy, c.sy) << c.w << "x" << c.h;
  }
}

// ---- menu ----

TEST(MenuResolutions, OnlySizesThatFitTheDisplayAreOfferedAndTheButtonCycles) {
  // Offered sizes are whole multiples of 480x270 that fit the display. On 1366x768, 3x would need
  // 1440 wide, so only 1x and 2x are offered. A 400x300 display fits none.
  const struct {
    int w, h;
    std::vector<std::string> labels;
  } cases[] = {
      {1366, 768, {"Resolution: 480x270 (1x)", "Resolution: 960x540 (2x)"}},
      {1920, 1080,
       {"Resolution: 480x270 (1x)", "Resolution: 960x540 (2x)", "Resolution: 1440x810 (3x)",
        "Resolution: 1920x1080 (4x)"}},
      {400, 300, {}},
  };
  for (const auto& c : cases) {
    utility::ScreenUtils::displaySize = [&c] { return std::optional(std::pair(c.w, c.h)); };
    EXPECT_EQ(screenstates::MenuState::offeredResolutions(), c.labels) << c.w;
  }
  // The display lookup is reset before the cycling checks so nothing of the faked display remains.
  utility::ScreenUtils::Reset();
  // Starting at the third label with two offered, presses show the first, second, first.
  const struct {
    int current, count, next;
  } steps[] = {{2, 2, 0}, {0, 2, 1}, {1, 2, 0}, {3, 4, 0}, {2, 0, -1}};
  for (const auto& s : steps)
    EXPECT_EQ(screenstates::MenuState::nextResolution(s.current, s.count), s.next)
        << s.current << " of " << s.count;
}

// Every menu test sees a 1920x1080 display. Reset in TearDown keeps that fake from reaching later
// tests.
class MenuTest : public ScreensTest {
 public:
  void SetUp() override {
    ScreensTest::SetUp();
    utility::ScreenUtils::displaySize = [] { return std::optional(std::pair(1920, 1080)); };
  }
  void TearDown() override {
    utility::ScreenUtils::Reset();
    ScreensTest::TearDown();
  }
  // Replaces the menu's tuning document with the given JSON.
  void variables(const std::string& json) {
    documents.json(screenstates::MenuState::VARIABLES, rt::json_parse(json));
  }
};

// Intro, desk and coffee receive a new-game payload. The end screen receives a payload marked as
// not new. The test screen receives no payload and its story ids are not recorded. A numeric id
// such as 7 is found later as the string "7".
TEST_F(MenuTest, NewGameGoesWhereTheTuningFileSaysWithOrWithoutTheStoryIds) {
  const struct {
    const char* state;
    const char* target;
    int newGame;  // -1: no payload
    bool ids;
  } cases[] = {{"intro", "IntroState", 1, true},
               {"desk", "DeskState", 1, true},
               {"coffee", "CoffeeState", 1, true},
               {"end", "EndState", 0, true},
               {"test", "TestState", -1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    variables(std::string(R"({"variables": {"state": ")") + c.state +
              R"(", "ids": [{"id": "a"}, {"id": 7}]}})");
    // Clearing the recorded hand-overs lets targets() show only this case's destination.
    loading->handOvers.clear();
    auto menu = enter<screenstates::MenuState>();
    menu->onNewGame();
    ASSERT_EQ(targets(), std::vector<std::string>{c.target});
    auto payload = loading->handOvers[0]->enter_with.object_as<EnterWith>();
    EXPECT_EQ(payload ? (payload->new_game ? 1 : 0) : -1, c.newGame);
    EXPECT_EQ(Profile::FindID("a"), c.ids);
    EXPECT_EQ(Profile::FindID("7"), c.ids);
  }
}

TEST_F(MenuTest, AnUnknownStartScreenIsReportedAndTheMenuKeepsWorking) {
  variables(R"({"variables": {"state": "nowhere", "ids": []}})");
  auto menu = enter<screenstates::MenuState>();
  // The log is cleared after entry, so only messages written by onNewGame are checked.
  gameLog.clear();
  menu->onNewGame();
  EXPECT_TRUE(targets().empty());
  ASSERT_FALSE(gameLog.empty());
  EXPECT_NE(gameLog.back().find("unknown start screen \"nowhere\""), std::string::npos);
  // The dispatcher still knows the paper's buttons: the player can try again or quit.
  EXPECT_FALSE(MouseEventHandler::Instance().m_listeners.empty());
}

// The profile is altered after the first new game, and the machine returns to the menu. A second
// new game must then reload every value from the tuning file. The tokens become 5000, district 0
// takes north_rebel's 3 and the rebel score becomes 0. The loyalist score takes
// loyalist_suspicion's 10, and only the tuning file's ids remain.
TEST_F(MenuTest, ASecondNewGameStartsFromAFreshProfile) {
  variables(R"({"variables": {"state": "intro", "starting_papers": 5000, "north_rebel": 3,
                "loyalist_suspicion": 10, "ids": [{"id": "story"}]}})");
  auto menu = enter<screenstates::MenuState>();
  menu->onNewGame();
  Profile::SetPaperTokenCount(12);
  Profile::SetDistrictOpinion(0, 90);
  Profile::SetRebelScore(150);
  Profile::PushID("seen_in_game_one");
  machine->set("MenuState");
  menu->onNewGame();
  EXPECT_EQ(Profile::GetPaperTokenCount(), 5000);
  EXPECT_EQ(Profile::GetDistrictOpinion(0), 3);
  EXPECT_EQ(Profile::GetRebelScore(), 0);
  EXPECT_EQ(Profile::GetLoyalistScore(), 10);
  EXPECT_FALSE(Profile::FindID("seen_in_game_one"));
  EXPECT_TRUE(Profile::FindID("story"));
}

TEST_F(MenuTest, AResizeBeforeTheMenuExistsOrWithNoSizeOfferedChangesNothing) {
  // The menu is added but not yet entered, so its background does not exist when the resize
  // arrives.
  auto menu = std::make_shared<screenstates::MenuState>(options());
  machine->add(menu);
  menu->onWindowSized(rt::json_parse(R"({"event": {"x": 1440, "y": 810}})").as_record());
  EXPECT_EQ(menu->m_background, nullptr);

  variables(R"({"variables": {"state": "intro", "ids": []}})");
  // A 300x200 display fits no multiple of the layout. The resolution list comes out empty, and
  // pressing the button leaves both its label and its index unchanged.
  utility::ScreenUtils::displaySize = [] { return std::optional(std::pair(300, 200)); };
  machine->set("MenuState");
  EXPECT_TRUE(menu->m_resolutions.empty());
  const std::string label = menu->m_resolutionBtn->text->get_text();
  menu->onPressResolution(menu->m_resolutionBtn);
  EXPECT_EQ(menu->m_resolutionBtn->text->get_text(), label);
  EXPECT_EQ(menu->m_currResolution, screenstates::MenuState::FIRST_LABEL);
}

// ---- intro ----

TEST_F(ScreensTest, IntroClicksShowTheNextPictureAfterTheCooldownThenFadeToTheDesk) {
  // The first click is accepted, while a press made during the cooldown stays rejected even if
  // released after it. Right clicks and key releases never advance the intro. Each loop step waits
  // 0.75 s, just over the 0.7 s cooldown, before the next click.
  auto intro = enter<screenstates::IntroState>();
  click(intro);
  EXPECT_EQ(intro->m_picture, 1) << "clicks are accepted 0.7 s after entry";
  intro->onmousedown(mouse(LEFT));
  run(intro, 1);
  intro->onmouseup(mouse(LEFT));
  EXPECT_EQ(intro->m_picture, 1) << "a press made during the cooldown is not accepted";
  click(intro, RIGHT);
  intro->onkeyup(key('x'));
  EXPECT_EQ(intro->m_picture, 1);
  for (int picture = 2; picture <= 5; ++picture) {
    click(intro);
    EXPECT_EQ(intro->m_picture, picture);
    click(intro);
    EXPECT_EQ(intro->m_picture, picture) << "within the cooldown";
    run(intro, 0.75);
  }
  // The click on the last picture starts a two-second fade. The desk is entered only after it
  // ends, without a loading display and with a new-game payload.
  click(intro);
  run(intro, 1.9);
  EXPECT_TRUE(targets().empty()) << "the fade to dark takes two seconds";
  run(intro, 0.2);
  ASSERT_EQ(targets(), std::vector<std::string>{"DeskState"});
  EXPECT_EQ(loading->handOvers[0]->show_load, std::optional<bool>(false));
  auto payload = loading->handOvers[0]->enter_with.object_as<EnterWith>();
  ASSERT_TRUE(payload);
  EXPECT_TRUE(payload->new_game);
}

// F12 part way into the fade goes to the menu with no payload. The further 3 s advanced with no
// screen must not let the fade's end hand over to the desk.
TEST_F(ScreensTest, F12DuringTheIntroFadeGoesToTheMenuAndTheFadeNeverEndsThere) {
  auto intro = enter<screenstates::IntroState>();
  run(intro, 0.75);
  for (int i = 0; i < 4; ++i) {
    click(intro);
    run(intro, 0.75);
  }
  click(intro);  // the fade to dark starts
  run(intro, 1);
  intro->onkeyup(key(F12));
  ASSERT_EQ(targets(), std::vector<std::string>{"MenuState"});
  EXPECT_FALSE(loading->handOvers[0]->enter_with.object_as<EnterWith>());
  run(nullptr, 3);
  EXPECT_EQ(targets(), std::vector<std::string>{"MenuState"}) << "the fade reached the desk";
}

TEST_F(ScreensTest, TheIntroPictureTremblesWithinTwoPixelsNeverLeftByOneNorTwiceTheSame) {
  auto intro = enter<screenstates::IntroState>();
  auto [w, h] = screenstates::screenSize();
  std::set<std::pair<int, int>> seen;
  // Starting outside the shake range means the first comparison with the previous position always
  // passes.
  std::pair<int, int> last{99, 99};
  for (int i = 0; i < 200; ++i) {
    intro->shakeIntroSprite();
    // Offsets are measured from the screen centre and truncated to whole pixels. Each must lie
    // within two pixels, never be -1 on x, and never repeat the previous position. Over 200 shakes
    // more than five distinct positions must appear.
    const int x = static_cast<int>(intro->m_introSprite->get_pos()->x - w * 0.5);
    const int y = static_cast<int>(intro->m_introSprite->get_pos()->y - h * 0.5);
    ASSERT_GE(x, -2);
    ASSERT_LE(x, 2);
    ASSERT_GE(y, -2);
    ASSERT_LE(y, 2);
    ASSERT_NE(x, -1);
    ASSERT_NE(std::pair(x, y), last);
    last = {x, y};
    seen.insert(last);
  }
  EXPECT_GT(seen.size(), 5u);
}

// ---- end ----

TEST(EndChoice, TheCalendarAndTheScoresChooseTheEnding) {
  const struct {
    int weeksLeft;
    double loyalist, rebel;
    const char* ending;  // null: none
  } cases[] = {
      {0, 0, 190, "good_ending_1"},    {0, 0, 189.5, "bad_ending_1"},
      {-1, 0, NAN, "bad_ending_1"},    {3, 199, 200, "good_ending_2"},
      {3, 199, 100, "bad_ending_2"},   {3, 198, 200, nullptr},
      {3, NAN, 200, nullptr},
  };
  for (const auto& c : cases) {
    auto ending = screenstates::EndState::chooseEnding(c.weeksLeft, c.loyalist, c.rebel);
    EXPECT_EQ(ending.value_or("none"), c.ending ? c.ending : "none")
        << c.weeksLeft << " " << c.loyalist << " " << c.rebel;
  }
}

TEST_F(ScreensTest, TheEndShowsItsPictureAndLeavesOnAnyButtonAfterTwoSeconds) {
  // A rebel score of 190 in the last week selects good_ending_1. Only that picture may be visible.
  Profile::Instance()->profileData.rebelScore = 190;
  WeekManager::instance()->m_currentWeek = WeekManager::MAX_NUM_WEEKS;
  auto end = enter<screenstates::EndState>(EnterWith::make(rt::Value(), false));
  auto shown = std::dynamic_pointer_cast<vesk::Visual>(scene->get("good_ending_1"));
  ASSERT_TRUE(shown);
  EXPECT_TRUE(shown->visible);
  for (const char* hidden : {"bankrupt_ending", "good_ending_2", "bad_ending_1", "bad_ending_2"})
    EXPECT_FALSE(std::dynamic_pointer_cast<vesk::Visual>(scene->get(hidden))->visible) << hidden;
  // At 1.9 s a button release is ignored. At 2.05 s even a right-button release leaves for the
  // menu, and the shown picture stays fully opaque.
  run(end, 1.9);
  end->onmouseup(mouse(RIGHT));
  EXPECT_TRUE(targets().empty());
  run(end, 0.15);
  end->onmouseup(mouse(RIGHT));
  EXPECT_EQ(targets(), std::vector<std::string>{"MenuState"});
  EXPECT_EQ(shown->color->a, 1);
}

// ---- coffee break ----

const char* kStaff =
    "Name;Alignment;Suspicion;Perks\n"
    "Anne;-10;0;a\n"
    "Frank;5;20;f\n"
    "Phil;0;40;p\n"
    "Julie;12;0;j\n";

// The staff list is loaded before the coffee screen is built, so its actors exist. The screen is
// added to the machine but not entered. TearDown drops the screen before the base fixture's own
// teardown.
class CoffeeTest : public ScreensTest {
 public:
  std::shared_ptr<screenstates::CoffeeState> coffee;
  void SetUp() override {
    ScreensTest::SetUp();
    documents.text(JournalistManager::DOCUMENT, kStaff);
    coffee = std::make_shared<screenstates::CoffeeState>(options());
    machine->add(coffee);
  }
  void TearDown() override {
    coffee = nullptr;
    ScreensTest::TearDown();
  }
  // Builds one dialog line. A week or rebel value of -1 and an empty id mean that requirement is
  // unset.
  static std::shared_ptr<DialogLineData> line(const char* actors, int week, int rebel,
                                              const char* id) {
    auto l = std::make_shared<DialogLineData>();
    l->actors = actors;
    l->week_check = week;
    l->rebel_check = rebel;
    l->id_check = id;
    return l;
  }
};

TEST_F(CoffeeTest, TheFirstListedActorAtWorkSpeaks) {
  // Anne is the first staff member and resigns here, so a list starting with A falls through to
  // the next actor. Matching is by exact initial. Lowercase letters, a space after the comma or an
  // empty list find nobody.
  JournalistManager::Get(0)->set_resigned(true);
  const struct {
    const char* actors;
    const char* speaker;
  } cases[] = {{"A,F", "Frank"}, {"A", screenstates::CoffeeState::NOBODY},
               {"J,P", "Julie"}, {"a,f", screenstates::CoffeeState::NOBODY},
               {"A, F", screenstates::CoffeeState::NOBODY}, {"", screenstates::CoffeeState::NOBODY}};
  for (const auto& c : cases)
    EXPECT_EQ(coffee->getActorFromString(c.actors), c.speaker) << c.actors;
}

// At week 3 with rebel score 20 and id "12" recorded, a line passes when its speaker is at work
// and any one set requirement holds. "F", 2, 40 fails both checks. "F", 2, 20 passes on the rebel
// check alone. An unknown actor fails even with nothing else set.
TEST_F(CoffeeTest, ALineNeedsASpeakerAndAnyOneOfItsSetRequirements) {
  WeekManager::instance()->m_currentWeek = 3;
  Profile::SetRebelScore(20);
  Profile::PushID("12");
  const struct {
    std::shared_ptr<DialogLineData> line;
    bool passes;
  } cases[] = {
      {line("F", -1, -1, ""), true},   {line("F", 3, 40, ""), true},
      {line("F", 2, 40, ""), false},   {line("F", 2, 20, ""), true},
      {line("F", -1, -1, "12"), true}, {line("F", -1, -1, "13"), false},
      {line("x", -1, -1, ""), false},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(coffee->checkDialogLineRequirements(*cases[i].line), cases[i].passes) << i;
}

TEST_F(CoffeeTest, WhenTheDialogsRunOutTheBreakEndsTheWeekAndReturnsToTheDesk) {
  // An empty dialog document leaves the break with nothing to show. Within 0.05 s it advances the
  // week from 2 to 3 and returns to the desk. The payload carries the same data, now marked as not
  // new.
  documents.text(DialogManager::DOCUMENT, "");
  WeekManager::instance()->m_currentWeek = 2;
  DialogManager::Reset();
  const rt::Value data = rt::Value("week data");
  machine->set("CoffeeState", EnterWith::make(data, true));
  run(coffee, 0.05);
  EXPECT_EQ(WeekManager::getWeek(), 3);
  ASSERT_EQ(targets(), std::vector<std::string>{"DeskState"});
  auto payload = loading->handOvers[0]->enter_with.object_as<EnterWith>();
  ASSERT_TRUE(payload);
  EXPECT_FALSE(payload->new_game);
  EXPECT_EQ(payload->data, data);
}

TEST_F(CoffeeTest, LinesAdvanceOnClicksSkippedLinesAreRecordedAndF12KeepsTheWeek) {
  auto dialog = std::make_shared<DialogData>();
  dialog->id = "d1";
  auto first = line("F", -1, -1, "");
  first->id = "l1";
  first->text = "Coffee?";
  auto skipped = line("F", 9, -1, "");
  skipped->id = "l2";
  auto second = line("P", -1, -1, "");
  second->id = "l3";
  second->text = "Black.";
  dialog->lines = {first, skipped, second};
  documents.text(DialogManager::DOCUMENT, "");
  machine->set("CoffeeState", EnterWith::make(rt::Value(), false));
  // The dialog and the started flag are set directly so nextDialog shows the first line at once.
  // Showing a line records its id.
  coffee->m_dialogs = dialog;
  coffee->m_started = true;
  coffee->nextDialog();
  EXPECT_EQ(coffee->m_nameText->get_text(), "Frank:");
  EXPECT_TRUE(Profile::FindID("l1"));
  run(coffee, 0.75);
  // After the cooldown, one click passes over l2, whose week-9 check fails, and records it as
  // "!l2". The same click then shows Phil's line l3.
  click(coffee);
  EXPECT_EQ(coffee->m_nameText->get_text(), "Phil:");
  EXPECT_TRUE(Profile::FindID("!l2"));
  EXPECT_TRUE(Profile::FindID("l3"));
  click(coffee);
  EXPECT_EQ(coffee->m_nameText->get_text(), "Phil:") << "a click within the cooldown";
  const int week = WeekManager::getWeek();
  // F12 goes to the menu and clears the timer. Even 2000 s later the week is unchanged and no
  // further hand-over occurs.
  coffee->onkeyup(key(F12));
  EXPECT_EQ(targets(), std::vector<std::string>{"MenuState"});
  EXPECT_EQ(coffee->timer, nullptr);
  run(nullptr, 2000);
  EXPECT_EQ(WeekManager::getWeek(), week);
  EXPECT_EQ(targets(), std::vector<std::string>{"MenuState"});
}

// ---- bounds for the end-to-end tests ----

TEST_F(ScreensTest, BoundsAreTheWindowRectangleOfTheScaledAndParentedQuad) {
  // The parent sits at (0, 540) with scale 2, so the child's (25, -100) maps to 0 + 2*25 = 50 and
  // 540 + 2*(-100) = 340. Its 40x10 size doubles to 80x20.
  auto parent = vesk::Entity::create(rt::Record::make(
      {{"name", "parent"}, {"pos", rt::Value(calvane::Vector::create(0, 540))},
       {"scale", rt::Value(calvane::Vector::create(2, 2))}}));
  auto sprite = vesk::Entity::create<vesk::Sprite>(rt::Record::make({
      {"name", "button"},
      {"pos", rt::Value(calvane::Vector::create(25, -100))},
      {"size", rt::Value(calvane::Vector::create(40, 10))},
      {"origin", rt::Value(calvane::Vector::create(0, 0))},
  }));
  sprite->transform->set_parent(parent->transform);
  auto bounds = utility::BoundsReport::of(sprite);
  ASSERT_TRUE(bounds);
  EXPECT_EQ(utility::BoundsReport::line("button", *bounds), "bounds: button 50 340 80 20");
  // An entity with no sprite or outline reports no bounds.
  EXPECT_FALSE(utility::BoundsReport::of(parent)) << "a plain entity has no area";
  auto unique = vesk::Entity::create(
      rt::Record::make({{"name", "force_btn"}, {"name_unique", true}}));
  EXPECT_NE(unique->get_name(), "force_btn");
  EXPECT_EQ(utility::BoundsReport::givenName(*unique), "force_btn");
  EXPECT_EQ(utility::BoundsReport::givenName(*parent), "parent");
}

// A slider's knob under a sliding panel: the panel moves after a first report, and the knob's
// next report follows it although nothing was drawn in between.
TEST_F(ScreensTest, BoundsFollowAGrandparentMovedSinceTheLastReport) {
  // Panel (600, 100) plus slider (10, 5) plus knob (4, 0) gives 614, 105. Moving the panel to x
  // 200 must give 214 on the very next report.
  auto panel = vesk::Entity::create(rt::Record::make(
      {{"name", "panel"}, {"pos", rt::Value(calvane::Vector::create(600, 100))}}));
  auto slider = vesk::Entity::create(rt::Record::make(
      {{"name", "slider"}, {"pos", rt::Value(calvane::Vector::create(10, 5))}}));
  auto knob = vesk::Entity::create<vesk::Sprite>(rt::Record::make({
      {"name", "knob"},
      {"pos", rt::Value(calvane::Vector::create(4, 0))},
      {"size", rt::Value(calvane::Vector::create(8, 8))},
      {"origin", rt::Value(calvane::Vector::create(0, 0))},
  }));
  slider->transform->set_parent(panel->transform);
  knob->transform->set_parent(slider->transform);
  ASSERT_TRUE(utility::BoundsReport::of(knob));
  EXPECT_EQ(utility::BoundsReport::line("knob", *utility::BoundsReport::of(knob)),
            "bounds: knob 614 105 8 8");
  panel->get_pos()->set_x(200);
  EXPECT_EQ(utility::BoundsReport::line("knob", *utility::BoundsReport::of(knob)),
            "bounds: knob 214 105 8 8");
}

TEST_F(ScreensTest, AnUndrawnOutlineIsBoundedByItsPointsThroughItsParents) {
  auto sheet = vesk::Entity::create(rt::Record::make(
      {{"name", "sheet"}, {"pos", rt::Value(calvane::Vector::create(100, 200))},
       {"scale", rt::Value(calvane::Vector::create(2, 2))}}));
  // With no_batcher_add set the outline is never drawn, so its bounds come only from its points.
  auto outline = calvane::geometry::Geometry::create(
      rt::Record::make({{"primitive_type", calvane::PrimitiveType::line_loop},
                        {"no_batcher_add", true}}));
  // The 30x12 rectangle is moved to (15, 40) under a sheet at (100, 200) with scale 2. That gives
  // 100 + 2*15 = 130, 200 + 2*40 = 280, and a size of 60x24.
  utility::PolygonImporter::createRectanglePolygon(0, 0, 30, 12, *outline);
  outline->transform->set_parent(sheet->transform);
  outline->transform->set_pos(calvane::Vector::create(15, 40));
  auto bounds = utility::BoundsReport::ofGeometry(*outline);
  ASSERT_TRUE(bounds);
  EXPECT_EQ(utility::BoundsReport::line("article_content_0", *bounds),
            "bounds: article_content_0 130 280 60 24");
  EXPECT_FALSE(utility::BoundsReport::ofGeometry(
      *calvane::geometry::Geometry::create(rt::Record::make({{"no_batcher_add", true}}))))
      << "an outline without points has no area";
}

}  // namespace
