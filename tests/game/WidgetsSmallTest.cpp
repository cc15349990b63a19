// The small optional widgets: the click-to-dismiss message, the vertical gauge, the named
// slide targets and the show and hide sounds.
#include <stdexcept>

#include "UITestSupport.h"
#include "WidgetsSupport.h"
#include "engine/core/Vesk.h"
#include "engine/tween/Actuate.h"
#include "engine/tween/actuators/SimpleActuator.h"
#include "game/components/MessagePrompt.h"
#include "game/components/RepBar.h"
#include "game/components/ShowHideAudioPlayer.h"
#include "game/components/TweenMap.h"
#include "game/components/RegisterComponentTypes.h"
#include "runtime/Reflect.h"

using calvane::Vector;
using widgets_support::sprite;

namespace {

// The message sprite starts hidden. The prompt is added and then start() initialises it, so it
// hears presses from the first test step.
class MessagePromptTest : public UITest {
 public:
  vesk::SpritePtr message;
  std::shared_ptr<components::MessagePrompt> prompt;

  void SetUp() override {
    UITest::SetUp();
    message = sprite("no_articles_in_paper");
    message->set_visible(false);
    prompt = std::make_shared<components::MessagePrompt>();
    message->add(prompt);
    start();
  }
  void show() { message->events->fire("show"); }
};

// A second "show" is harmless. A press with any button at any place hides the message, and a press
// while it is hidden leaves it hidden.
TEST_F(MessagePromptTest, ShowMakesItVisibleAndAnyPressAnywhereHidesIt) {
  EXPECT_FALSE(message->visible);
  show();
  show();
  EXPECT_TRUE(message->visible);
  down(900, 600, 3);  // far from the sprite, right button
  EXPECT_FALSE(message->visible);
  down(5, 5);  // a press while hidden changes nothing
  EXPECT_FALSE(message->visible);
  show();
  down(5, 5, 1);
  EXPECT_FALSE(message->visible);
}

// While the message entity is inactive, presses are ignored. Once it is active again, the next
// press hides it.
TEST_F(MessagePromptTest, AnInactiveMessageIgnoresPresses) {
  show();
  message->set_active(false);
  down(5, 5);
  EXPECT_TRUE(message->visible);
  message->set_active(true);
  down(5, 5);
  EXPECT_FALSE(message->visible);
}

// After removal, "show" still makes the sprite visible, but presses no longer hide it.
TEST_F(MessagePromptTest, RemovedItNoLongerHearsPressesButShowStillWorks) {
  message->remove(components::MessagePrompt::NAME);
  show();
  EXPECT_TRUE(message->visible);
  down(5, 5);
  EXPECT_TRUE(message->visible);
}

// On a plain entity the prompt never gets a sprite, and "show" or a press does nothing.
TEST_F(MessagePromptTest, OnANonSpriteEntityNothingHappens) {
  auto plain = vesk::Entity::create(rt::Record::make({{"name", "plain"}}));
  auto loose = std::make_shared<components::MessagePrompt>();
  plain->add(loose);
  plain->_init();
  plain->events->fire("show");
  down(1, 1);
  EXPECT_EQ(loose->m_sprite.lock(), nullptr);
}

class RepBarTest : public UITest {};

// The y scale is minus 0.47 per percent, with the percent clamped to 0..100. So 50 gives -23.5,
// 100 and 150 give -47, and 0 and -5 give 0. The negative sign stretches the 1-pixel sprite
// upwards, while the x scale of 3 is left alone.
TEST_F(RepBarTest, PercentStretchesTheSpriteUpwardsAndKeepsX) {
  struct Case {
    int percent;
    double y;
  };
  for (Case c : {Case{50, -23.5}, Case{100, -47}, Case{150, -47}, Case{0, 0}, Case{-5, 0}}) {
    auto gauge = sprite("gauge_" + std::to_string(c.percent), 1, 1);
    gauge->get_scale()->set_x(3);
    auto bar = std::make_shared<components::RepBar>();
    gauge->add(bar);
    // No _init runs here: adding the bar to the sprite is enough for the fill to reach the
    // sprite's scale.
    bar->setFillPercentage(c.percent);
    EXPECT_DOUBLE_EQ(gauge->get_scale()->y, c.y) << c.percent;
    EXPECT_EQ(gauge->get_scale()->x, 3) << c.percent;
  }
}

// clampValue bounds values to 0..100. A bar that was never added has no sprite, and
// setFillPercentage then does nothing.
TEST_F(RepBarTest, ClampKeepsValuesInsideAndWithoutASpriteNothingHappens) {
  components::RepBar bar;
  EXPECT_EQ(bar.clampValue(101), 100);
  EXPECT_EQ(bar.clampValue(-1), 0);
  EXPECT_EQ(bar.clampValue(42), 42);
  bar.setFillPercentage(50);  // not added: no sprite to stretch, no crash
  EXPECT_EQ(bar.m_sprite.lock(), nullptr);
}

// The tweens run on a hand-moved clock. The folder starts at (10, 20, 5) so that moves in x, y and
// z can be told apart.
class TweenMapTest : public UITest {
 public:
  widgets_support::TweenClock clock;
  std::shared_ptr<vesk::Entity> folder;
  std::shared_ptr<components::TweenMap> map;

  void SetUp() override {
    UITest::SetUp();
    clock.start();
    folder = vesk::Entity::create(rt::Record::make(
        {{"name", "folder"}, {"pos", rt::Value(Vector::create(10, 20, 5))}}));
    map = std::make_shared<components::TweenMap>();
    folder->add(map);
  }
  void TearDown() override {
    // Resetting the tween engine's statics stops tweens from one test from running on in the next.
    widgets_support::TweenClock::stop();
    UITest::TearDown();
  }
  void at(double t) { clock.at(t); }
};

// fire slides the entity's position to the stored vector over 0.2 s. Halfway the x lies strictly
// between 10 and 100, and at 0.2 it arrives. The z of 5 stays, although the target was built with
// only x and y.
TEST_F(TweenMapTest, FireSlidesToTheStoredPositionInAFifthOfASecond) {
  map->set("onEnter", Vector::create(100, 50));
  map->fire("onEnter");
  at(0.1);
  EXPECT_GT(folder->get_pos()->x, 10);
  EXPECT_LT(folder->get_pos()->x, 100);
  at(0.2);
  EXPECT_EQ(folder->get_pos()->x, 100);
  EXPECT_EQ(folder->get_pos()->y, 50);
  EXPECT_EQ(folder->get_pos()->z, 5);
}

// A second set replaces the first entry. The map keeps the vector itself, so changes made after
// set are used when fired.
TEST_F(TweenMapTest, TheLastSetAndLaterChangesToTheVectorCount) {
  auto target = Vector::create(1, 1);
  map->set("onGive", Vector::create(500, 500));
  map->set("onGive", target);
  target->set_x(70);
  target->set_y(80);
  map->fire("onGive");
  at(0.2);
  EXPECT_EQ(folder->get_pos()->x, 70);
  EXPECT_EQ(folder->get_pos()->y, 80);
}

// An unknown name throws before any tween starts. Nothing moves by 0.5, and no entry is added to
// the map.
TEST_F(TweenMapTest, AnUnknownNameRaisesAndMovesNothing) {
  map->set("onEnter", Vector::create(100, 50));
  try {
    map->fire("onTake");
    FAIL() << "no error";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "TweenMap:: Tried to activate tween onTake. Tween does not exist");
  }
  at(0.5);
  EXPECT_EQ(folder->get_pos()->x, 10);
  EXPECT_EQ(map->m_map.size(), 1u);
}

class ShowHideAudioTest : public UITest {
 public:
  std::vector<std::string> played;
  void SetUp() override {
    UITest::SetUp();
    // Every play request is logged into `played` as "play <name>", so the sounds can be checked
    // without audio output.
    vesk::Vesk::audio = std::make_shared<widgets_support::RecordingAudio>(&played);
  }
};

// The hide sound is absent, so "hide" plays nothing. A "show" before _init is not heard, and each
// later "show" plays once.
TEST_F(ShowHideAudioTest, PlaysItsSoundsFromInitOnwardAndSkipsAnAbsentOne) {
  auto paper = vesk::Entity::create(rt::Record::make({{"name", "paper"}}));
  auto player = std::make_shared<components::ShowHideAudioPlayer>("paper-sound", std::nullopt);
  paper->add(player);
  paper->events->fire("show");  // before init: not listening yet
  EXPECT_TRUE(played.empty());
  paper->_init();
  paper->events->fire("show");
  paper->events->fire("show");
  paper->events->fire("hide");
  EXPECT_EQ(played, (std::vector<std::string>{"play paper-sound", "play paper-sound"}));
}

// Built by registered name, a null show sound becomes an empty optional. The empty hide name is
// kept, so "hide" logs "play " while "show" logs nothing.
TEST_F(ShowHideAudioTest, AnEmptyNameIsPassedOnAndByNameNullStaysNull) {
  registerComponentTypes();
  auto made = rt::ClassRegistry::instance().create("components.ShowHideAudioPlayer",
                                                   {rt::Value(), rt::Value("")});
  auto player = std::dynamic_pointer_cast<components::ShowHideAudioPlayer>(made);
  ASSERT_TRUE(player);
  EXPECT_FALSE(player->m_showAudio.has_value());
  auto letter = vesk::Entity::create(rt::Record::make({{"name", "letter"}}));
  letter->add(player);
  letter->_init();
  letter->events->fire("show");
  letter->events->fire("hide");
  EXPECT_EQ(played, (std::vector<std::string>{"play "}));
}

}  // namespace
