#pragma once
// A tweenable test object with a by-name table, and a fixture that drives the tween engine
// frame by frame on an overridden clock.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/tween/Actuate.h"
#include "engine/tween/actuators/SimpleActuator.h"
#include "runtime/Clock.h"
#include "runtime/Reflect.h"

struct Thing : rt::Object {
  double x = 0, y = 0, alpha = 1, rotation = 0;
  bool visible = true;
  int x_writes = 0;  // writes through the x property's setter
  void set_x(double v) {
    ++x_writes;
    x = v;
  }
  double get_x() const { return x; }
  const rt::TypeInfo& type_info() const override {
    static const rt::TypeInfo info = rt::TypeBuilder<Thing>("test.Thing")
                                         .field("x", &Thing::x)
                                         .field("y", &Thing::y)
                                         .field("alpha", &Thing::alpha)
                                         .field("rotation", &Thing::rotation)
                                         .field("visible", &Thing::visible)
                                         .property("x", &Thing::get_x, &Thing::set_x)
                                         .listed({"x", "y", "alpha", "rotation", "visible"})
                                         .build();
    return info;
  }
};

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all();
    rt::Clock::set_override([this] { return now; });
    thing = std::make_shared<Thing>();
    target = rt::Value(thing);
  }
  void TearDown() override {
    reset_all();
    rt::Clock::clear_override();
  }
  static void reset_all() {
    vesk::tween::Actuate::reset();
    vesk::tween::actuators::SimpleActuator::reset_statics();
  }
  // One engine frame at real time t, with the frame step dt.
  void frame(double t, double dt = 1.0 / 60) {
    now = t;
    vesk::tween::actuators::SimpleActuator::on_internal_update(dt);
  }
  // A handler that counts its calls.
  static rt::Value counter(int& calls) {
    return rt::Value(rt::Function([&calls](const rt::Args&) {
      ++calls;
      return rt::Value();
    }));
  }
  static rt::Value props(std::initializer_list<std::pair<std::string, rt::Value>> fields) {
    return rt::Value(rt::Record::make(fields));
  }

  double now = 0;
  std::shared_ptr<Thing> thing;
  rt::Value target;
};
