// The two desk notes that name a journalist: the refusal note (force or give in) and the
// no-content note (OK). Both are driven through the game's mouse dispatcher.
#include <gtest/gtest.h>

#include "engine/core/Events.h"

#include <functional>

#include "engine/visuals/Sprite.h"
#include "engine/visuals/Text.h"
#include "game/components/MouseEvents.h"
#include "game/desk/DeskSupport.h"
#include "game/desk/JournalistNote.h"
#include "game/desk/NoContentPrompt.h"
#include "game/desk/RefusePrompt.h"
#include "game/ui/ControlSupport.h"
#include "game/ui/RegisterUITypes.h"
#include "game/ui/SpriteButton.h"
#include "renderer/math/Color.h"
#include "tests/game/DeskArticleSupport.h"

namespace {

using components::desk::JournalistNote;
using components::desk::NoContentPrompt;
using components::desk::RefusePrompt;
using EntityPtr = std::shared_ptr<vesk::Entity>;

// One note under test, whichever kind.
struct Note {
  // The refusal note's entity is the sprite that carries the RefusePrompt; the no-content note's
  // entity is the prompt itself.
  EntityPtr entity;
  std::shared_ptr<vesk::Text> label;
  // Buttons in the order the tests index them: force then give in for the refusal note, and only
  // OK for the no-content note.
  std::vector<std::shared_ptr<ui::SpriteButton>> buttons;
  // Both lambdas hold the prompt by shared pointer, so the prompt stays alive as long as the Note
  // does.
  std::function<void(int)> show;
  std::function<void()> hide;
};

class DeskPrompts : public desk_support::DeskTest {
 public:
  // The refusal callbacks' names, in the order they ran; a test clears this just before the click
  // it checks.
  std::vector<std::string> calls;
  std::shared_ptr<RefusePrompt> refuse;
  // An ordinary desk object, with its input state as the broadcasts leave it.
  EntityPtr handbook;
  // Reset to true with each new handbook, and true until something broadcasts inactivate.
  bool handbookActive = true;

  void SetUp() override {
    DeskTest::SetUp();
    registerUITypes();
    // These are the frames the two notes look up in the desk bundle. The last test swaps in an
    // atlas without the no-content frames to provoke the build error.
    ParcelManager::CREATED_BUNDLES["desk"] =
        desk_support::atlas({{"refuse_prompt", 0, 0, 140, 80},
                             {"force", 0, 100, 30, 12},
                             {"give_in", 40, 100, 30, 12},
                             {"no_content_prompt/no_content_prompt", 200, 0, 170, 70},
                             {"no_content_prompt/OK", 200, 100, 20, 10}});
    addFont("pagenumber");
    addHandbook();
  }
  void addHandbook() {
    handbookActive = true;
    // The handbook is never added by hand; the tests expect the notes' activate and inactivate
    // broadcasts to reach it.
    handbook = vesk::Entity::create(rt::Record::make({{"name", "handbook"}}));
    handbook->events->listen("activate", [this](const rt::Value&) { handbookActive = true; });
    handbook->events->listen("inactivate", [this](const rt::Value&) { handbookActive = false; });
  }
  // Empties the scene between the cases of a table.
  void again() {
    // Emptying the scene drops the handbook too, so a new one is made and its flag reset before
    // the next case.
    scene->empty();
    addHandbook();
  }

  Note refuseNote() {
    auto sprite = vesk::Entity::create<vesk::Sprite>(
        rt::Record::make({{"name", "refuse_prompt"},
                          {"centered", true},
                          {"pos", calvane::Vector::create(240, 135)},
                          {"size", calvane::Vector::create(140, 80)},
                          {"depth", 30}}));
    refuse = std::make_shared<RefusePrompt>();
    sprite->add(refuse);
    refuse->onForce = [this] { calls.push_back("force"); };
    refuse->onGiveIn = [this] { calls.push_back("give in"); };
    // Captured as a local so the lambdas hold this prompt rather than this fixture's member, which
    // the next refuseNote call overwrites.
    auto r = refuse;
    return {sprite, r->label(), {r->forceButton(), r->giveInButton()},
            [r](int i) { r->show(i); }, [r] { r->hide(); }};
  }
  Note noContentNote() {
    // create builds the whole note, with label and OK button, so the prompt is returned as the
    // entity itself.
    auto p = NoContentPrompt::create();
    return {p, p->label(), {p->okButton()}, [p](int i) { p->show(i); }, [p] { p->hide(); }};
  }
  // Each maker is paired with a label that appears in failure messages, so a failing kind can be
  // told apart.
  std::vector<std::pair<const char*, std::function<Note()>>> notes() {
    return {{"refusal", [this] { return refuseNote(); }},
            {"no content", [this] { return noContentNote(); }}};
  }

  // The button's world position, used as the point to hover or click.
  static calvane::VectorPtr where(const std::shared_ptr<ui::SpriteButton>& button) {
    return ui::worldOf(button->transform)->pos;
  }
  // Callers pass only visuals (note entities, labels and buttons); the cast assumes it.
  static bool shown(const EntityPtr& e) {
    return std::dynamic_pointer_cast<vesk::Visual>(e)->visible;
  }
};

TEST_F(DeskPrompts, ShowingNamesTheJournalistAndLeavesOnlyTheButtonsTakingInput) {
  for (auto& [kind, make] : notes()) {
    Note note = make();
    // start runs after the note is made, so the scene starts with the note in it.
    start();
    // Hiding first gives both kinds the same hidden starting state before show.
    note.hide();
    // Index 2 counts into the staff rows Anne, Frank, Phil, so the label must read "Phil:".
    note.show(2);
    EXPECT_EQ(note.label->get_text(), "Phil:") << kind;
    EXPECT_TRUE(shown(note.entity) && shown(note.label)) << kind;
    EXPECT_FALSE(handbookActive) << kind;
    for (const auto& button : note.buttons) {
      EXPECT_TRUE(shown(button) && button->get_active()) << kind;
      auto mouse = std::dynamic_pointer_cast<components::MouseEvents>(button->get("MouseEvents"));
      ASSERT_TRUE(mouse);
      EXPECT_TRUE(mouse->get_allowInput()) << kind << " " << button->name;
      auto at = where(button);
      // Each pointTo runs one dispatcher frame: hovering the button's own position tints it, and
      // moving to (1, 1), away from every button, restores the normal tint.
      pointTo(at->x, at->y);
      EXPECT_TRUE(desk_support::sameColor(button->color, JournalistNote::BTN_HOVER_COLOR())) << kind;
      pointTo(1, 1);
      EXPECT_TRUE(desk_support::sameColor(button->color, JournalistNote::BTN_NORMAL_COLOR())) << kind;
    }
    again();
  }
}

TEST_F(DeskPrompts, EachButtonRunsItsChoiceOnceAndHandsInputBack) {
  struct Case {
    const char* kind;
    size_t button;
    std::vector<std::string> calls;
  } cases[] = {{"refusal", 0, {"force"}}, {"refusal", 1, {"give in"}}, {"no content", 0, {}}};
  for (const Case& c : cases) {
    Note note = std::string(c.kind) == "refusal" ? refuseNote() : noContentNote();
    start();
    note.hide();
    handbook->set_active(true);
    // Inactive before the note: the broadcast after the choice still wakes it.
    handbookActive = false;
    note.show(0);
    // Cleared so that anything recorded before the click does not count.
    calls.clear();
    auto at = where(note.buttons[c.button]);
    clickAt(at->x, at->y);
    EXPECT_EQ(calls, c.calls) << c.kind << " " << c.button;
    EXPECT_TRUE(handbookActive) << c.kind;
    EXPECT_FALSE(shown(note.entity) || shown(note.label)) << c.kind;
    for (const auto& button : note.buttons) EXPECT_FALSE(shown(button) || button->get_active());
    again();
  }
}

// start is never called here: hide alone must broadcast activate.
TEST_F(DeskPrompts, HidingANoteNeverShownStillActivatesEveryEntity) {
  for (auto& [kind, make] : notes()) {
    Note note = make();
    handbookActive = false;
    note.hide();
    EXPECT_TRUE(handbookActive) << kind;
    again();
  }
}

TEST_F(DeskPrompts, AnIndexWithoutAJournalistIsAnErrorBeforeAnythingIsInactivated) {
  // The two messages differ only in the refusal note's trailing "!".
  const std::pair<const char*, const char*> messages[] = {
      {"refusal", "Could not find journalist!"}, {"no content", "Could not find journalist"}};
  auto made = notes();
  for (size_t i = 0; i < made.size(); ++i) {
    Note note = made[i].second();
    note.hide();
    try {
      // Only four staff rows exist, so index 7 has no journalist.
      note.show(7);
      ADD_FAILURE() << made[i].first << ": no error";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), messages[i].second);
    }
    // Per these expectations, the note and label end up visible but the handbook is still active:
    // show throws after making them visible and before broadcasting inactivate.
    EXPECT_TRUE(shown(note.entity) && shown(note.label)) << made[i].first;
    EXPECT_TRUE(handbookActive) << made[i].first;
    again();
  }
}

TEST_F(DeskPrompts, HiddenButtonsCatchNothingAfterABroadcastWakesEveryEntity) {
  for (auto& [kind, make] : notes()) {
    Note note = make();
    start();
    note.show(1);
    note.hide();
    // This wakes the hidden buttons as well, so only the visibility check can keep them from
    // taking clicks.
    components::desk::fireOnEveryEntity("activate");
    calls.clear();
    for (const auto& button : note.buttons) {
      auto at = where(button);
      clickAt(at->x, at->y);
    }
    EXPECT_TRUE(calls.empty()) << kind;
    EXPECT_FALSE(shown(note.entity)) << kind << ": the OK press must not show it again";
    again();
  }
}

TEST_F(DeskPrompts, TheNoContentNoteSitsInTheMiddleAboveTheDesk) {
  auto prompt = NoContentPrompt::create();
  EXPECT_EQ(prompt->name, "no_content_prompt");
  // (240, 135) is the middle of the 480 x 270 screen set up by DeskTest.
  EXPECT_EQ(prompt->get_pos()->x, 240);
  EXPECT_EQ(prompt->get_pos()->y, 135);
  EXPECT_EQ(prompt->depth, 500);
  // The label and OK button sit one depth above the note, which is 500.
  EXPECT_EQ(prompt->label()->depth, 501);
  EXPECT_EQ(prompt->okButton()->depth, 501);
}

TEST_F(DeskPrompts, AMissingPictureIsNamedWhenTheNoteIsBuilt) {
  // This atlas lacks every no-content frame, so create must throw and name the first frame it
  // misses.
  ParcelManager::CREATED_BUNDLES["desk"] = desk_support::atlas({{"refuse_prompt", 0, 0, 1, 1}});
  try {
    NoContentPrompt::create();
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("no_content_prompt/no_content_prompt"),
              std::string::npos)
        << e.what();
  }
}

}  // namespace
