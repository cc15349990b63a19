// The hover slide: to the hover position on enter, back to the origin on exit, half a second
// each, driven frame by frame on an overridden clock.
#include <gtest/gtest.h>

#include "engine/tween/Actuate.h"
#include "engine/tween/actuators/SimpleActuator.h"
#include "game/components/ObjectTween.h"
#include "tests/game/MouseTestSupport.h"

namespace {

using components::ObjectTween;

// Puts a button named "print" at (100, 50) carrying an ObjectTween on top of the mouse fixture,
// with the tween statics cleared at both ends so no slide from another test keeps moving.
class ObjectTweenTest : public MouseTest {
 public:
  std::shared_ptr<vesk::Entity> button;
  std::shared_ptr<ObjectTween> tween;

  void SetUp() override {
    MouseTest::SetUp();
    vesk::tween::Actuate::reset();
    vesk::tween::actuators::SimpleActuator::reset_statics();
    button = vesk::Entity::create(rt::Record::make(
        {{"name", "print"}, {"pos", rt::Value(calvane::Vector::create(100, 50))}}));
    tween = std::make_shared<ObjectTween>();
    button->add(tween);
    // Initialising after the component is added is what gives it the origin (100, 50) that the
    // first test reads back.
    button->_init();
  }
  void TearDown() override {
    // Tweens are cleared before the entity goes; the base teardown runs last because it empties
    // the scene and resets the clock.
    vesk::tween::Actuate::reset();
    vesk::tween::actuators::SimpleActuator::reset_statics();
    button = nullptr;
    tween = nullptr;
    MouseTest::TearDown();
  }
  // Tests step by absolute clock time: at(0.25) is halfway through a half-second slide that
  // started at 0.
  void at(double t) {
    now = t;
    vesk::tween::actuators::SimpleActuator::on_internal_update(1.0 / 60);
  }
  // Fires straight on the entity's event bus, so no cursor or dispatcher frame is involved.
  void fire(const char* event) { button->events->fire(event); }
  double x() const { return button->get_pos()->x; }
  double y() const { return button->get_pos()->y; }
};

TEST_F(ObjectTweenTest, WithoutAHoverPositionEnteringSlidesToTheCorner) {
  EXPECT_EQ(tween->get_originTween()->x, 100);
  EXPECT_EQ(tween->get_originTween()->y, 50);
  fire("mouse.on_enter");
  at(0.25);
  EXPECT_GT(x(), 0);
  EXPECT_LT(x(), 100);
  at(0.5);
  EXPECT_EQ(x(), 0);
  EXPECT_EQ(y(), 0);
  EXPECT_EQ(tween->m_tween, nullptr);
}

TEST_F(ObjectTweenTest, LeavingMidwaySlidesBackFromWhereItIs) {
  tween->set_hoverTween(calvane::Vector::create(84, 34, 7, 7));
  EXPECT_EQ(tween->get_hoverTween()->z, 0);  // only x and y are copied
  fire("mouse.on_enter");
  at(0.2);
  double midway = x();
  EXPECT_LT(midway, 100);
  EXPECT_GT(midway, 84);
  fire("mouse.on_exit");
  at(0.3);
  EXPECT_GT(x(), midway);
  at(0.69);
  EXPECT_LT(x(), 100);
  // The exit at 0.2 starts a half-second slide that ends at 0.7, so 0.69 is still short of 100.
  at(0.7);
  EXPECT_EQ(x(), 100);
  EXPECT_EQ(y(), 50);
}

TEST_F(ObjectTweenTest, EnteringDuringTheWayBackHeadsForTheHoverPositionAgain) {
  tween->set_hoverTween(calvane::Vector::create(84, 34));
  tween->set_triggerFrom("anything");
  fire("mouse.on_enter");
  at(0.5);
  fire("mouse.on_exit");
  at(0.6);
  // The new slide starts at 0.6 and ends at 1.1, where the hover position is reached.
  fire("mouse.on_enter");
  at(1.0);
  at(1.1);
  EXPECT_EQ(x(), 84);
  EXPECT_EQ(y(), 34);
  EXPECT_EQ(tween->get_triggerFrom(), "anything");
}

TEST_F(ObjectTweenTest, DestroyingTheEntityStopsTheSlide) {
  fire("mouse.on_enter");
  at(0.1);
  auto pos = button->get_pos();
  double stopped = pos->x;
  // The position object taken before destroying is checked, since it is the one a running slide
  // would move.
  button->destroy();
  at(0.5);
  EXPECT_EQ(pos->x, stopped);
  EXPECT_EQ(tween->m_tween, nullptr);
}

TEST_F(ObjectTweenTest, BeforeItIsAddedThereIsNowhereToGo) {
  auto loose = std::make_shared<ObjectTween>();
  loose->onEnter({});
  loose->onExit({});
  EXPECT_EQ(loose->m_tween, nullptr);
}

}  // namespace
