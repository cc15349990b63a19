// The printing room and the bench screen on the headless core, each entered through the state
// machine and the real loading screen the way their one caller hands over: the printing room
// by the desk's printing hand-over, the bench by the menu's. The printing room's tabs, page
// miniatures, print checks and hand-overs; the bench's fixed week and its deafness to input.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/States.h"
#include "engine/scene/Scene.h"
#include "game/components/Lookup.h"
#include "game/components/OpinionWindow.h"
#include "game/distribution/TokenStack.h"
#include "game/layout/LayoutPaper.h"
#include "game/screens/DeskState.h"
#include "game/screens/DistributionState.h"
#include "game/screens/HandOver.h"
#include "game/screens/LoadingState.h"
#include "game/screens/TestState.h"
#include "game/ui/FillBar.h"
#include "game/ui/SoftNumericKeyboard.h"
#include "game/ui/SpriteButton.h"
#include "platform/input/Keycodes.h"
#include "renderer/math/Rectangle.h"
#include "tests/game/DistributionFlowSupport.h"
#include "tests/game/ShippedDocuments.h"
#include "tests/game/WidgetsSupport.h"

namespace {

using screenstates::DistributionState;
using screenstates::TestState;

// A screen the tested one hands over to: keeps what it is entered with.
class Recorder : public screenstates::ScreenState {
 public:
  explicit Recorder(const rt::RecordPtr& options) : ScreenState(options) {}
  std::vector<rt::Value> entries;
  void onenter(const rt::Value& payload) override { entries.push_back(payload); }
};

// Print frames: every miniature 40 x 60, the tab buttons 30 x 70.
constexpr double MINI_W = 40;
constexpr double MINI_H = 60;

class ScreensOnTheCore : public flow_test::FlowTest {
 public:
  std::shared_ptr<vesk::States> machine;
  std::shared_ptr<Recorder> coffee, menu;
  vesk::SpritePtr tabActive, tabInactive;

  // Fake packs, the keyboard atlas and the paper's polygon are registered before the states are
  // built. The four bundles are marked loaded so that hand-overs through the loading screen can
  // finish inside the triggering call, which is what the helpers' current-state asserts expect.
  void SetUp() override {
    FlowTest::SetUp();
    addFont("handwritten_2");
    // The soft keyboard's keys, from the desk atlas as the game's keyboard takes them.
    std::string keys = layout_test::frameEntry("bg", 0, 0, 110, 70);
    // Keys are named "1" up to KEY_COUNT and sit in one row at y 80, each 20 wide, so key i starts
    // at x = 20 × (i - 1); key 3, for example, starts at x 40.
    for (int i = 1; i <= ui::SoftNumericKeyboard::KEY_COUNT; ++i)
      keys += "," + layout_test::frameEntry(std::to_string(i), 20 * (i - 1), 80, 20, 20);
    deskPack(keys);
    // The picked-up paper's outline is a 200 × 300 rectangle, the same size as the
    // "layout_paper_picked_up_p1" frame below.
    documents.text("assets/polygons/layout_paper_picked_up.txt",
                   R"([{"x":0,"y":0},{"x":200,"y":0},{"x":200,"y":300},{"x":0,"y":300}])");
    distribution_support::fakePack(
        "print", {{"layout", 300, 270},
                  {"print", 80, 60},
                  {"background", 480, 270},
                  {"layout_paper_picked_up_p1", 200, 300},
                  {"layout_paper_picked_up_p2", 190, 290},
                  {"fake_text", 1, 3},
                  {"props_left", 40, 100},
                  {"props_right", 40, 100},
                  {"article_cursor", 10, 10},
                  {"distribution_tab_inactive", 30, 70},
                  {"distribution_tab_active", 30, 70},
                  {"layout_tab_active", 30, 70},
                  {"layout_tab_inactive", 30, 70},
                  {"no_articles_in_paper", 100, 50},
                  {"no_distributed_papers", 100, 50},
                  {"article", MINI_W, MINI_H},
                  {"papers_10000", 20, 6},
                  {"papers_1000", 16, 5},
                  {"papers_100", 12, 4},
                  {"map", 300, 200},
                  {"map_no_tut", 300, 200},
                  {"district_amount", 60, 30},
                  {"district_opinion_bg", 150, 260},
                  {"district_opinion_stats", 150, 260},
                  {"district_opinion_hover", 140, 40},
                  {"opinion", 301, 333}});
    // Each bar pack has a 2-wide start, a 4-wide middle and a 2-wide end, all 8 tall.
    for (const char* bar : {"bar_small_gained", "bar_small_lost", "bar_large_normal",
                            "bar_large_gained", "bar_large_lost", "bar_large_bracket"})
      distribution_support::fakePack(bar, {{"start", 2, 8}, {"mid", 4, 8}, {"end", 2, 8}});

    // The machine must exist before options() is first called, because every options record
    // carries this shared pointer; calling options() earlier would hand the states a null machine.
    machine = std::make_shared<vesk::States>();
    ParcelManager::InitBundles();
    for (const auto& bundle : {ParcelManager::DESK_BUNDLE, ParcelManager::COFFEE_BREAK_BUNDLE,
                               ParcelManager::MENU_BUNDLE, ParcelManager::PRINT_BUNDLE})
      bundle->loaded = true;
    // The loading screen is real, while coffee and menu are Recorders, so a test can count what
    // the room or the bench passes on to them.
    machine->add(screenstates::LoadingState::create(options("LoadingState")));
    coffee = std::make_shared<Recorder>(options("CoffeeState"));
    menu = std::make_shared<Recorder>(options("MenuState"));
    machine->add(coffee);
    machine->add(menu);
  }
  // The machine is destroyed and its pointer reset before the base fixture tears down its own
  // state.
  void TearDown() override {
    ui::SoftNumericKeyboard::Drop();
    machine->destroy();
    machine = nullptr;
    FlowTest::TearDown();
  }

  // Every state gets the same shared machine; the name is what machine->set() and current() match
  // against.
  rt::RecordPtr options(const char* name) {
    return rt::Record::make({{"name", name}, {"machine", rt::Value(machine)}});
  }
  // Returns an empty string while no state is current, so comparisons never dereference null.
  std::string current() const {
    return machine->current_state ? machine->current_state->name : "";
  }
  // Builds an event that carries only a keycode; every other field keeps its default.
  static std::shared_ptr<vesk::KeyEvent> key(int keycode) {
    auto event = std::make_shared<vesk::KeyEvent>();
    event->keycode = keycode;
    return event;
  }
  static std::shared_ptr<vesk::MouseEvent> mouse(int button) {
    auto event = std::make_shared<vesk::MouseEvent>();
    event->button = button;
    return event;
  }
};

// Adds the real printing room to the shared machine, next to the loading screen and the two
// recorders.
class PrintingRoomTest : public ScreensOnTheCore {
 public:
  std::shared_ptr<DistributionState> room;

  void SetUp() override {
    ScreensOnTheCore::SetUp();
    room = std::make_shared<DistributionState>(options("DistributionState"));
    machine->add(room);
  }
  // The desk's printing hand-over, through the loading screen.
  void enterFromTheDesk() {
    // The desk is built only to trigger the new week and is never added to the machine. A failed
    // ASSERT here returns from this helper only, so the calling test carries on.
    screenstates::DeskState desk(options("DeskState"));
    desk.triggerNewWeek();
    ASSERT_EQ(current(), "DistributionState");
  }

  // Journalist j holds the week's article `index`, or none for -1.
  void hold(int journalist, int index) {
    // Any non-negative index goes through giveArticle. For -1, both the index and the article are
    // cleared, so the journalist holds nothing and gets no miniature.
    if (index >= 0) return giveArticle(journalist, index);
    JournalistManager::Get(journalist)->set_articleIndex(-1);
    JournalistManager::Get(journalist)->set_article(nullptr);
  }
  // Null until the room has been entered and has built the picked-up paper in the scene.
  static std::shared_ptr<components::LayoutPaper> paper() {
    return components::sceneComponent<components::LayoutPaper>("layout_paper_picked_up",
                                                                components::LayoutPaper::NAME);
  }
  // Calls the button's onUp handler directly, with no pointer or hit test involved; the test fails
  // if the button or its handler is missing.
  static void press(const std::shared_ptr<ui::SpriteButton>& button) {
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->get_onUp());
    button->get_onUp()(button);
  }
  static std::shared_ptr<ui::SpriteButton> printButton() {
    return std::dynamic_pointer_cast<ui::SpriteButton>(components::sceneEntity("print"));
  }
  // The stack entity is named per district; for "south" it is "district_amount_south_stack".
  static void tokens(const char* district, int count) {
    auto stack = components::sceneComponent<components::distribution::TokenStack>(
        std::string("district_amount_") + district + "_stack",
        components::distribution::TokenStack::NAME);
    ASSERT_TRUE(stack) << district;
    stack->setTokenCount(count);
  }
  // "L" for a shown and active entity, "-" for a hidden and inactive one (an entity that draws
  // nothing itself is only switched on or off).
  static std::string shown(const std::vector<std::shared_ptr<vesk::Entity>>& entities) {
    // A sprite counts as drawn by its visible flag, any other entity by its active flag. A
    // mismatch yields "?": an active sprite that is hidden, for example, becomes "?", which makes
    // any expected "L"/"-" string fail.
    std::string s;
    for (const auto& e : entities) {
      auto sprite = std::dynamic_pointer_cast<vesk::Sprite>(e);
      const bool visible = sprite ? sprite->visible : e->get_active();
      s += e->get_active() && visible ? "L" : (!e->get_active() && !visible ? "-" : "?");
    }
    return s;
  }
  // The pages are copied into a vector of plain entities so that shown() can take them.
  std::string miniatures() const {
    std::vector<std::shared_ptr<vesk::Entity>> pages(room->m_layoutPages.begin(),
                                                     room->m_layoutPages.end());
    return shown(pages);
  }
  // Frames in the fake pack sit side by side, so comparing the uv's x is enough to tell them
  // apart. A null uv counts as no match.
  bool sameFrame(const std::shared_ptr<ui::SpriteButton>& button, double frameX) const {
    return button->uv && button->uv->x == frameX;
  }
};

// Where each print frame starts in the fake pack (frames sit side by side).
double frameX(const char* name) {
  // Returns -1 when the frame is missing, so sameFrame() can never match a frame that does not
  // exist.
  auto bundle = ParcelManager::findTexturePackerBundle("print");
  auto frame = bundle->packData->frame(name);
  return frame ? frame->uv->x : -1;
}

TEST_F(PrintingRoomTest, OpensOnTheLayoutTabWithAMiniatureForEachTakenArticle) {
  struct Case {
    const char* name;
    // Article index held by journalists 0 to 3 (-1 none).
    int held[4];
    std::vector<std::string> names;
    std::vector<std::pair<double, double>> positions;
  };
  // Miniatures follow the journalists' order and skip those holding nothing. In the second case,
  // journalist 0's article 5 comes first, and the pages fill two per row: (15,40), (90,40), then
  // (15,150).
  const Case cases[] = {
      {"four", {0, 1, 2, 3}, {"paper_0", "paper_1", "paper_2", "paper_3"},
       {{15, 40}, {90, 40}, {15, 150}, {90, 150}}},
      {"three, in the staff's order", {5, -1, 1, 4}, {"paper_5", "paper_1", "paper_4"},
       {{15, 40}, {90, 40}, {15, 150}}},
      {"none", {-1, -1, -1, -1}, {}, {}},
  };
  for (const auto& c : cases) {
    // Articles must be held before entering, because the miniatures are built on entry.
    for (int j = 0; j < 4; ++j) hold(j, c.held[j]);
    enterFromTheDesk();
    ASSERT_EQ(room->m_layoutPages.size(), c.names.size()) << c.name;
    // Every miniature is parented to the first layout element's transform.
    auto layout = room->m_layoutelements.at(0);
    for (size_t i = 0; i < c.names.size(); ++i) {
      const auto& page = room->m_layoutPages[i];
      EXPECT_EQ(page->name, c.names[i]) << c.name;
      EXPECT_EQ(page->get_pos()->x, c.positions[i].first) << c.name << " " << i;
      EXPECT_EQ(page->get_pos()->y, c.positions[i].second) << c.name << " " << i;
      EXPECT_EQ(page->transform->get_parent(), layout->transform) << c.name;
      EXPECT_EQ(page->depth, 54) << c.name;
    }
    // Two layout elements are shown and three distribution elements are hidden.
    EXPECT_EQ(shown(room->m_layoutelements), "LL") << c.name;
    EXPECT_EQ(shown(room->m_distributionElements), "---") << c.name;
    EXPECT_EQ(miniatures(), std::string(c.names.size(), 'L')) << c.name;
    EXPECT_TRUE(sameFrame(room->m_layoutTabBtn, frameX("layout_tab_active"))) << c.name;
    // The active tab is drawn above the inactive one.
    EXPECT_GT(room->m_layoutTabBtn->depth, room->m_distributionTabBtn->depth) << c.name;
    EXPECT_FALSE(room->m_noPapersPrompt->visible) << c.name;
    EXPECT_FALSE(room->m_noDistributionPrompt->visible) << c.name;
    // Leaving must clear every list and remove the pages from the scene, so that the next case's
    // entry starts from nothing.
    machine->set("CoffeeState");  // leaving clears what the visit built
    EXPECT_TRUE(room->m_layoutPages.empty()) << c.name;
    EXPECT_TRUE(room->m_layoutelements.empty()) << c.name;
    EXPECT_TRUE(room->m_distributionElements.empty()) << c.name;
    EXPECT_FALSE(components::sceneEntity("paper_0")) << c.name;
  }
}

TEST_F(PrintingRoomTest, TheTabsSwitchAndAPlacedMiniatureStaysHidden) {
  for (int j = 0; j < 4; ++j) giveArticle(j, j);
  enterFromTheDesk();
  ASSERT_TRUE(paper());
  // Index 1 is placed, so switching tabs must not touch that miniature.
  paper()->fillCurrentPage(1);  // the second miniature is on the paper

  press(room->m_distributionTabBtn);
  EXPECT_EQ(shown(room->m_layoutelements), "--");
  EXPECT_EQ(shown(room->m_distributionElements), "LLL");
  // The unplaced miniatures are hidden with the layout tab, while the placed one keeps the state
  // it had.
  EXPECT_EQ(miniatures(), "-L--");  // the placed one is left as it was
  EXPECT_TRUE(sameFrame(room->m_distributionTabBtn, frameX("distribution_tab_active")));
  EXPECT_TRUE(sameFrame(room->m_layoutTabBtn, frameX("layout_tab_inactive")));
  // The active tab gets depth 59 and the inactive one 58; pressing the other tab swaps the two
  // values.
  EXPECT_EQ(room->m_distributionTabBtn->depth, 59);
  EXPECT_EQ(room->m_layoutTabBtn->depth, 58);

  // Miniature 1 is hidden by hand before returning. The layout tab then shows the other three and
  // leaves this one hidden, which gives "L-LL".
  room->m_layoutPages[1]->set_visible(false);
  room->m_layoutPages[1]->set_active(false);
  press(room->m_layoutTabBtn);
  EXPECT_EQ(shown(room->m_layoutelements), "LL");
  EXPECT_EQ(shown(room->m_distributionElements), "---");
  EXPECT_EQ(miniatures(), "L-LL");
  EXPECT_TRUE(sameFrame(room->m_layoutTabBtn, frameX("layout_tab_active")));
  EXPECT_TRUE(sameFrame(room->m_distributionTabBtn, frameX("distribution_tab_inactive")));
  EXPECT_EQ(room->m_layoutTabBtn->depth, 59);
  EXPECT_EQ(room->m_distributionTabBtn->depth, 58);
}

TEST_F(PrintingRoomTest, PrintNeedsAFilledPageAndPapersInSomeDistrict) {
  struct Case {
    const char* name;
    bool filled;
    const char* district;  // null: nothing distributed
    bool keyboardUp;
    const char* prompt;  // "papers", "distribution" or "" (none)
    bool handsOver;
  };
  // The first case has papers in the west yet still shows only the papers prompt, because an
  // unfilled page is reported first. The last case is filled and distributed, but with the
  // keyboard up it neither prompts nor hands over.
  const Case cases[] = {
      {"nothing laid out", false, "west", false, "papers", false},
      {"nothing distributed", true, nullptr, false, "distribution", false},
      {"papers for the south only", true, "south", false, "", true},
      {"papers for the north only", true, "north", false, "", true},
      {"the soft keyboard is up", true, "east", true, "", false},
  };
  for (const auto& c : cases) {
    // Before each case, the article is given again, the coffee entries are cleared and the played
    // sounds are drained, so only this case's hand-over and sounds are counted.
    giveArticle(0, 0);
    coffee->entries.clear();
    takePlayed();
    enterFromTheDesk();
    if (c.filled) paper()->fillCurrentPage(0);
    if (c.district) tokens(c.district, 1000);
    if (c.keyboardUp) ui::SoftNumericKeyboard::Show();
    press(room->m_distributionTabBtn);
    press(printButton());
    // The keyboard is lowered after the press, so the next case starts with it down.
    ui::SoftNumericKeyboard::Hide();
    EXPECT_EQ(room->m_noPapersPrompt->visible, std::string(c.prompt) == "papers") << c.name;
    EXPECT_EQ(room->m_noDistributionPrompt->visible, std::string(c.prompt) == "distribution")
        << c.name;
    EXPECT_EQ(coffee->entries.size(), c.handsOver ? 1u : 0u) << c.name;
    if (c.handsOver) {
      EXPECT_EQ(current(), "CoffeeState") << c.name;
      // The hand-over is an EnterWith with null data and new_game false.
      auto with = coffee->entries[0].object_as<screenstates::EnterWith>();
      ASSERT_TRUE(with) << c.name;
      EXPECT_TRUE(with->data.is_null()) << c.name;
      EXPECT_FALSE(with->new_game) << c.name;
      auto played = takePlayed();
      // The envelope sound plays exactly once, and it is the last sound of the case.
      EXPECT_EQ(std::count(played.begin(), played.end(), "envelope_sound"), 1) << c.name;
      EXPECT_EQ(played.back(), "envelope_sound") << c.name;
    } else {
      EXPECT_EQ(current(), "DistributionState") << c.name;
      // Cases that stay in the room leave through the menu, so the room exits and clears before
      // the next entry.
      machine->set("MenuState");
    }
  }
}

TEST_F(PrintingRoomTest, F12LeavesForTheMenuFromEitherTab) {
  giveArticle(0, 0);
  for (bool districtTab : {false, true}) {
    menu->entries.clear();
    enterFromTheDesk();
    if (districtTab) press(room->m_distributionTabBtn);
    // Escape does not leave the room; only F12 does, and only on key-up. This holds on both tabs,
    // and leaving clears the miniatures.
    machine->keyup(key(zerv::system::input::Keycodes::escape));
    EXPECT_EQ(current(), "DistributionState") << districtTab;
    machine->keyup(key(zerv::system::input::Keycodes::f12));
    EXPECT_EQ(current(), "MenuState") << districtTab;
    EXPECT_EQ(menu->entries.size(), 1u) << districtTab;
    EXPECT_TRUE(room->m_layoutPages.empty()) << districtTab;
  }
}

class BenchTest : public ScreensOnTheCore {
 public:
  std::shared_ptr<TestState> bench;

  void SetUp() override {
    ScreensOnTheCore::SetUp();
    // Because the store is dropped, the four articles checked later can only come from entering
    // the bench.
    shipped::loadDocuments(documents);
    ArticleManager::Drop();  // the fixture's store read no articles
    bench = std::make_shared<TestState>(options("TestState"));
    machine->add(bench);
  }
  // The menu's hand-over when the tuning file names the bench: the desk's bundle, no payload.
  void enterFromTheMenu() {
    // Goes through the real loading screen with the desk's bundle and no data, so the bench
    // receives a null payload.
    machine->set("LoadingState", screenstates::HandOver::make("TestState",
                                                              ParcelManager::DESK_BUNDLE));
    ASSERT_EQ(current(), "TestState");
  }
};

TEST_F(BenchTest, ShowsTheOpinionWindowAnimatingTheFixedWeek) {
  enterFromTheMenu();
  EXPECT_TRUE(bench->m_stateTransitionData.is_null());
  // Journalist i holds article i of a fresh week of four.
  ASSERT_EQ(ArticleManager::getActiveArticleArray().size(), 4u);
  for (int i = 0; i < 4; ++i) {
    // Journalist i must hold both index i and the very same pointer as entry i of the active
    // array.
    auto j = JournalistManager::Get(i);
    EXPECT_EQ(j->get_articleIndex(), i);
    EXPECT_EQ(j->get_article(), ArticleManager::getActiveArticleArray()[static_cast<size_t>(i)]);
  }
  auto week = Profile::GetWeeklyData();
  ASSERT_TRUE(week);
  EXPECT_EQ(week->rebelDelta, 100);
  EXPECT_EQ(week->loyalistDelta, 200);
  auto parent = components::sceneEntity("parent");
  ASSERT_TRUE(parent);
  // The bench's parent entity is scaled by the resolution ratio.
  EXPECT_EQ(parent->get_scale()->x, utility::Resolution::get_ratio()->x);
  auto window = components::sceneComponent<components::opinion::OpinionWindow>(
      "opinion_window", components::opinion::OpinionWindow::NAME);
  // The opinion window found in the scene must be the same component the bench keeps.
  ASSERT_EQ(window, bench->m_opinionWindow);
  // The bars stand at the fixed fills and both camps gain: the gains grow out from under them
  // to the targets, rebels to one half, loyalists to 200 × 0.5 / 100, a full bar, with the
  // week's changes written under them.
  EXPECT_DOUBLE_EQ(window->m_rebelFillbar->get_fillPercentage(), 0);
  // The loyalist base bar starts at 0.3215 and the rebel bar at 0.
  EXPECT_NEAR(window->m_loyalistFillbar->get_fillPercentage(), 0.3215, 1e-9);
  // After ten steps, the gains have reached their targets while the base bars are unchanged.
  run(10);
  EXPECT_NEAR(window->m_rebelPositiveFillbar->get_fillPercentage(), 0.5, 1e-6);
  EXPECT_NEAR(window->m_loyalistPositiveFillbar->get_fillPercentage(), 1.0, 1e-6);
  EXPECT_DOUBLE_EQ(window->m_rebelFillbar->get_fillPercentage(), 0);
  EXPECT_NEAR(window->m_loyalistFillbar->get_fillPercentage(), 0.3215, 1e-9);
  EXPECT_EQ(window->m_rebelDeltaText->get_text(), "+100");
  EXPECT_EQ(window->m_loyalistDeltaText->get_text(), "+200");
  // No way out: nothing the player does leaves, and the menu never sees a hand-over.
  for (int button : {vesk::MouseButton::left, vesk::MouseButton::right}) {
    machine->mousedown(mouse(button));
    machine->mouseup(mouse(button));
  }
  for (int code : {zerv::system::input::Keycodes::f12, zerv::system::input::Keycodes::escape}) {
    machine->keydown(key(code));
    machine->keyup(key(code));
  }
  // Five more steps allow any delayed transition to run before the checks that the bench is still
  // current and that no recorder was entered.
  run(5);
  EXPECT_EQ(current(), "TestState");
  EXPECT_TRUE(menu->entries.empty());
  EXPECT_TRUE(coffee->entries.empty());
}

}  // namespace
