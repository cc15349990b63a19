// The desk screen's week on the headless core: the model it resets and scores, the steps a
// week starts with, the end-of-game check and sending the paper to print. The desk's own
// objects need the real desk pack (the display test builds them); here the screen builds only
// its fade sprite, so what is read is the week's logic and the hand-overs.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/distribution/DistributionOverlay.h"
#include "game/distribution/Sales.h"
#include "game/model/ArticleManager.h"
#include "game/model/GlobalVars.h"
#include "game/model/Journalist.h"
#include "game/model/JournalistManager.h"
#include "game/model/LetterManager.h"
#include "game/model/Profile.h"
#include "game/model/WeekManager.h"
#include "game/screens/DeskState.h"
#include "game/screens/ScreenSprites.h"
#include "game/utility/ActionList.h"
#include "tests/game/ScreensTestSupport.h"

namespace {

using screens_support::ScreensTest;
using screenstates::DeskState;

// Stands for the week's overlay, which needs the whole distribution's atlases and fonts.
class UnbuiltOverlay : public components::distribution::DistributionOverlay {
 public:
  // Builds the overlay through the base's Unbuilt constructor. The desk can hold it and tests can
  // compare its pointer without the distribution's atlases and fonts being loaded.
  UnbuiltOverlay() : DistributionOverlay(Unbuilt{}) {}
};

// Last week's board, done at once: its own rows and steps are the sales board's tests'.
class DoneSales : public components::distribution::Sales {
 public:
  DoneSales() : Sales(Unbuilt{}) {}
  // Calls the completion at once and in the same call, so whatever the desk chains after last
  // week's board starts without running any tween. An empty callback is skipped.
  void tween(Done onComplete) override {
    if (onComplete) onComplete();
  }
};

// The desk without its pack or the week's articles: only the fade sprite is built.
class BareDesk : public DeskState {
 public:
  using DeskState::DeskState;
  // Counts onCompleteLoad calls. It is 1 right after the first entry and 2 after one re-entry,
  // which shows each visit rebuilds the desk.
  int builds = 0;

  // Stands in for the real load and makes only the fade sprite, which the week's fade needs.
  // Everything else the pack would build is left out.
  void onCompleteLoad() override {
    ++builds;
    m_fadeSprite = screenstates::makeFadeSprite();
  }
  // Each call makes a new overlay. The send-to-print test compares pointers, so a second press
  // must not reach this again.
  std::shared_ptr<components::distribution::DistributionOverlay> makeDistributionOverlay()
      override {
    return std::make_shared<UnbuiltOverlay>();
  }
  // Last week's board only: the opinion window needs its atlases.
  void initWeekData() override {
    // Only last week's board is set up here; its tween completes instantly, and the opinion step
    // that follows it is queued next.
    m_lastWeekSales = std::make_shared<DoneSales>();
  }
};

// The real build, reached directly.
class BuildingDesk : public DeskState {
 public:
  using DeskState::DeskState;
  using DeskState::buildDesk;
};

class DeskScreenTest : public ScreensTest {
 public:
  // Empty article and letter documents, plus four journalist rows. JournalistManager::Get(0) to
  // Get(3) in the send-to-print tests depend on there being exactly these four.
  void SetUp() override {
    ScreensTest::SetUp();
    documents.text(ArticleManager::DOCUMENT, "");
    documents.text(LetterManager::DOCUMENT, "");
    documents.text(JournalistManager::DOCUMENT,
                   "Name;Alignment;Suspicion;Perks\nAnne;1;1;\nFrank;1;1;\nPhil;1;1;\nJulie;1;1;\n");
  }

  // Adds the desk to the machine and enters it with the new-game flag. The entry runs
  // onCompleteLoad before this returns, which is why builds is already 1.
  std::shared_ptr<BareDesk> enterDesk(bool newGame) {
    auto desk = std::make_shared<BareDesk>(options());
    machine->add(desk);
    machine->set("DeskState", screenstates::EnterWith::make(rt::Value(), newGame));
    return desk;
  }
  // Enters the already-added desk again without adding a second one. Each call is another visit
  // and another build.
  void reenter(bool newGame) {
    machine->set("DeskState", screenstates::EnterWith::make(rt::Value(), newGame));
  }
  // Installs the weekly deltas that calculateScore reads from the profile.
  static void weekDeltas(double rebel, double loyalist, double sensation) {
    auto w = std::make_shared<WeeklyData>();
    w->rebelDelta = rebel;
    w->loyalistDelta = loyalist;
    w->sensationDelta = sensation;
    Profile::SetWeeklyData(w);
  }
  // Long enough for the week captions and the fade (7.5 × the tween scale).
  void afterCaptions(const std::shared_ptr<DeskState>& desk) { run(desk, 8); }
};

TEST_F(DeskScreenTest, AContinuedWeekUpdatesTheScores) {
  struct Case {
    const char* name;
    double rebel, loyalist, sensation;
    double rebelDelta, loyalistDelta, sensationDelta;
    double wantRebel, wantLoyalist, wantSensation;
  };
  const Case cases[] = {
      {"gains add up", 50, 20, 0.5, 10, 5, 0.1, 60, 25, 0.6},
      {"a loss below zero stops at zero", 10, 5, 0.5, -30, -8, 0, 0, 0, 0.7},
      {"fractions are cut to whole points", 10, 10, 0.5, 2.7, -1.5, 0, 12, 8, 0.7},
      {"sensation is capped before the delta", 0, 0, 0.9, 0, 0, 0.05, 0, 0, 0.95},
      {"sensation never falls below zero", 0, 0, 0.1, 0, 0, 0.9, 0, 0, 0},
  };
  for (const auto& c : cases) {
    Profile::Reset(true);
    auto& p = Profile::Instance()->profileData;
    p.rebelScore = c.rebel;
    p.loyalistScore = c.loyalist;
    p.sensationScore = c.sensation;
    weekDeltas(c.rebelDelta, c.loyalistDelta, c.sensationDelta);
    DeskState(options()).calculateScore(rt::Value());
    EXPECT_DOUBLE_EQ(p.rebelScore, c.wantRebel) << c.name;
    EXPECT_DOUBLE_EQ(p.loyalistScore, c.wantLoyalist) << c.name;
    EXPECT_NEAR(p.sensationScore, c.wantSensation, 1e-12) << c.name;
  }
}

// The loyalist line is inclusive: 198 goes on and 199 ends. A currency of 0 holds the end even
// with no week left, while NaN does not. A NaN loyalist score fails the comparison, so it never
// ends the game early.
TEST_F(DeskScreenTest, TheGameEndsWhenNoWeekIsLeftOrTheLoyalistsAreSure) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    double currency;
    int week;
    double loyalist;
    bool ends;
  };
  const Case cases[] = {
      {"weeks left, loyalists below the line", 100000, 2, 198, false},
      {"weeks left, loyalists on the line", 100000, 2, 199, true},
      {"no week left", 100000, 6, 0, true},
      {"no money (a game not begun as new)", 0, 6, 500, false},
      {"money that is no number does not hold the end", nan, 6, 0, true},
      {"a loyalist score that is no number never ends early", 100000, 2, nan, false},
  };
  for (const auto& c : cases) {
    resetModel();
    WeekManager::MAX_NUM_WEEKS = 6;
    // With MAX_NUM_WEEKS at 6, ending six weeks leaves none.
    for (int i = 0; i < c.week; ++i) WeekManager::endWeek();
    auto& p = Profile::Instance()->profileData;
    p.currency = c.currency;
    p.loyalistScore = c.loyalist;
    EXPECT_EQ(DeskState(options()).checkWinConditions(), c.ends) << c.name;
  }
}

// Example: opinions 0.2, 0.4, 0.6 and 0.8 average 0.5 and give a rebel score of 100; all zeros
// give 0. The ID and the token count set before the reset must still be there afterwards.
TEST_F(DeskScreenTest, ANewGameResetsTheScoresAndCalendarButKeepsTheProfile) {
  struct Case {
    const char* name;
    double opinions[4];
    double wantRebel;
  };
  const Case cases[] = {
      {"mean opinion one half", {0.2, 0.4, 0.6, 0.8}, 100},
      {"no opinion at all", {0, 0, 0, 0}, 0},
  };
  for (const auto& c : cases) {
    WeekManager::MAX_NUM_WEEKS = 10;
    Profile::PushID("seen_before_the_game");
    for (int d = 0; d < 4; ++d) Profile::SetDistrictOpinion(d, c.opinions[d]);
    Profile::SetPaperTokenCount(37);
    auto& p = Profile::Instance()->profileData;
    p.sensationScore = 0.1;
    // Sensation goes from 0.1 to 1.0, and MAX_NUM_WEEKS from 10 back to 6.
    DeskState::resetModelForNewGame();
    EXPECT_EQ(WeekManager::MAX_NUM_WEEKS, 6) << c.name;
    EXPECT_EQ(WeekManager::getWeeksLeft(), 6) << c.name;
    EXPECT_DOUBLE_EQ(p.currency, 100000) << c.name;
    EXPECT_NEAR(p.rebelScore, c.wantRebel, 1e-9) << c.name;
    EXPECT_DOUBLE_EQ(p.loyalistScore, GlobalVars::LOYALIST_SUSPICION) << c.name;
    EXPECT_DOUBLE_EQ(p.sensationScore, 1.0) << c.name;
    EXPECT_TRUE(Profile::FindID("seen_before_the_game")) << c.name;
    EXPECT_EQ(Profile::GetPaperTokenCount(), 37) << c.name;
  }
}

// Music starts on entry, but play stays blocked until the captions and fade are over. No week has
// ended, so nothing is handed over.
TEST_F(DeskScreenTest, ANewGamePlaysTheLogoAndCaptionsThenAllowsPlay) {
  auto desk = enterDesk(true);
  EXPECT_EQ(desk->builds, 1);
  EXPECT_EQ(WeekManager::getWeek(), 0);
  EXPECT_TRUE(desk->m_options.musicStarted);
  EXPECT_FALSE(desk->m_options.allowPlay);
  afterCaptions(desk);
  EXPECT_TRUE(desk->m_options.allowPlay);
  EXPECT_TRUE(desk->m_options.logoDone);
  EXPECT_TRUE(loading->handOvers.empty());
}

TEST_F(DeskScreenTest, AContinuedWeekQueuesTheOpinionStepForTheNextClick) {
  WeekManager::MAX_NUM_WEEKS = 6;
  Profile::Instance()->profileData.currency = 100000;
  auto desk = enterDesk(false);
  // A continued week allows play at once. Its start step is only queued once the captions have
  // run.
  EXPECT_TRUE(desk->m_options.allowPlay);
  EXPECT_EQ(desk->m_weekStartActionList->get_size(), 0);
  afterCaptions(desk);
  // Last week's board and the opinion window have run; leaving them waits for a click.
  ASSERT_EQ(desk->m_weekStartActionList->get_size(), 1);
  // A right click leaves the queued step in place; only the left click below takes it.
  click(desk, vesk::MouseButton::right);
  EXPECT_EQ(desk->m_weekStartActionList->get_size(), 1);
  click(desk);
  EXPECT_EQ(desk->m_weekStartActionList->get_size(), 0);
  run(desk, 1);
  EXPECT_TRUE(desk->m_options.logoDone);
  EXPECT_TRUE(loading->handOvers.empty()) << "weeks are left: the game goes on";
}

// With MAX_NUM_WEEKS at 0 no week is left. The opinion step starts the fade, and the wait of 1 + 2
// × TWEEN_SCALE + 0.1 lets that fade finish before the single hand-over to EndState is read.
TEST_F(DeskScreenTest, WithNoWeekLeftTheOpinionStepEndsTheGameAfterTheFade) {
  WeekManager::MAX_NUM_WEEKS = 0;
  Profile::Instance()->profileData.currency = 100000;
  auto desk = enterDesk(false);
  afterCaptions(desk);
  click(desk);
  run(desk, 1 + 2 * GlobalVars::TWEEN_SCALE + 0.1);
  ASSERT_EQ(targets(), (std::vector<std::string>{"EndState"}));
  auto handOver = loading->handOvers[0];
  EXPECT_EQ(handOver->bundle, ParcelManager::END_BUNDLE);
  EXPECT_EQ(handOver->show_load, std::optional<bool>(false));
  auto with = handOver->enter_with.object_as<screenstates::EnterWith>();
  ASSERT_TRUE(with);
  EXPECT_FALSE(with->new_game);
}

TEST_F(DeskScreenTest, LastWeeksPendingStepNeverRunsAtThisWeeksFirstClick) {
  WeekManager::MAX_NUM_WEEKS = 0;
  Profile::Instance()->profileData.currency = 100000;
  auto desk = enterDesk(false);
  afterCaptions(desk);
  ASSERT_EQ(desk->m_weekStartActionList->get_size(), 1);
  // F12 leaves the desk with the opinion step still queued.
  desk->onkeyup(key(zerv::system::input::Keycodes::f12));
  ASSERT_EQ(targets(), (std::vector<std::string>{"MenuState"}));
  // Back to the desk before the left step was clicked: the first click of this visit finds
  // nothing of the last one, so the game is not ended by it.
  reenter(true);
  EXPECT_EQ(desk->m_weekStartActionList->get_size(), 0);
  click(desk);
  run(desk, 3);
  EXPECT_EQ(targets(), (std::vector<std::string>{"MenuState"}));
}

TEST_F(DeskScreenTest, F12GoesToTheMenuEvenDuringTheCaptions) {
  auto desk = enterDesk(true);
  run(desk, 2);
  // Escape hands nothing over. F12 at two seconds, well inside the eight of the captions, still
  // goes to the menu bundle.
  desk->onkeyup(key(zerv::system::input::Keycodes::escape));
  EXPECT_TRUE(loading->handOvers.empty());
  desk->onkeyup(key(zerv::system::input::Keycodes::f12));
  ASSERT_EQ(targets(), (std::vector<std::string>{"MenuState"}));
  EXPECT_EQ(loading->handOvers[0]->bundle, ParcelManager::MENU_BUNDLE);
}

TEST_F(DeskScreenTest, SendToPrintNeedsAnArticleAndMakesTheOverlayOnce) {
  struct Case {
    const char* name;
    // Per journalist: holds an article, away this week.
    bool holds[4];
    // A journalist away for two weeks does not count as present, so in the first case journalists
    // 2 and 3 need no article.
    bool away[4];
    bool sends;
  };
  const Case cases[] = {
      {"every present journalist holds one", {true, true, false, false},
       {false, false, true, true}, true},
      {"nobody holds one and nobody is at work", {false, false, false, false},
       {true, true, true, true}, false},
  };
  auto desk = enterDesk(true);
  for (const auto& c : cases) {
    // Re-entering before each case clears the overlay and the sent flag from the last case.
    reenter(true);
    for (int i = 0; i < 4; ++i) {
      auto j = JournalistManager::Get(i);
      ASSERT_TRUE(j) << c.name;
      j->set_articleIndex(c.holds[i] ? i : -1);
      j->set_weekAbsence(c.away[i] ? 2 : 0);
    }
    desk->onSendToPrint();
    EXPECT_EQ(desk->m_distributionOverlay != nullptr, c.sends) << c.name;
    EXPECT_EQ(desk->m_sendPressed, c.sends) << c.name;
    auto first = desk->m_distributionOverlay;
    desk->onSendToPrint();
    // The second press keeps the same overlay pointer whether or not the first press made one.
    EXPECT_EQ(desk->m_distributionOverlay, first) << c.name << ": a second press makes nothing";
  }
}

TEST_F(DeskScreenTest, EveryVisitStartsWithNothingSentAndNoOverlay) {
  auto desk = enterDesk(true);
  for (int i = 0; i < 4; ++i) JournalistManager::Get(i)->set_articleIndex(i);
  // Calls sendToPrint directly rather than onSendToPrint. The overlay must exist before the
  // re-entry for the clearing to be seen.
  desk->sendToPrint();
  ASSERT_TRUE(desk->m_distributionOverlay);
  reenter(false);
  EXPECT_FALSE(desk->m_distributionOverlay);
  EXPECT_FALSE(desk->m_sendPressed);
  EXPECT_EQ(desk->builds, 2);
}

TEST_F(DeskScreenTest, AMissingDeskAssetIsNamedWhenTheDeskIsBuilt) {
  // The missing assets are named before any build is tried: the pack path, the week font and the
  // mailbox outline.
  auto missing = DeskState::missingAssets();
  auto names = [&](const std::string& what) {
    return std::find(missing.begin(), missing.end(), what) != missing.end();
  };
  EXPECT_TRUE(names("pack assets/textures/packs/desk"));
  EXPECT_TRUE(names("font Qordo26week"));
  EXPECT_TRUE(names("outline assets/polygons/mailbox.txt"));
  BuildingDesk desk(options());
  try {
    // Runs the real build. Without the desk pack it must throw a runtime_error whose text contains
    // the pack path.
    desk.buildDesk();
    FAIL() << "the desk was built without its pack";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("assets/textures/packs/desk"), std::string::npos)
        << error.what();
  }
}

}  // namespace
