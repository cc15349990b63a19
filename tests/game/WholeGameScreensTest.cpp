// Whole games on the headless core, played through the real screens: the loading screen's
// hand-overs, the desk's week (score update, last week's sales board, the opinion window, the
// end check, send to print), the distribution overlay's end of turn and week computation, the
// coffee break and the end screen. Only what the desk would draw is left out. A scripted
// player edits, lays out and distributes each week's paper in one of three ways, and clicks
// through whatever waits for a click, until the game ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/States.h"
#include "engine/scene/Scene.h"
#include "engine/visuals/Sprite.h"
#include "game/desk/Letter.h"
#include "game/distribution/DistributionOverlay.h"
#include "game/distribution/DistrictDistribution.h"
#include "game/layout/LayoutPaper.h"
#include "game/model/DialogManager.h"
#include "game/model/LetterManager.h"
#include "game/screens/CoffeeState.h"
#include "game/screens/DeskState.h"
#include "game/screens/EndState.h"
#include "game/screens/HandOver.h"
#include "game/screens/LoadingState.h"
#include "game/screens/ScreenSprites.h"
#include "game/utility/ActionList.h"
#include "game/utility/GameLog.h"
#include "game/utility/Jukebox.h"
#include "platform/timer/Timer.h"
#include "tests/game/DistributionFlowSupport.h"
#include "tests/game/EditorMoves.h"
#include "tests/game/ShippedDocuments.h"
#include "tests/game/WidgetsSupport.h"

namespace {

using components::distribution::DistributionOverlay;
using screenstates::DeskState;

// Bold: every article edited the rebels' way, the boldest handed out; meek: edited the
// Bureau's way with every line the Bureau could object to struck, the meekest handed out;
// mixed: each article one way or the other at random, handed out at random. The stock goes
// out evenly, except for the bold player who floods the big districts.
enum class Behaviour { Bold, BoldFlooding, Meek, Mixed };

const char* nameOf(Behaviour b) {
  switch (b) {
    case Behaviour::Bold: return "bold";
    case Behaviour::BoldFlooding: return "bold, flooding the big districts";
    case Behaviour::Meek: return "meek";
    default: return "mixed";
  }
}

// The desk without its pictures. The week's model steps, the week cycle and the overlay are
// the real screen's; the build only makes the fade and lets the week's letters take effect,
// as the desk's letters do when they are laid out.
class HeadlessDesk : public DeskState {
 public:
  using DeskState::DeskState;
  int lettersThisWeek = 0;

 protected:
  void buildDesk() override {
    auto letters = LetterManager::GetLettersByRequirements();
    lettersThisWeek = static_cast<int>(letters.size());
    for (const auto& letter : letters) std::make_shared<components::desk::Letter>(letter, 0);
    m_fadeSprite = screenstates::makeFadeSprite();
  }
};

// Stands in for the menu the end screen returns to.
class MenuStub : public screenstates::ScreenState {
 public:
  explicit MenuStub(const rt::RecordPtr& options) : ScreenState(options) {}
  int entries = 0;
  void onenter(const rt::Value&) override { ++entries; }
};

struct Outcome {
  std::string ending;  // empty: the game never reached the end screen
  int weeks = 0;       // desk weeks played to the end, the last (ending) one not counted
  double rebel = 0, loyalist = 0;
  std::vector<std::string> problems;
  std::string trace;  // the scores week by week, for failure messages
};

class WholeGameScreensTest : public flow_test::FlowTest {
 public:
  std::shared_ptr<vesk::States> machine;
  std::shared_ptr<HeadlessDesk> desk;
  std::shared_ptr<screenstates::CoffeeState> coffee;
  std::shared_ptr<screenstates::EndState> end;
  std::shared_ptr<MenuStub> menu;
  std::vector<std::string> logged;

  void SetUp() override {
    FlowTest::SetUp();
    shipped::loadDocuments(documents);
    Sounds::Drop();
    // No sound service: the desk's music playlist needs the platform's audio behind it.
    vesk::Vesk::audio = nullptr;
    salesAndWindowPacks();
    GameLog::setSink([this](const std::string& line) { logged.push_back(line); });
    vesk::Debug::trace_hook = [this](const rt::Value& v, const rt::RecordPtr&) {
      logged.push_back(v.is_string() ? v.as_string() : "?");
    };
  }
  void TearDown() override {
    endGame();
    GameLog::setSink({});
    vesk::Debug::trace_hook = nullptr;
    JournalistManager::Drop();
    LetterManager::Drop();
    DialogManager::Drop();
    Jukebox::Drop();
    FlowTest::TearDown();
  }

  // Last week's sales board, the opinion window and the end screen's pictures.
  static void salesAndWindowPacks() {
    widgets_support::installAtlas("print", 512, 512, {{"opinion", 0, 0, 301, 333}});
    for (const char* bar : {"bar_large_normal", "bar_large_gained", "bar_large_lost",
                            "bar_large_bracket"})
      widgets_support::installBarAtlas(bar);
    distribution_support::fakePack(
        "end", {{"demo_end", 480, 270}, {"good_ending_2", 480, 270}, {"bad_ending_2", 480, 270}});
  }

  // The screens the game registers for a week's cycle; every bundle counts as loaded, so each
  // hand-over passes through the loading screen at once, as it does once a bundle is in.
  void registerScreens() {
    machine = std::make_shared<vesk::States>();
    auto options = [this](const char* name) {
      return rt::Record::make({{"name", name}, {"machine", rt::Value(machine)}});
    };
    ParcelManager::InitBundles();
    for (const auto& bundle : {ParcelManager::DESK_BUNDLE, ParcelManager::COFFEE_BREAK_BUNDLE,
                               ParcelManager::END_BUNDLE, ParcelManager::MENU_BUNDLE,
                               ParcelManager::PRINT_BUNDLE})
      bundle->loaded = true;
    machine->add(screenstates::LoadingState::create(options("LoadingState")));
    desk = std::make_shared<HeadlessDesk>(options("DeskState"));
    coffee = std::make_shared<screenstates::CoffeeState>(options("CoffeeState"));
    end = std::make_shared<screenstates::EndState>(options("EndState"));
    menu = std::make_shared<MenuStub>(options("MenuState"));
    for (const std::shared_ptr<vesk::State>& s :
         std::vector<std::shared_ptr<vesk::State>>{desk, coffee, end, menu})
      machine->add(s);
  }

  // Drops the screens and whatever the last game left in the scene and the tweens.
  void endGame() {
    if (machine) machine->destroy();
    machine = nullptr;
    desk = nullptr;
    coffee = nullptr;
    end = nullptr;
    menu = nullptr;
    vesk::tween::Actuate::reset();
    vesk::tween::actuators::SimpleActuator::reset_statics();
    MouseEventHandler::Reset();
    scene->empty();
  }

  std::string current() const {
    return machine && machine->current_state ? machine->current_state->name : "";
  }

  void frame(double dt) {
    now += dt;
    vesk::tween::actuators::SimpleActuator::on_internal_update(dt);
    zerv::api::Timer::update();
    machine->update(dt);
  }
  void leftClick() {
    auto e = std::make_shared<vesk::MouseEvent>();
    e->button = vesk::MouseButton::left;
    machine->mousedown(e);
    machine->mouseup(e);
  }

  static bool atWork(int i) {
    auto j = JournalistManager::Get(i);
    return j && !j->get_resigned() && j->get_weekAbsence() == 0;
  }

  // The editor's desk work: every article edited the player's way, then one handed to each
  // journalist at work, the boldest (or meekest) first.
  void editAndHandOut(Behaviour behaviour, std::mt19937& rng) {
    auto& active = ArticleManager::getActiveArticleArray();
    std::vector<int> order(active.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    for (int i : order) {
      auto& a = *active[static_cast<size_t>(i)];
      const bool bold = behaviour == Behaviour::Bold || behaviour == Behaviour::BoldFlooding;
      int side = bold ? 1 : behaviour == Behaviour::Meek ? -1 : (rng() % 2 ? 1 : -1);
      editor_moves::edit(a, side);
      if (behaviour == Behaviour::Meek) {
        // Everything the Bureau could object to goes, down to the headline.
        for (auto& line : a.content)
          if (line->rebel > 0) line->scratched = true;
        editor_moves::resum(a);
      }
    }
    auto rebelOf = [&](int i) { return active[static_cast<size_t>(i)]->rebelSum; };
    if (behaviour == Behaviour::Bold || behaviour == Behaviour::BoldFlooding)
      std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return rebelOf(a) > rebelOf(b); });
    else if (behaviour == Behaviour::Meek)
      std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return rebelOf(a) < rebelOf(b); });
    else
      std::shuffle(order.begin(), order.end(), rng);
    size_t next = 0;
    for (int j = 0; j < 4 && next < order.size(); ++j)
      if (atWork(j)) JournalistManager::Get(j)->giveArticle(order[next++]);
  }

  // The overlay's work: every article on the pages in the order of the staff, the stock split
  // over the four districts with the sliders' own rule, then "send to stores".
  static void layOutAndSend(const std::shared_ptr<DistributionOverlay>& overlay,
                            Behaviour behaviour) {
    auto paper = std::dynamic_pointer_cast<components::LayoutPaper>(
        overlay->m_layoutPaperPickedUp->get(components::LayoutPaper::NAME));
    ASSERT_TRUE(paper);
    for (int j = 0; j < 4; ++j) {
      auto journalist = JournalistManager::Get(j);
      if (!journalist || journalist->get_articleIndex() == -1) continue;
      paper->fillCurrentPage(journalist->get_articleIndex());
      paper->nextPage();
    }
    overlay->showDistribution();
    const double flooding[] = {0.1, 0.2, 0.3, 0.4};
    const double even[] = {0.25, 0.25, 0.25, 0.25};
    const double* shares = behaviour == Behaviour::BoldFlooding ? flooding : even;
    for (size_t d = 0; d < 4; ++d) {
      overlay->m_districts[d]->set_distributionValue(shares[d]);
      overlay->onSliderChange(overlay->m_districts[d]->get_slider());
    }
    overlay->tryEndTurn();
  }

  Outcome play(uint32_t seed, Behaviour behaviour) {
    Outcome out;
    std::mt19937 rng(seed);
    ModelRandom::reset(seed);
    resetModel();
    utility::forgetReports();
    Sounds::Drop();
    auto variables = ParcelManager::findJson("assets/documents/variables.json");
    GlobalVars::applyVariables(variables->asset->json, "assets/documents/variables.json");
    Profile::Reset(true);
    for (const auto& id : GlobalVars::storyIds()) Profile::PushID(id);
    registerScreens();
    logged.clear();

    auto problem = [&](const std::string& what) {
      out.problems.push_back("week " + std::to_string(WeekManager::getWeek()) + ": " + what);
    };
    std::set<std::string> articlesSeen;
    const double dt = 0.05;
    // A week takes well under a minute of game time: the intro or the board, a few clicks, the
    // fade, the dialog; twice that bounds a stalled one.
    const int framesPerWeek = static_cast<int>(120 / dt);
    int deskEntries = 0, framesThisWeek = 0, coffeeWait = 0;
    bool worked = false;
    std::shared_ptr<DistributionOverlay> sent;
    std::string last;

    try {
      machine->set("DeskState", screenstates::EnterWith::make(rt::Value(), true));
      for (;;) {
        const std::string screen = current();
        if (screen != last) {
          if (screen == "DeskState") {
            ++deskEntries;
            framesThisWeek = 0;
            worked = false;
            sent = nullptr;
            std::ostringstream line;
            line << "[w" << WeekManager::getWeek() << " r" << Profile::GetRebelScore() << " l"
                 << Profile::GetLoyalistScore() << " letters " << desk->lettersThisWeek << "]";
            out.trace += line.str();
            auto& active = ArticleManager::getActiveArticleArray();
            const size_t want = WeekManager::getWeek() == 0 ? 4 : 7;
            std::set<std::string> ids;
            for (const auto& a : active)
              if (a) ids.insert(a->id);
            if (active.size() != want || ids.size() != want)
              problem("the desk has " + std::to_string(ids.size()) + " different articles, not " +
                      std::to_string(want));
          }
          if (screen == "CoffeeState") coffeeWait = 0;
          last = screen;
        }
        if (screen == "EndState" || screen == "MenuState") break;
        if (screen != "DeskState" && screen != "CoffeeState") {
          problem("stopped on \"" + screen + "\"");
          break;
        }
        if (++framesThisWeek > framesPerWeek) {
          problem("the week stalls on " + screen);
          break;
        }
        frame(dt);
        // The break chooses its dialog on its first frame; none left means a store ran dry.
        if (screen == "CoffeeState" && coffeeWait++ == 0 && !coffee->m_dialogs)
          problem("the coffee break found no dialog");
        if (current() != screen) continue;

        if (screen == "DeskState") {
          if (desk->m_weekStartActionList && desk->m_weekStartActionList->get_size() > 0) {
            leftClick();
          } else if (!worked && desk->m_options.logoDone && desk->m_options.allowPlay) {
            worked = true;
            editAndHandOut(behaviour, rng);
            desk->onSendToPrint();
            if (!desk->m_distributionOverlay) {
              problem("send to print made no overlay");
              break;
            }
            sent = desk->m_distributionOverlay;
            layOutAndSend(sent, behaviour);
            if (!sent->endingTurn()) {
              problem("send to stores did not end the turn");
              break;
            }
            for (int j = 0; j < 4; ++j) {
              auto journalist = JournalistManager::Get(j);
              if (auto a = journalist ? journalist->get_article() : nullptr) {
                articlesSeen.insert(a->id);
                if (!Profile::FindID(a->id)) problem("printed article " + a->id + " not recorded");
              }
            }
          }
        } else if (screen == "CoffeeState") {
          // One click a second, past the break's own click cooldown.
          if (coffeeWait % static_cast<int>(1 / dt) == 0) leftClick();
        }
      }
    } catch (const std::exception& e) {
      problem(std::string("raised: ") + e.what());
    }

    out.weeks = deskEntries - 1;
    out.rebel = Profile::GetRebelScore();
    out.loyalist = Profile::GetLoyalistScore();
    if (current() == "EndState") {
      auto chosen = screenstates::EndState::chooseEnding(WeekManager::getWeeksLeft(),
                                                         out.loyalist, out.rebel);
      if (!chosen) problem("the end screen chose no ending");
      std::vector<std::string> shown;
      for (const char* name :
           {"bankrupt_ending", "good_ending_1", "good_ending_2", "bad_ending_1", "bad_ending_2"})
        if (auto e = std::dynamic_pointer_cast<vesk::Visual>(vesk::Vesk::scene->get(name));
            e && e->visible)
          shown.push_back(name);
      if (chosen && shown != std::vector<std::string>{*chosen})
        problem("the end screen shows " + std::to_string(shown.size()) + " pictures, not " +
                *chosen);
      if (chosen) out.ending = *chosen;
      // The picture holds two seconds, then a click returns to the menu.
      for (int i = 0; i < static_cast<int>(2.1 / dt); ++i) frame(dt);
      leftClick();
      if (menu->entries != 1) problem("a click after the ending did not reach the menu");
    }
    for (const auto& line : logged) {
      // Each change of screen is logged. The staff room's picture is not in the fixture, and
      // the desk's own objects are not built.
      const bool screenChange = line.rfind("screen: ", 0) == 0;
      const bool noStaffRoom = line.find("coffee_break") != std::string::npos &&
                               line.find("not loaded") != std::string::npos;
      bool unbuiltDesk = false;
      for (const char* name : {"opinion_small", "handbook", "deskmat"})
        unbuiltDesk = unbuiltDesk || line == std::string("scene has no entity \"") + name + "\"";
      if (!screenChange && !noStaffRoom && !unbuiltDesk) problem("logged: " + line);
    }
    return out;
  }
};

struct Game {
  uint32_t seed;
  Behaviour behaviour;
  const char* ending;
  int weeks;  // desk weeks before the one that ends the game
};

// Rebels (at least 190) at the end of the full six weeks give "good_ending_1", anything less
// "bad_ending_1"; a loyalist score of 199 ends the game early, "good_ending_2" with rebels at
// 190, else "bad_ending_2". The endings are those the shipped documents and tuning values give
// each player: a change of balance shows here first.
TEST_F(WholeGameScreensTest, EveryGameReachesAnEndingThroughTheScreens) {
  const Game games[] = {
      {1, Behaviour::Bold, "good_ending_2", 4},
      {42, Behaviour::Bold, "good_ending_2", 4},
      {1, Behaviour::BoldFlooding, "bad_ending_2", 4},
      {1, Behaviour::Meek, "bad_ending_1", 6},
      {42, Behaviour::Meek, "bad_ending_1", 6},
      {1, Behaviour::Mixed, "bad_ending_1", 6},
      {7, Behaviour::Mixed, "bad_ending_1", 6},
      {42, Behaviour::Mixed, "good_ending_1", 6},
  };
  std::set<std::string> reached;
  for (const auto& g : games) {
    auto out = play(g.seed, g.behaviour);
    const std::string name = std::string(nameOf(g.behaviour)) + ", seed " + std::to_string(g.seed);
    std::string problems;
    for (const auto& p : out.problems) problems += "\n  " + p;
    EXPECT_TRUE(out.problems.empty()) << name << problems << "\n  " << out.trace;
    EXPECT_EQ(out.ending, g.ending) << name << ": rebel " << out.rebel << ", loyalist "
                                    << out.loyalist << "\n  " << out.trace;
    EXPECT_EQ(out.weeks, g.weeks) << name << "\n  " << out.trace;
    reached.insert(out.ending);
    endGame();
  }
  EXPECT_EQ(reached, (std::set<std::string>{"good_ending_1", "good_ending_2", "bad_ending_1",
                                            "bad_ending_2"}));
}

}  // namespace
