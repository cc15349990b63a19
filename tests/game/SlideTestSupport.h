#pragma once
// The desk books' slides on the headless core: a book sprite, a screen of 960 by 640 drawn at
// twice the layout size, and the tween engine driven frame by frame on the test's clock.
#include <memory>

#include "engine/core/Events.h"
#include "engine/tween/Actuate.h"
#include "engine/tween/actuators/SimpleActuator.h"
#include "engine/visuals/Sprite.h"
#include "game/utility/Resolution.h"
#include "tests/game/MouseTestSupport.h"

class SlideTest : public MouseTest {
 public:
  std::shared_ptr<vesk::Sprite> book;

  void SetUp() override {
    MouseTest::SetUp();
    vesk::tween::Actuate::reset();
    vesk::tween::actuators::SimpleActuator::reset_statics();
    // Ratio 2; the right edge at x 960, the bottom at y 640.
    utility::Resolution::initialize(calvane::Vector::create(480, 320),
                                    calvane::Vector::create(960, 640));
    book = vesk::Entity::create<vesk::Sprite>(
        rt::Record::make({{"name", "book"},
                          {"pos", calvane::Vector::create(900, 100)},
                          {"size", calvane::Vector::create(40, 30)}}));
  }
  void TearDown() override {
    vesk::tween::Actuate::reset();
    vesk::tween::actuators::SimpleActuator::reset_statics();
    utility::Resolution::Drop();
    book = nullptr;
    MouseTest::TearDown();
  }
  // Runs the tween engine at time t (seconds).
  void at(double t) {
    now = t;
    vesk::tween::actuators::SimpleActuator::on_internal_update(1.0 / 60);
  }
  void fire(const char* event) { book->events->fire(event); }
  double x() const { return book->get_pos()->x; }
  double y() const { return book->get_pos()->y; }
};
