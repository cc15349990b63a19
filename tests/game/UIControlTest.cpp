// The base control's inside tracking and callbacks from fed engine mouse events, and the
// geometry button's same rules over a geometry.
#include "UITestSupport.h"
#include "game/ui/GeomButton.h"
#include "game/ui/UIControl.h"
#include "renderer/geometry/QuadGeometry.h"
#include "renderer/math/Rectangle.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"

using calvane::Rectangle;
using ui::GeomButton;
using ui::UIControl;

namespace {

using UIControlTest = UITest;
using GeomButtonTest = UITest;

using Log = std::vector<std::string>;

// Builds a bare control whose four callbacks write their names to the fixture's log.
std::shared_ptr<UIControl> control(UITest& t, const char* name) {
  auto c = vesk::Entity::create<UIControl>(rt::Record::make({{"name", name}}));
  c->set_onEnter(t.note<UIControl>("enter"));
  c->set_onExit(t.note<UIControl>("exit"));
  c->set_onDown(t.note<UIControl>("down"));
  c->set_onUp(t.note<UIControl>("up"));
  return c;
}

// The bounds (10,10,20,20) include both edges: (10,10) and (30,30) are inside, (31,20) is not.
TEST_F(UIControlTest, EnterOnceExitOncePressAndReleaseOnlyInside) {
  auto c = control(*this, "c");
  c->set_bounds(Rectangle::create(10, 10, 20, 20));
  start();
  down(15, 15);  // inside, but no movement has been seen yet
  EXPECT_TRUE(take().empty());
  struct Step {
    char kind;
    double x, y;
    int button;
    Log expected;
  } steps[] = {
      {'m', 5, 5, 1, {}},     {'m', 10, 10, 1, {"enter"}}, {'m', 20, 20, 1, {}},
      {'m', 30, 30, 1, {}},   {'d', 0, 0, 1, {"down"}},    {'d', 0, 0, 3, {"down"}},
      {'u', 0, 0, 2, {"up"}}, {'m', 31, 20, 1, {"exit"}},  {'m', 40, 40, 1, {}},
      {'d', 15, 15, 1, {}},   {'u', 15, 15, 1, {}},
  };
  // Inside is decided by the last movement, not by where a press lands. A down at (0,0) after a
  // movement inside logs "down" for any button number, and a press at (15,15) after leaving logs
  // nothing.
  for (const auto& s : steps) {
    if (s.kind == 'm') move(s.x, s.y);
    if (s.kind == 'd') down(s.x, s.y, s.button);
    if (s.kind == 'u') up(s.x, s.y, s.button);
    EXPECT_EQ(take(), s.expected) << s.kind << " " << s.x << "," << s.y;
  }
}

// Without set_bounds no point counts as inside and no callback fires.
TEST_F(UIControlTest, UnsetBoundsNeverHoldThePointer) {
  auto c = control(*this, "c");
  start();
  for (auto [x, y] : {std::pair{5.0, 5.0}, {-1.0, 0.0}, {0.0, 3.0}, {100.0, 100.0}}) move(x, y);
  down(5, 5);
  EXPECT_TRUE(take().empty());
  EXPECT_FALSE(c->m_inside);
}

TEST_F(UIControlTest, NewBoundsCountFromTheNextMovement) {
  auto c = control(*this, "c");
  c->set_bounds(Rectangle::create(0, 0, 10, 10));
  start();
  move(5, 5);
  take();
  // Moving the bounds away changes nothing until the next movement, which then reports exit.
  c->get_bounds()->set_x(100);
  EXPECT_TRUE(take().empty());
  EXPECT_TRUE(c->m_inside);
  move(5, 6);
  EXPECT_EQ(take(), Log{"exit"});
}

// With no callbacks set, events still update the inside tracking without failing.
TEST_F(UIControlTest, MissingCallbacksAreSkipped) {
  auto c = vesk::Entity::create<UIControl>(rt::Record::make({{"name", "quiet"}}));
  c->set_bounds(Rectangle::create(0, 0, 10, 10));
  start();
  move(5, 5);
  down(5, 5);
  up(5, 5);
  move(50, 5);
  EXPECT_FALSE(c->m_inside);
}

TEST_F(UIControlTest, InactiveControlHearsNothingAndKeepsItsState) {
  auto c = control(*this, "c");
  c->set_bounds(Rectangle::create(0, 0, 10, 10));
  start();
  move(5, 5);
  take();
  // While inactive the control sees no events and m_inside keeps its value. After it is made
  // active again, a press counts as inside until a movement outside gives exit.
  c->set_active(false);
  move(50, 50);
  down(50, 50);
  EXPECT_TRUE(take().empty());
  EXPECT_TRUE(c->m_inside);
  c->set_active(true);
  down(50, 50);  // still counted inside until it sees a movement
  move(50, 51);
  EXPECT_EQ(take(), (Log{"down", "exit"}));
}

TEST_F(UIControlTest, DestroyedControlStopsListening) {
  auto c = control(*this, "c");
  c->set_bounds(Rectangle::create(0, 0, 10, 10));
  start();
  // After destroy no event reaches the control.
  c->destroy();
  move(5, 5);
  down(5, 5);
  EXPECT_TRUE(take().empty());
}

// The control is built by its registered name, and its fields are set and read by name. A value of
// the wrong type for m_bounds is ignored, an unset m_onExit reads as null, and the callback
// receives the control itself.
TEST_F(UIControlTest, CallbacksAndBoundsByName) {
  auto c = std::dynamic_pointer_cast<UIControl>(rt::ClassRegistry::instance().create(
      "ui.UIControl", {rt::Value(rt::Record::make({{"name", "byname"}}))}));
  ASSERT_TRUE(c);
  int calls = 0;
  std::shared_ptr<UIControl> seen;
  rt::set(*c, "onEnter", rt::Value(rt::Function([&](const rt::Args& a) {
    ++calls;
    seen = rt::arg(a, 0).object_as<UIControl>();
    return rt::Value();
  })));
  rt::set(*c, "bounds", rt::Value(Rectangle::create(0, 0, 4, 4)));
  rt::set(*c, "m_bounds", rt::Value(7));  // not a rectangle: ignored
  EXPECT_EQ(c->m_bounds->w, 4);
  start();
  move(1, 1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen, c);
  EXPECT_TRUE(rt::get(*c, "onEnter").is_function());
  EXPECT_TRUE(rt::get(*c, "m_onExit").is_null());
  EXPECT_EQ(rt::get(*c, "m_inside"), rt::Value(true));
}

// Builds a geometry button whose four callbacks write their names to the log.
std::shared_ptr<GeomButton> geomButton(UITest& t, calvane::geometry::GeometryPtr geom) {
  auto b = vesk::Entity::create<GeomButton>(rt::Record::make({{"name", "g"}, {"geom", geom}}));
  b->set_onEnter(t.note<GeomButton>("enter"));
  b->set_onExit(t.note<GeomButton>("exit"));
  b->set_onDown(t.note<GeomButton>("down"));
  b->set_onUp(t.note<GeomButton>("up"));
  return b;
}

// A release before any movement logs nothing. A release inside logs up even when the press was
// outside, and a release outside logs nothing.
TEST_F(GeomButtonTest, FollowsTheGeometryUnderItsTransform) {
  auto quad = calvane::geometry::QuadGeometry::create(
      rt::Record::make({{"x", 100}, {"y", 50}, {"w", 10}, {"h", 10}}));
  auto b = geomButton(*this, quad);
  start();
  struct Step {
    char kind;
    double x, y;
    Log expected;
  } steps[] = {
      {'u', 105, 55, {}},        {'m', 105, 55, {"enter"}}, {'m', 106, 56, {}},
      {'d', 0, 0, {"down"}},     {'m', 120, 55, {"exit"}},  {'u', 0, 0, {}},
      {'m', 101, 51, {"enter"}}, {'u', 0, 0, {"up"}},  // a release inside after a press outside
  };
  for (const auto& s : steps) {
    if (s.kind == 'm') move(s.x, s.y);
    if (s.kind == 'd') down(s.x, s.y);
    if (s.kind == 'u') up(s.x, s.y);
    EXPECT_EQ(take(), s.expected) << s.kind << " " << s.x << "," << s.y;
  }
  // The area moves with the geometry's transform, seen at the next movement.
  quad->transform->get_pos()->set_x(0);
  EXPECT_TRUE(take().empty());
  // With the transform at x 0 the area becomes 0..10 by 50..60. (5,55) is inside, so no new enter
  // fires, and (101,51) now gives exit.
  move(5, 55);
  EXPECT_TRUE(take().empty());
  EXPECT_TRUE(b->m_inside);
  move(101, 51);
  EXPECT_EQ(take(), Log{"exit"});
}

TEST_F(GeomButtonTest, NullCallbackStopsWithoutChangingState) {
  auto quad = calvane::geometry::QuadGeometry::create(rt::Record::make({{"w", 10}, {"h", 10}}));
  auto b = geomButton(*this, quad);
  start();
  move(5, 5);
  // Clearing onUp with nullptr and onDown through a null reflected value silences both events,
  // while m_inside stays true.
  b->set_onUp(nullptr);
  rt::set(*b, "onDown", rt::Value());
  down(5, 5);
  up(5, 5);
  EXPECT_EQ(take(), Log{"enter"});
  EXPECT_TRUE(b->m_inside);
}

TEST_F(GeomButtonTest, DestroyDropsTheGeometryAndStopsListening) {
  auto quad = calvane::geometry::QuadGeometry::create(rt::Record::make({{"w", 10}, {"h", 10}}));
  auto b = geomButton(*this, quad);
  bool droppedAtOndestroy = false;
  // The child records whether the geometry is already dropped when its ondestroy runs, so the test
  // checks that the button drops its geometry before its children are destroyed.
  struct Probe : vesk::Entity {
    std::function<void()> at_destroy;
    void ondestroy() override { at_destroy(); }
  };
  auto child = vesk::Entity::create<Probe>(rt::Record::make({{"parent", b}}));
  child->at_destroy = [&] { droppedAtOndestroy = quad->dropped; };
  start();
  b->destroy();
  EXPECT_TRUE(quad->dropped);
  EXPECT_TRUE(droppedAtOndestroy);
  move(5, 5);
  EXPECT_TRUE(take().empty());
}

TEST_F(GeomButtonTest, WithoutAGeometryNothingIsHit) {
  // A null geometry hits nothing, and destroy completes without one.
  auto b = geomButton(*this, nullptr);
  start();
  move(0, 0);
  down(0, 0);
  b->destroy();
  EXPECT_TRUE(take().empty());
}

}  // namespace
