// The mouse dispatcher through its statics, on plain entities with rectangular fake targets:
// hover and depth ranking, press, drag threshold, release and drop, and resets.
#include <gtest/gtest.h>

#include "game/utility/MouseEventHandler.h"
#include "renderer/geometry/Geometry.h"
#include "tests/game/MouseTestSupport.h"

namespace {

using vesk::MouseButton;

// A target over a rectangle of the screen, ranked by the depth of its hit geometry.
class RectTarget : public MouseTarget {
 public:
  RectTarget(const std::shared_ptr<vesk::Entity>& e, double x, double y, double w, double h,
             double depth)
      : entity(e), x(x), y(y), w(w), h(h), geometry(calvane::geometry::Geometry::create()) {
    geometry->set_depth(depth);
  }
  std::weak_ptr<vesk::Entity> entity;
  double x, y, w, h;
  bool allow = true;
  calvane::geometry::GeometryPtr geometry;

  std::shared_ptr<vesk::Entity> get_entity() const override { return entity.lock(); }
  bool get_allowInput() const override { return allow; }
  bool pointInside(const calvane::Vector& p) const override {
    return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h;
  }
  calvane::geometry::GeometryPtr get_geometry() const override { return geometry; }
};

class Dispatcher : public MouseTest {
 public:
  // An entity with a registered target over (x, y, w, h).
  std::shared_ptr<RectTarget> target(const std::string& name, double x, double y, double w,
                                     double h, double depth = 0) {
    auto t = std::make_shared<RectTarget>(entity(name), x, y, w, h, depth);
    MouseEventHandler::Add(t);
    return t;
  }
  using Log = std::vector<std::string>;
};

TEST_F(Dispatcher, AClickPressesAndReleasesTheHoveredObject) {
  target("a", 0, 0, 100, 100);
  moveTo(50, 50);
  EXPECT_EQ(take(), (Log{"on_enter:a"}));
  press(50, 50);
  release(50, 50);
  EXPECT_EQ(take(), (Log{"on_press:a", "on_release:a"}));
  // The gesture is over: the package is empty again.
  auto package = MouseEventHandler::Instance().get_dragDropPackage();
  EXPECT_TRUE(package->get("from").is_null());
  EXPECT_TRUE(package->get("to").is_null());
}

TEST_F(Dispatcher, TheDragStartsAtSixtyPixelsFromThePress) {
  target("a", 0, 0, 400, 400);
  struct Case {
    double x, y;
    bool drags;
  } cases[] = {{130, 140, false}, {136, 148, true}, {159.9, 100, false},
               {160, 100, true},  {100, 40, true},  {100, 100, false}};
  for (const Case& c : cases) {
    MouseEventHandler::Reset();
    MouseEventHandler::Add(std::make_shared<RectTarget>(scene->get("a"), 0, 0, 400, 400, 0));
    moveTo(100, 100);
    press(100, 100);
    take();
    moveTo(c.x, c.y);
    moveTo(c.x, c.y);
    Log expected;
    if (c.drags) expected.push_back("on_drag:a");
    EXPECT_EQ(take(), expected) << c.x << "," << c.y;
  }
}

TEST_F(Dispatcher, ADragHoversOnAndDropsOnTheObjectUnderThePointer) {
  auto a = target("a", 0, 0, 100, 100);
  auto b = target("b", 200, 0, 100, 100);
  moveTo(50, 50);
  press(50, 50);
  moveTo(120, 50);  // over nothing, 70 pixels away
  moveTo(250, 50);
  release(250, 50);
  EXPECT_EQ(take(), (Log{"on_enter:a", "on_press:a", "on_exit:a", "on_drag:a", "on_enter:b",
                         "on_release:a", "on_drop:b"}));

  // The drag names its source; the drop carries the package from the source to the target.
  moveTo(50, 50);
  press(50, 50);
  moveTo(250, 50);
  release(250, 50);
  // In one frame the hover changes before the drag starts.
  ASSERT_EQ(log, (Log{"on_exit:b", "on_enter:a", "on_press:a", "on_exit:a", "on_enter:b",
                      "on_drag:a", "on_release:a", "on_drop:b"}));
  EXPECT_EQ(payloads[5].object_as<vesk::Entity>(), a->get_entity());
  EXPECT_EQ(fromTo[7].first, a->get_entity());
  EXPECT_EQ(fromTo[7].second, b->get_entity());
}

TEST_F(Dispatcher, HoverEventsCarryTheOnePackageWithTheEntityEnteredOrLeft) {
  auto a = target("a", 0, 0, 100, 100);
  auto b = target("b", 100, 0, 100, 100);
  auto package = MouseEventHandler::Instance().get_dragDropPackage();
  moveTo(50, 50);
  moveTo(150, 50);
  ASSERT_EQ(take(), (Log{"on_enter:a", "on_exit:a", "on_enter:b"}));
  // One record, rewritten in place: a listener holding it sees the latest "to".
  moveTo(50, 50);
  ASSERT_EQ(payloads.size(), 2u);
  EXPECT_EQ(payloads[0].as_record(), package);
  EXPECT_EQ(payloads[1].as_record(), package);
  EXPECT_EQ(MouseEventHandler::PackageTo(rt::Value(package)), a->get_entity());
}

TEST_F(Dispatcher, ADragReleasedOverItsSourceDropsOnTheSource) {
  auto a = target("a", 0, 0, 400, 400);
  moveTo(10, 10);
  press(10, 10);
  moveTo(300, 10);
  release(300, 10);
  EXPECT_EQ(take(), (Log{"on_enter:a", "on_press:a", "on_drag:a", "on_release:a", "on_drop:a"}));
}

TEST_F(Dispatcher, TheDeepestTargetThatTakesInputIsHovered) {
  struct Case {
    const char* name;
    double depthA, depthB;
    bool allowA, allowB, activeA;
    const char* hovered;  // null: nothing
  } cases[] = {
      {"equal depth: first registered", 1, 1, true, true, true, "a"},
      {"deeper registered later", 1, 2, true, true, true, "b"},
      {"deeper registered first", 3, 2, true, true, true, "a"},
      {"input off is transparent", 3, 2, false, true, true, "b"},
      {"inactive entity is skipped", 3, 2, true, true, false, "b"},
      {"nothing takes input", 3, 2, false, false, true, nullptr},
  };
  for (const Case& c : cases) {
    MouseEventHandler::Reset();
    scene->empty();
    take();
    auto a = target("a", 0, 0, 100, 100, c.depthA);
    auto b = target("b", 50, 50, 100, 100, c.depthB);
    a->allow = c.allowA;
    b->allow = c.allowB;
    a->get_entity()->set_active(c.activeA);
    moveTo(75, 75);
    press(75, 75);
    release(75, 75);
    Log expected;
    if (c.hovered) {
      std::string n = c.hovered;
      expected = {"on_enter:" + n, "on_press:" + n, "on_release:" + n};
    }
    EXPECT_EQ(take(), expected) << c.name;
  }
}

TEST_F(Dispatcher, OtherButtonsDoNothing) {
  target("a", 0, 0, 100, 100);
  moveTo(50, 50);
  take();
  for (int which : {MouseButton::right, MouseButton::middle, MouseButton::none}) {
    press(50, 50, which);
    release(50, 50, which);
  }
  EXPECT_TRUE(take().empty());
  // A right release does not end a left press either.
  press(50, 50);
  release(50, 50, MouseButton::right);
  release(50, 50);
  EXPECT_EQ(take(), (Log{"on_press:a", "on_release:a"}));
}

TEST_F(Dispatcher, AReleaseOverNothingLeavesTheGestureOpen) {
  target("a", 0, 0, 100, 100);
  target("b", 300, 0, 100, 100);
  moveTo(50, 50);
  press(50, 50);
  moveTo(200, 50);
  release(200, 50);
  EXPECT_EQ(take(), (Log{"on_enter:a", "on_press:a", "on_exit:a", "on_drag:a"}));
  // The drag still ends on the next release over a target.
  moveTo(350, 50);
  release(350, 50);
  EXPECT_EQ(take(), (Log{"on_enter:b", "on_release:a", "on_drop:b"}));
}

TEST_F(Dispatcher, APressAfterADragReleasedOverNothingIsAPlainClick) {
  target("a", 0, 0, 100, 100);
  target("b", 300, 0, 100, 100);
  moveTo(50, 50);
  press(50, 50);
  moveTo(200, 50);   // the drag starts
  release(200, 50);  // over nothing: ignored, the drag flag stays set
  moveTo(350, 50);
  take();
  press(350, 50);
  release(350, 50);
  EXPECT_EQ(take(), (Log{"on_press:b", "on_release:b"}));
}

TEST_F(Dispatcher, APressUsesTheHoverOfTheLastFrame) {
  target("a", 0, 0, 100, 100);
  moveTo(500, 500);
  press(50, 50);  // the pointer is over a, but no frame has seen it there yet
  release(50, 50);
  EXPECT_TRUE(take().empty());
}

TEST_F(Dispatcher, DropFromToFiresAWholeGestureWithoutTheInstance) {
  auto a = entity("a");
  auto b = entity("b");
  MouseEventHandler::DropFromTo(a, b);
  EXPECT_EQ(take(), (Log{"on_press:a", "on_drag:a", "on_drop:b", "on_release:a"}));
  MouseEventHandler::DropFromTo(a, b);
  ASSERT_EQ(payloads.size(), 4u);
  EXPECT_TRUE(payloads[0].is_null());
  auto zero = payloads[1].object_as<calvane::Vector>();
  ASSERT_TRUE(zero);
  EXPECT_EQ(zero->x, 0);
  EXPECT_EQ(zero->y, 0);
  EXPECT_EQ(MouseEventHandler::PackageFrom(payloads[2]), a);
  EXPECT_EQ(MouseEventHandler::PackageTo(payloads[2]), b);
  EXPECT_NE(payloads[2].as_record(), MouseEventHandler::Instance().get_dragDropPackage());
  EXPECT_TRUE(payloads[3].is_null());
}

TEST_F(Dispatcher, AfterAResetOldObjectsHearNothing) {
  auto old = target("old", 0, 0, 100, 100);
  moveTo(50, 50);
  press(50, 50);
  MouseEventHandler::Reset();
  take();
  EXPECT_EQ(MouseEventHandler::Instance().m_hovered, nullptr);
  moveTo(300, 300);
  release(300, 300);
  moveTo(50, 50);
  press(50, 50);
  EXPECT_TRUE(take().empty());
  // A new screen's object is served from the next frame on.
  target("new", 0, 0, 100, 100);
  moveTo(50, 50);
  EXPECT_EQ(take(), (Log{"on_enter:new"}));
}

TEST_F(Dispatcher, AResetFromAListenerEndsTheStepThatFiredIt) {
  auto a = target("a", 0, 0, 400, 400);
  a->get_entity()->events->listen("mouse.on_release",
                                  [](const rt::Value&) { MouseEventHandler::Reset(); });
  moveTo(10, 10);
  press(10, 10);
  moveTo(300, 10);
  release(300, 10);
  // The screen the release left is gone: no drop reaches its objects.
  EXPECT_EQ(take(), (Log{"on_enter:a", "on_press:a", "on_drag:a", "on_release:a"}));
  EXPECT_TRUE(MouseEventHandler::Instance().m_listeners.empty());
  EXPECT_FALSE(MouseEventHandler::Instance().m_isPressed);
}

TEST_F(Dispatcher, ARemovedTargetIsNeitherHoveredNorLeft) {
  auto a = target("a", 0, 0, 100, 100);
  auto b = target("b", 0, 0, 100, 100);
  moveTo(50, 50);
  take();
  MouseEventHandler::Remove(a);
  moveTo(50, 50);
  EXPECT_EQ(take(), (Log{"on_enter:b"}));
  // Removing one that is not registered changes nothing.
  MouseEventHandler::Remove(a);
  EXPECT_EQ(MouseEventHandler::Instance().m_listeners.size(), 1u);
}

TEST_F(Dispatcher, ADestroyedSourceHearsNothingMore) {
  auto a = target("a", 0, 0, 100, 100);
  target("b", 200, 0, 100, 100);
  moveTo(50, 50);
  press(50, 50);
  moveTo(250, 50);
  take();
  a->get_entity()->destroy();
  release(250, 50);
  EXPECT_EQ(take(), (Log{"on_drop:b"}));
}

}  // namespace
