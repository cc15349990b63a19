// The sprite button through the real mouse dispatcher: its callbacks follow the dispatcher's
// hover, press and release, it shields what lies below it, and it returns objects dropped on it.
#include <gtest/gtest.h>

#include "engine/core/Events.h"
#include "game/components/MouseEvents.h"
#include "game/components/ObjectIdentifier.h"
#include "game/components/ReturnToOriginDrop.h"
#include "game/ui/RegisterUITypes.h"
#include "game/ui/SpriteButton.h"
#include "game/utility/EntityEvents.h"
#include "runtime/Reflect.h"
#include "tests/game/MouseTestSupport.h"

namespace {

using ui::SpriteButton;
using Log = std::vector<std::string>;

// Fixture that builds sprite buttons whose four callbacks write "kind:name" strings into `calls`;
// that log is separate from the dispatcher-level log that `watch` and `take` read from the base
// class.
class SpriteButtonTest : public MouseTest {
 public:
  // Filled only by the callbacks made in `button`; `takeCalls` empties it, so each check sees just
  // the calls since the last take.
  Log calls;

  void SetUp() override {
    MouseTest::SetUp();
    // Runs after the base SetUp on every test; CallbacksByName depends on the class registry being
    // able to create "ui.SpriteButton" by name.
    registerUITypes();
  }

  // A centred button of w by h at (x, y) whose callbacks write "enter:name" ... into `calls`.
  std::shared_ptr<SpriteButton> button(const std::string& name, double x, double y, double w,
                                       double h, double depth = 0) {
    // Position and size go in through the record, so a button of 40 by 20 at (100, 100), centred
    // as the helper's comment says, spans x 80 to 120.
    auto b = vesk::Entity::create<SpriteButton>(
        rt::Record::make({{"name", name},
                          {"pos", calvane::Vector::create(x, y)},
                          {"size", calvane::Vector::create(w, h)},
                          {"depth", depth}}));
    // The inner lambda also checks that the button handed to the callback is the one it was set
    // on, by name, so a callback fired with the wrong `self` fails the test.
    auto note = [this, name](const char* what) {
      return [this, name, what](const std::shared_ptr<SpriteButton>& self) {
        EXPECT_EQ(self->name, name);
        calls.push_back(std::string(what) + ":" + name);
      };
    };
    b->set_onEnter(note("enter"));
    b->set_onExit(note("exit"));
    b->set_onDown(note("down"));
    b->set_onUp(note("up"));
    return b;
  }
  // Swapping with an empty vector returns the log and clears it in one step.
  Log takeCalls() {
    Log out;
    out.swap(calls);
    return out;
  }
};

// Both components must be found under these names and be of the expected types, or the cast yields
// null.
TEST_F(SpriteButtonTest, CarriesATargetAndADropReturn) {
  auto b = button("b", 100, 100, 40, 20);
  EXPECT_TRUE(std::dynamic_pointer_cast<components::MouseEvents>(b->get("MouseEvents")));
  EXPECT_TRUE(
      std::dynamic_pointer_cast<components::ReturnToOriginDrop>(b->get("ReturnToOriginDrop")));
}

// Button "b" covers x 80 to 120 and "other" covers x 280 to 320, so (600, 400) lies on neither; no
// step fires a callback on a button the pointer has not reached.
TEST_F(SpriteButtonTest, CallbacksFollowTheDispatcher) {
  auto b = button("b", 100, 100, 40, 20);
  auto other = button("other", 300, 100, 40, 20);
  scene->init();
  // `kind` is 'm' for a move, 'p' for a press and 'r' for a release; `expected` lists the callback
  // strings that step alone must produce.
  struct Step {
    char kind;
    double x, y;
    Log expected;
  } steps[] = {
      {'m', 100, 100, {"enter:b"}},
      {'m', 105, 100, {}},
      {'p', 105, 100, {"down:b"}},
      {'m', 300, 100, {"exit:b", "enter:other"}},  // a drag starts: no callback for it
      {'r', 300, 100, {"up:b"}},                   // released over another target
      {'p', 300, 100, {"down:other"}},
      {'m', 600, 400, {"exit:other"}},
      {'r', 600, 400, {}},  // released over no target
      {'p', 600, 400, {}},
      {'r', 600, 400, {}},
  };
  // Each step drains the log, so `expected` holds only that step's calls; the stream text names
  // the failing step.
  for (const auto& s : steps) {
    if (s.kind == 'm') moveTo(s.x, s.y);
    if (s.kind == 'p') press(s.x, s.y);
    if (s.kind == 'r') release(s.x, s.y);
    EXPECT_EQ(takeCalls(), s.expected) << s.kind << " " << s.x << "," << s.y;
  }
}

TEST_F(SpriteButtonTest, RightButtonDoesNotPress) {
  auto b = button("b", 100, 100, 40, 20);
  scene->init();
  moveTo(100, 100);
  // Drops the "enter:b" from the move, so the right-button press and release are checked on their
  // own.
  takeCalls();
  press(100, 100, vesk::MouseButton::right);
  release(100, 100, vesk::MouseButton::right);
  EXPECT_TRUE(takeCalls().empty());
}

// Button b, at depth 5, is made inactive through its event before any pointer input, so the move,
// press and release give no callback at all.
TEST_F(SpriteButtonTest, InactivatedButtonIsSkippedUntilActivated) {
  auto below = entity("below");
  auto b = button("b", 100, 100, 40, 20, 5);
  scene->init();
  utility::fire(b, "inactivate");
  moveTo(100, 100);
  press(100, 100);
  release(100, 100);
  EXPECT_TRUE(takeCalls().empty());
  utility::fire(b, "activate");
  // A fresh move after reactivation is what produces "enter:b" here; the earlier move happened
  // while b was inactive.
  moveTo(101, 100);
  press(101, 100);
  EXPECT_EQ(takeCalls(), (Log{"enter:b", "down:b"}));
}

// After the press, b is deactivated, so the release over "other" gives no "up:b" and the move
// gives no "exit:b"; only "enter:other" is logged.
TEST_F(SpriteButtonTest, ButtonMadeInactiveBetweenPressAndReleaseDoesNotCallUp) {
  auto b = button("b", 100, 100, 40, 20);
  auto other = button("other", 300, 100, 40, 20);
  scene->init();
  moveTo(100, 100);
  press(100, 100);
  takeCalls();
  b->set_active(false);
  moveTo(300, 100);
  release(300, 100);
  EXPECT_EQ(takeCalls(), (Log{"enter:other"}));
}

// Two buttons with no callbacks set: "quiet" is 20 by 20 at depth 2, inside the 100-by-100 "below"
// at depth 1, and every dispatcher event goes to quiet and none to below.
TEST_F(SpriteButtonTest, AButtonWithoutCallbacksStillShieldsWhatIsBelow) {
  auto below = vesk::Entity::create<SpriteButton>(
      rt::Record::make({{"name", "below"},
                        {"pos", calvane::Vector::create(100, 100)},
                        {"size", calvane::Vector::create(100, 100)},
                        {"depth", 1}}));
  watch(below);
  auto quiet = vesk::Entity::create<SpriteButton>(
      rt::Record::make({{"name", "quiet"},
                        {"pos", calvane::Vector::create(100, 100)},
                        {"size", calvane::Vector::create(20, 20)},
                        {"depth", 2}}));
  watch(quiet);
  scene->init();
  moveTo(100, 100);
  press(100, 100);
  release(100, 100);
  EXPECT_EQ(take(), (Log{"on_enter:quiet", "on_press:quiet", "on_release:quiet"}));
}

// The handbook is inactive and carries an ObjectIdentifier; dropping it on b must fire its "show",
// make it active again, and call none of b's own callbacks.
TEST_F(SpriteButtonTest, DroppedDeskObjectReturnsToItsPlace) {
  auto b = button("b", 100, 100, 40, 20);
  auto handbook = vesk::Entity::create(rt::Record::make({{"name", "handbook"}}));
  Log told;
  handbook->events->listen("show", [&told](const rt::Value&) { told.push_back("show"); });
  handbook->set_active(false);
  handbook->add(std::make_shared<components::ObjectIdentifier>("handbook"));
  scene->init();
  MouseEventHandler::DropFromTo(handbook, b);
  EXPECT_EQ(told, Log{"show"});
  EXPECT_TRUE(handbook->get_active());
  EXPECT_TRUE(takeCalls().empty());
}

// Built through the registry and driven only through runtime get, set and call, the named "onUp"
// slot is called once by "onEventRelease", and "m_pressedOn" reads false afterwards.
TEST_F(SpriteButtonTest, CallbacksByName) {
  auto b = std::dynamic_pointer_cast<SpriteButton>(rt::ClassRegistry::instance().create(
      "ui.SpriteButton",
      {rt::Value(rt::Record::make({{"name", "n"}, {"size", calvane::Vector::create(10, 10)}}))}));
  ASSERT_TRUE(b);
  int ups = 0;
  rt::set(*b, "onUp", rt::Value(rt::Function([&ups](const rt::Args&) {
    ++ups;
    return rt::Value();
  })));
  rt::call(*b, "onEventRelease", {rt::Value()});
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(rt::get(*b, "m_pressedOn"), rt::Value(false));
}

}  // namespace
