// The screens' frame on a headless engine: the loading screen's hand-over (scene emptied,
// bundle loaded once, target entered with its payload, a failed item reported without holding
// the screen up), the band's paper count, and the menu's reading of the tuning variables.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/Screen.h"
#include "engine/core/States.h"
#include "engine/core/Vesk.h"
#include "engine/resources/Parcel.h"
#include "engine/resources/ResourceHooks.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "game/Main.h"
#include "game/model/GlobalVars.h"
#include "game/model/ParcelManager.h"
#include "game/screens/HandOver.h"
#include "game/screens/LoadingState.h"
#include "game/screens/MenuState.h"
#include "game/utility/GameLog.h"
#include "game/utility/Resolution.h"
#include "platform/RegisterTypes.h"
#include "platform/timer/Timer.h"
#include "renderer/math/Vector.h"
#include "runtime/Clock.h"
#include "tests/engine/ResourceTestSupport.h"
#include "tests/game/ModelTestSupport.h"
#include "tests/support/PlatformClock.h"

namespace {

using screenstates::HandOver;

// A screen that writes what it is entered and left with.
class Target : public screenstates::ScreenState {
 public:
  // The log is borrowed, not owned; the fixture's vector outlives each Target because TearDown
  // drops the machine and the target first.
  Target(const rt::RecordPtr& options, std::vector<std::string>* log)
      : ScreenState(options), log(log) {}
  std::vector<std::string>* log;
  // Lets tests read the payload passed through the loading screen; each later entry overwrites it,
  // for example with null.
  rt::Value enteredWith;
  void onenter(const rt::Value& payload) override {
    enteredWith = payload;
    log->push_back("enter " + name);
  }
  void onleave(const rt::Value& payload) override { log->push_back("leave " + name); }
  void onWindowSized(const rt::RecordPtr& event) override { log->push_back("sized " + name); }
};

class ScreenFrame : public ::testing::Test {
 protected:
  std::vector<std::string> log;
  std::vector<std::string> warnings;
  MemoryDocuments documents;
  std::unique_ptr<testsupport::FakeTimer> timer;
  std::shared_ptr<vesk::Core> core;
  std::shared_ptr<vesk::States> machine;
  std::shared_ptr<screenstates::LoadingState> loading;
  std::shared_ptr<Target> target;

  // The clock is pinned and the document published before the resource hook points at its cache,
  // so the loading screen finds assets/a.json.
  void SetUp() override {
    zerv::register_types();
    // Time stays at 0, so only the fake timer's advance moves deferred work forward.
    rt::Clock::set_override([] { return 0.0; });
    testsupport::install_platform_clock();
    resetModel();
    // This is the only document present, so any other id in a bundle list fails to load.
    documents.json("assets/a.json", rt::json_parse(R"({"a": 1})"));
    documents.publish();
    vesk::ResourceHooks::set_resources([this] { return documents.cache; });
    timer = std::make_unique<testsupport::FakeTimer>();
    // The headless cache holds no loading atlas; that report is not what these tests check.
    GameLog::setSink([this](const std::string& line) {
      // A rfind at position 0 is a prefix test: lines starting with that text are dropped, and
      // every other line is kept for comparison.
      if (line.rfind("loading screen: its atlas", 0) != 0) warnings.push_back(line);
    });
    core = vesk::Core::create(nullptr, nullptr);
    core->screen = vesk::Screen::create(core.get(), 960, 640);
    vesk::Vesk::scene = vesk::Scene::create("screens");
    // The bundles are set up here, and the bundle helper reuses SPLASH_BUNDLE's parcel.
    ParcelManager::InitBundles();
    machine = std::make_shared<vesk::States>();
    auto options = rt::Record::make({{"machine", rt::Value(machine)}});
    loading = screenstates::LoadingState::create(options);
    machine->add(loading);
    target = std::make_shared<Target>(
        rt::Record::make({{"machine", rt::Value(machine)}, {"name", "Target"}}), &log);
    machine->add(target);
  }

  // Undoes SetUp roughly in reverse order: the screens go before the parcels and scene they use,
  // then the core and engine globals, then the hooks, sink, timer and clock. This keeps any global
  // from leaking into the next test.
  void TearDown() override {
    machine->destroy();
    machine = nullptr;
    loading = nullptr;
    target = nullptr;
    ParcelManager::reset();
    vesk::Vesk::scene->empty();
    core->ondestroy();
    core = nullptr;
    vesk::Vesk::reset();
    timer = nullptr;
    vesk::ResourceHooks::reset();
    MemoryDocuments::unpublish();
    GameLog::setSink({});
    zerv::api::Timer::reset();
    rt::Clock::reset();
    GlobalVars::reset();
  }

  // The bundle shares the splash bundle's parcel, so its loads fire the progress events counted
  // below; the list is raw JSON text that the loading screen reads later.
  BundlePtr bundle(const std::string& list) {
    auto b = std::make_shared<BundleRecord>();
    b->parcel = ParcelManager::SPLASH_BUNDLE->parcel;
    b->resource_list = list;
    return b;
  }

  // Returns the counter's index in counters; the shared pointer keeps the count alive inside the
  // handler after the call returns.
  int progressEvents() {
    auto counter = std::make_shared<int>(0);
    ParcelManager::SPLASH_BUNDLE->parcel->on(
        vesk::ParcelEvent::progress, vesk::EmitHandler([counter](const rt::Value&) { ++*counter; }));
    counters.push_back(counter);
    return static_cast<int>(counters.size()) - 1;
  }
  std::vector<std::shared_ptr<int>> counters;
};

TEST_F(ScreenFrame, AHandOverEmptiesTheSceneLoadsTheBundleOnceThenEntersTheTarget) {
  auto inScene = vesk::Entity::create(rt::Record::make({{"name", "old"}}));
  // The no_scene flag keeps this entity out of the scene, so emptying the scene must leave it
  // alive; it is destroyed by hand at the end.
  auto outside = vesk::Entity::create(rt::Record::make({{"name", "kept"}, {"no_scene", true}}));
  auto b = bundle(R"({"json": [{"id": "assets/a.json"}]})");
  const int progress = progressEvents();
  const rt::Value payload = screenstates::EnterWith::make(rt::Value(), true);
  // The scene is emptied at once, but entering Target waits until the bundle has loaded.
  machine->set("LoadingState", HandOver::make("Target", b, std::nullopt, payload));

  EXPECT_TRUE(inScene->destroyed);
  EXPECT_FALSE(outside->destroyed);
  EXPECT_TRUE(log.empty()) << "entered before its bundle loaded";
  // Advancing 5 lets the deferred load run; a list with one item gives exactly one progress event.
  timer->advance(5);
  ASSERT_EQ(log, std::vector<std::string>{"enter Target"});
  EXPECT_EQ(machine->current_state, target);
  EXPECT_EQ(target->enteredWith.object_as<screenstates::EnterWith>(),
            payload.object_as<screenstates::EnterWith>());
  EXPECT_TRUE(b->loaded);
  EXPECT_EQ(*counters[progress], 1);

  // Back through the loading screen with the same bundle: entered at once, nothing loads,
  // and the scene is still emptied first.
  auto again = vesk::Entity::create(rt::Record::make({{"name", "again"}}));
  // The same bundle b is already loaded, so Target is entered at once with no payload, which
  // resets enteredWith to null.
  machine->set("LoadingState", HandOver::make("Target", b, false));
  EXPECT_TRUE(again->destroyed);
  // The leave comes from switching to the loading screen while Target is current; the second enter
  // follows without advancing the timer.
  EXPECT_EQ(log, (std::vector<std::string>{"enter Target", "leave Target", "enter Target"}));
  EXPECT_EQ(machine->current_state, target);
  EXPECT_TRUE(target->enteredWith.is_null());
  timer->advance(5);
  // Still 1 after advancing, so the loaded bundle was not fetched again.
  EXPECT_EQ(*counters[progress], 1);
  EXPECT_EQ(log.size(), 3u);
  // Each entry writes one screen line to the sink, so two entries give two identical lines.
  EXPECT_EQ(warnings, (std::vector<std::string>{"screen: Target", "screen: Target"}));
  outside->destroy();
}

TEST_F(ScreenFrame, AFailedItemIsReportedWithItsIdAndTheTargetIsStillEntered) {
  // The missing item is listed first, so the test shows that loading carries on past a failure and
  // still enters Target.
  auto b = bundle(R"({"json": [{"id": "assets/missing.json"}, {"id": "assets/a.json"}]})");
  machine->set("LoadingState", HandOver::make("Target", b));
  timer->advance(5);
  EXPECT_EQ(log, std::vector<std::string>{"enter Target"});
  ASSERT_FALSE(warnings.empty());
  // The warning must start with the loading prefix and name the failed id somewhere after it.
  EXPECT_EQ(warnings[0].rfind("loading Target: ", 0), 0u) << warnings[0];
  EXPECT_NE(warnings[0].find("assets/missing.json"), std::string::npos) << warnings[0];
}

TEST_F(ScreenFrame, AHandOverWithoutABundleOrWithABrokenListDoesNotHoldTheGame) {
  // An empty record is not a hand-over: the loading screen reports it once and enters nothing.
  machine->set("LoadingState", rt::Value(rt::Record::make()));
  EXPECT_TRUE(log.empty());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "loading screen: entered without a hand-over naming a bundle");
  // An unparsable list enters Target at once without advancing the timer, so a broken list counts
  // as nothing to load.
  machine->set("LoadingState", HandOver::make("Target", bundle("{not json")));
  EXPECT_EQ(log, std::vector<std::string>{"enter Target"});
}

TEST_F(ScreenFrame, AWindowSizeChangeRescalesAndReachesEveryScreenShowingOrNot) {
  auto other = std::make_shared<Target>(
      rt::Record::make({{"machine", rt::Value(machine)}, {"name", "Other"}}), &log);
  machine->add(other);
  // Other is made current, so Target is a screen not showing, and both must still get the size
  // event.
  machine->set("Other");
  log.clear();
  Main game;
  // Main gets the test's machine so its resize handler reaches these two screens.
  game.m_screenStates = machine;
  game.onwindowsized(rt::json_parse(R"({"event": {"x": 1440, "y": 810}})").as_record());
  EXPECT_EQ(log, (std::vector<std::string>{"sized Other", "sized Target"}));
  EXPECT_EQ(utility::Resolution::get_ratio()->x, 3);
  // Without sizes the window counts as 0 by 0: nothing is scaled, nothing fails.
  game.onwindowsized(rt::Record::make());
  EXPECT_EQ(utility::Resolution::get_ratio()->x, 0);
  // The resolution is shared state; dropping it keeps later tests from seeing this ratio.
  utility::Resolution::Drop();
}

TEST(LoadingBand, PapersFillTheWidthWithTwoToSpareAndNoneWithoutAWidth) {
  const struct {
    double screen, paper;
    int count;
  } cases[] = {{960, 200, 6}, {1000, 200, 7}, {960, 0, 0}, {0, 200, 2}, {960, -5, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(screenstates::LoadingState::paperCount(c.screen, c.paper), c.count)
        << c.screen << " " << c.paper;
}

class MenuVariables : public ::testing::Test {
 protected:
  MemoryDocuments documents;
  std::vector<std::string> warnings;
  // Built with an empty options record, because these tests use only loadVariables and need no
  // machine.
  std::shared_ptr<screenstates::MenuState> menu =
      std::make_shared<screenstates::MenuState>(rt::Record::make());

  void SetUp() override {
    // GlobalVars are static, so they are reset on both sides of each test, back to defaults such
    // as 80000 starting papers.
    GlobalVars::reset();
    documents.publish();
    GameLog::setSink([this](const std::string& line) { warnings.push_back(line); });
  }
  void TearDown() override {
    GameLog::setSink({});
    MemoryDocuments::unpublish();
    GlobalVars::reset();
  }
  // Replaces the variables document in the in-memory store and reads it again, so one test can
  // load several documents in turn.
  void load(const std::string& text) {
    documents.json(screenstates::MenuState::VARIABLES, rt::json_parse(text));
    menu->loadVariables();
  }
};

TEST_F(MenuVariables, TheDocumentSetsTheValuesItNamesAndKeepsTheOthers) {
  // Set before loading and absent from the document, so it shows that values the document does not
  // name are kept.
  GlobalVars::NORTH_REBEL = 0.3;
  load(R"({"variables": {"district_multiplier": 1.25, "starting_papers": 5000,
           "starting_week": 0, "loyalist_suspicion": 10, "state": "intro", "ids": []}})");
  EXPECT_EQ(GlobalVars::DISTRICT_MULTIPLIER, 1.25);
  EXPECT_EQ(GlobalVars::STARTING_PAPERS, 5000);
  EXPECT_EQ(GlobalVars::LOYALIST_SUSPICION, 10);
  EXPECT_EQ(GlobalVars::START_STATE, "intro");
  EXPECT_TRUE(GlobalVars::storyIds().empty());
  EXPECT_EQ(GlobalVars::NORTH_REBEL, 0.3);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(MenuVariables, NumbersMayBeWrittenAsTextAndTruncateWhereIntegersAreNeeded) {
  const struct {
    const char* value;
    double multiplier;
  } cases[] = {{"0.9", 0.9}, {"\"0.9\"", 0.9}, {"\" 1.5e1x\"", 15}};
  for (const auto& c : cases) {
    load(std::string(R"({"variables": {"district_multiplier": )") + c.value + "}}");
    EXPECT_EQ(GlobalVars::DISTRICT_MULTIPLIER, c.multiplier) << c.value;
  }
  load(R"({"variables": {"starting_papers": 12.9}})");
  // Where an integer is needed, 12.9 truncates to 12 instead of rounding to 13.
  EXPECT_EQ(GlobalVars::STARTING_PAPERS, 12);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(MenuVariables, ARefusedOrMissingDocumentIsReportedAndChangesNothing) {
  // One bad value refuses the whole document: starting_papers 9 is not applied either and stays at
  // the default 80000.
  load(R"({"variables": {"starting_papers": 9, "district_multiplier": "abc"}})");
  EXPECT_EQ(GlobalVars::STARTING_PAPERS, 80000);
  EXPECT_EQ(GlobalVars::DISTRICT_MULTIPLIER, 1.0);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0],
            "assets/documents/variables.json: tuning value \"district_multiplier\" must be a "
            "number; the tuning values stay as they were");
  // With the documents unpublished the file is not loaded at all, which gives a second, different
  // report.
  MemoryDocuments::unpublish();
  menu->loadVariables();
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[1],
            "assets/documents/variables.json: not loaded; the tuning values stay as they were");
}

TEST_F(MenuVariables, StoryIdsAreTextsAndAnythingButAListCountsAsNone) {
  // Only records whose id is text or a number count, and 7 becomes the text "7"; the record
  // without an id and the bare 3 are skipped.
  load(R"({"variables": {"ids": [{"id": "a"}, {"id": 7}, {"other": 1}, 3]}})");
  EXPECT_EQ(GlobalVars::storyIds(), (std::vector<std::string>{"a", "7"}));
  // A record in place of a list leaves IDS as an array that yields no story ids.
  load(R"({"variables": {"ids": {"id": "a"}}})");
  EXPECT_TRUE(GlobalVars::IDS.is_array());
  EXPECT_TRUE(GlobalVars::storyIds().empty());
  // A null IDS also gives an empty list instead of failing.
  GlobalVars::IDS = rt::Value();
  EXPECT_TRUE(GlobalVars::storyIds().empty());
}

TEST_F(MenuVariables, AnUnknownStartScreenIsReported) {
  load(R"({"variables": {"state": "credits"}})");
  // The unknown name is still stored; the warning is the only sign of it, and the menu stays.
  EXPECT_EQ(GlobalVars::START_STATE, "credits");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0],
            "assets/documents/variables.json: unknown start screen \"credits\"; the menu stays");
}

}  // namespace
