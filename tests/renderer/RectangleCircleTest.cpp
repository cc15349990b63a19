/*
 * Tests for Rectangle and Circle. They check point containment, where edges count as inside and
 * negative sizes contain nothing, and overlap tests, which are strict. They also check that
 * setters notify on every call and that copy_from copies through the setters. The remaining tests
 * reach a Rectangle by name through the runtime registry and check Circle containment by Euclidean
 * distance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "renderer/RegisterTypes.h"
#include "renderer/math/Circle.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "runtime/Number.h"
#include "runtime/Reflect.h"

using calvane::Circle;
using calvane::Rectangle;
using calvane::Vector;

// Edges are inclusive, a zero-width rectangle contains only the points on its line, and a negative
// width or height contains no point at all.
TEST(Rectangle, PointInsideTable) {
  struct Case {
    double rx, ry, rw, rh, px, py;
    bool inside;
  };
  const std::vector<Case> cases = {
      {0, 0, 10, 10, 0, 0, true},          {0, 0, 10, 10, 10, 10, true},
      {0, 0, 10, 10, 10, 0, true},         {0, 0, 10, 10, 5, 5, true},
      {0, 0, 10, 10, 10.000001, 5, false}, {0, 0, 10, 10, -0.000001, 5, false},
      {0, 0, 0, 10, 0, 5, true},           {0, 0, 0, 10, 0.1, 5, false},
      {0, 0, -1, 10, 0, 5, false},         {0, 0, 10, -1, 5, 0, false},
  };
  // Printing the rectangle and the point identifies the failing row.
  for (const Case& c : cases) {
    Rectangle r(c.rx, c.ry, c.rw, c.rh);
    EXPECT_EQ(r.point_inside(Vector(c.px, c.py)), c.inside)
        << r.toString() << " (" << c.px << ", " << c.py << ")";
  }
}

TEST(Rectangle, OverlapsAndEquality) {
  Rectangle a(0, 0, 10, 10);
  Rectangle touching(10, 0, 5, 5), crossing(9.5, 9.5, 5, 5), flat(0, 0, 0, 10);
  // Sharing only the edge x = 10 does not count as overlap, because the comparison is strict.
  EXPECT_FALSE(a.overlaps(&touching));
  EXPECT_TRUE(a.overlaps(&crossing));
  EXPECT_TRUE(crossing.overlaps(&a));
  EXPECT_TRUE(a.overlaps(&a));
  // A zero-width rectangle has no area, so it overlaps nothing, not even itself; a null argument
  // also gives false.
  EXPECT_FALSE(flat.overlaps(&flat));
  EXPECT_FALSE(a.overlaps(nullptr));
  // equal compares exactly, and 0.1 + 0.2 is not the same double as 0.3.
  EXPECT_FALSE(Rectangle(0.1 + 0.2).equal(std::make_shared<Rectangle>(0.3).get()));
  EXPECT_FALSE(a.equal(nullptr));
  EXPECT_EQ(Rectangle().toString(), "{ x:0, y:0, w:0, h:0 }");
}

TEST(Rectangle, ListenersFireOnEverySetterAndSetRunsAllFour) {
  Rectangle r(1, 2, 3, 4);
  std::vector<double> told;
  Rectangle::listen(r, [&](double v) { told.push_back(v); });
  // set runs all four setters: omitted arguments keep their current values, and each setter
  // notifies. Here that gives 1, 2, 9, 4.
  r.set({}, {}, 9);
  EXPECT_EQ(told, (std::vector<double>{1, 2, 9, 4}));
  told.clear();
  r.set_x(5);
  // Setters do not check for change, so the same value notifies twice.
  r.set_x(5);
  EXPECT_EQ(told, (std::vector<double>{5, 5}));
  told.clear();
  r.ignore_listeners = true;
  r.set_x(6);
  EXPECT_TRUE(told.empty());
  EXPECT_EQ(r.x, 6);

  Rectangle s;
  // The listener runs after the field is assigned, and the setter returns the field as read
  // afterwards, so the listener's 7 replaces the 5.
  s.listen_x = [&s](double) { s.x = 7; };
  EXPECT_EQ(s.set_x(5), 7);
  EXPECT_EQ(s.x, 7);

  // A clone copies the values but neither the listeners nor the ignore_listeners flag.
  auto c = r.clone();
  EXPECT_FALSE(c->listen_x);
  EXPECT_FALSE(c->ignore_listeners);
}

// copy_from runs the four setters in turn: each listener hears its own component, and one that
// writes the source shows in the components copied after it.
TEST(Rectangle, CopyFromTellsEachListenerInTurn) {
  // Which listeners the target has, whether it ignores them, what they should hear, and the y the
  // target should end with.
  struct Case {
    const char* name;
    bool listen_x, listen_h, ignore;
    bool x_listener_writes_source_y;
    std::vector<double> told;
    double y_after;
  };
  const std::vector<Case> cases = {
      {"nobody listening", false, false, false, false, {}, 2},
      {"only h listened to", false, true, false, false, {4}, 2},
      {"x and h listened to", true, true, false, false, {1, 4}, 2},
      {"listeners ignored", true, true, true, false, {}, 2},
      {"x's listener writes the source's y first", true, false, false, true, {1}, 8},
  };
  // Each case gets fresh rectangles and its own told vector, which the lambdas capture by
  // reference for that iteration only.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rectangle source(1, 2, 3, 4);
    Rectangle target(9, 9, 9, 9);
    std::vector<double> told;
    if (c.listen_x)
      target.listen_x = [&](double v) {
        told.push_back(v);
        // x has already been copied at this point but y has not, so the target picks up 8 for y.
        if (c.x_listener_writes_source_y) source.y = 8;
      };
    if (c.listen_h) target.listen_h = [&](double v) { told.push_back(v); };
    target.ignore_listeners = c.ignore;
    target.copy_from(source);
    EXPECT_EQ(told, c.told);
    EXPECT_EQ(target.x, 1);
    EXPECT_EQ(target.y, c.y_after);
    EXPECT_EQ(target.w, 3);
    EXPECT_EQ(target.h, 4);
  }
}

TEST(Rectangle, ByNamePropertyNotifiesPlainDoesNot) {
  // Types must be registered before the registry can create them. Three constructor arguments
  // leave h at 0.
  calvane::register_types();
  auto r = std::static_pointer_cast<Rectangle>(rt::ClassRegistry::instance().create(
      "calvane.Rectangle", {rt::Value(1), rt::Value(2), rt::Value(3)}));
  EXPECT_EQ(r->toString(), "{ x:1, y:2, w:3, h:0 }");
  int calls = 0;
  r->listen_w = [&](double) { ++calls; };
  // Property access goes through the setter and fires the listener. Plain access writes the field
  // directly without notifying, and an empty Value ends up as 0.
  rt::set(*r, "w", rt::Value(5), rt::Access::Property);
  rt::set(*r, "w", rt::Value(), rt::Access::Plain);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(r->w, 0);
  // Reflected fields appear in declaration order; the flag is included and the listeners are not.
  EXPECT_EQ(rt::fields_of(*r), (std::vector<std::string>{"x", "y", "w", "h", "ignore_listeners"}));
}

TEST(Circle, PointInsideUsesTrueDistance) {
  Circle c(0, 0, 5);
  // A 3-4-5 triangle puts this point at a distance of exactly 5, which counts as inside.
  EXPECT_TRUE(c.point_inside(Vector(3, 4)));
  EXPECT_TRUE(c.point_inside(Vector(0, 0)));
  EXPECT_FALSE(c.point_inside(Vector(3, 4.000001)));
  Circle dot(1, 1, 0);
  EXPECT_TRUE(dot.point_inside(Vector(1, 1)));
  EXPECT_FALSE(dot.point_inside(Vector(1, 1.0001)));
  // A negative radius contains nothing, not even the centre.
  EXPECT_FALSE(Circle(0, 0, -1).point_inside(Vector(0, 0)));
  // With x omitted it stays at 0, y becomes 2, and the radius is untouched.
  c.set({}, 2);
  EXPECT_EQ(c.toString(), "{ x:0, y:2, r:5 }");
  EXPECT_EQ(c.clone()->toString(), "{ x:0, y:2, r:5 }");
}
