// The engine camera: size modes, zoom on top of a size, window sizes, bounds, the delayed
// position hand-over, focus and shake. Everything runs without a window: the renderer camera
// is driven and read directly.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Ev.h"
#include "engine/visuals/Camera.h"
#include "engine/tween/Actuate.h"
#include "engine/utils/GeometryUtils.h"
#include "renderer/math/Quaternion.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Camera.h"
#include "platform/types/EventTypes.h"
#include "runtime/Random.h"
#include "runtime/Reflect.h"
#include "tests/engine/CoreFixture.h"
#include "tests/engine/TweenFixture.h"

namespace {

using calvane::Rectangle;
using calvane::Vector;
using vesk::SizeMode;

// "no_scene" keeps the camera out of any scene so that tests need no window. The viewport sits at
// the origin with the given size.
std::shared_ptr<vesk::Camera> make_camera(double viewport_w, double viewport_h) {
  auto camera = vesk::Entity::create<vesk::Camera>(rt::Record::make({{"no_scene", true}}));
  camera->set_viewport(Rectangle::create(0, 0, viewport_w, viewport_h));
  return camera;
}

// The view's scale shows the combined effect of the size factors and the zoom: scale = 1 / (zoom ×
// factor).
double scale_x(const vesk::Camera& c) { return c.view->get_scale()->x; }
double scale_y(const vesk::Camera& c) { return c.view->get_scale()->y; }

}  // namespace

// Built on `TweenTest`, which supplies `frame()` and `counter()` for the focus tests.
class EngineCamera : public TweenTest {};

TEST_F(EngineCamera, ConstructionDrivesTheGivenViewOrAViewOfItsOwn) {
  auto view = calvane::Camera::create();
  auto options = rt::Record::make({{"name", "eye"}, {"view", view}, {"no_scene", true}});
  auto camera = vesk::Entity::create<vesk::Camera>(options);
  EXPECT_EQ(camera->name, "eye");
  EXPECT_EQ(camera->view, view);
  // At first the camera's final position is the very vector of the view, not a copy of it.
  EXPECT_EQ(camera->_final_pos, view->get_pos()) << "shares the view's position at first";
  EXPECT_EQ(camera->get_size(), nullptr);
  EXPECT_EQ(camera->get_size_mode(), SizeMode::fit);
  EXPECT_EQ(camera->minimum_shake, 0.1);
  // The caller's option record is left untouched: the keys the entity base adds go into a record
  // of its own.
  EXPECT_FALSE(options->has("name_unique")) << "the entity base gets a record of its own";

  auto unnamed = vesk::Entity::create<vesk::Camera>(rt::Record::make({{"no_scene", true}}));
  EXPECT_EQ(unnamed->name, "untitled camera");
  ASSERT_NE(unnamed->view, nullptr);
  EXPECT_NE(unnamed->view, view);
}

// With viewport 960×640 and size 480×270, the ratios are 2 and 640/270. Fit uses the smaller on
// both axes, cover the larger on both, and contain keeps each axis its own. At 1920×1080 with zoom
// 2, fit gives factor 4 and scale 1/8.
TEST_F(EngineCamera, SizeModesMapTheWorldSizeOntoTheViewport) {
  const double r = 640.0 / 270.0;
  struct Case {
    SizeMode mode;
    double viewport_w, viewport_h, size_w, size_h, zoom;
    double fx, fy;
  } cases[] = {
      {SizeMode::fit, 960, 640, 480, 270, 1, 2, 2},
      {SizeMode::cover, 960, 640, 480, 270, 1, r, r},
      {SizeMode::contain, 960, 640, 480, 270, 1, 2, r},
      {SizeMode::fit, 480, 270, 480, 270, 1, 1, 1},
      {SizeMode::fit, 1920, 1080, 480, 270, 2, 4, 4},
      {SizeMode::cover, 300, 600, 480, 270, 1, 600.0 / 270, 600.0 / 270},
      {SizeMode::contain, 300, 600, 480, 270, 0.5, 300.0 / 480, 600.0 / 270},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(vesk::to_string(c.mode) + " viewport " + std::to_string(c.viewport_w));
    auto camera = make_camera(c.viewport_w, c.viewport_h);
    camera->set_size_mode(c.mode);
    camera->set_zoom(c.zoom);
    auto stored = camera->set_size(Vector::create(c.size_w, c.size_h));
    EXPECT_NEAR(camera->_size_factor->x, c.fx, 1e-12);
    EXPECT_NEAR(camera->_size_factor->y, c.fy, 1e-12);
    EXPECT_NEAR(scale_x(*camera), 1 / (c.zoom * c.fx), 1e-12);
    EXPECT_NEAR(scale_y(*camera), 1 / (c.zoom * c.fy), 1e-12);
    // The centre is half of the world size, not half of the viewport.
    EXPECT_EQ(camera->get_center()->x, c.size_w * 0.5);
    EXPECT_EQ(camera->get_center()->y, c.size_h * 0.5);
    EXPECT_EQ(camera->get_size(), stored);
    EXPECT_EQ(stored->x, c.size_w);
  }
}

TEST_F(EngineCamera, TheSizeIsAPrivateCopy) {
  auto camera = make_camera(960, 640);
  auto given = Vector::create(480, 270);
  // `set_size` stores a copy and returns it, so later edits to the caller's vector do not reach
  // the camera.
  auto stored = camera->set_size(given);
  EXPECT_NE(stored, given);
  given->x = 10;
  EXPECT_EQ(camera->get_size()->x, 480);
}

TEST_F(EngineCamera, AZeroSizeOverAZeroViewportGivesNaNFactorsNotACrash) {
  auto camera = make_camera(0, 0);
  camera->set_size(Vector::create(0, 0));
  // 0 / 0 in each axis ratio yields NaN factors.
  EXPECT_TRUE(std::isnan(camera->_size_factor->x));
  EXPECT_TRUE(std::isnan(camera->_size_factor->y));
}

TEST_F(EngineCamera, ChangingTheModeRemapsOnlyWhileSized) {
  auto camera = make_camera(960, 640);
  camera->set_size_mode(SizeMode::cover);
  EXPECT_EQ(camera->get_size(), nullptr);
  // Without a size, a mode change leaves the scale at 1. Once sized, switching to fit recomputes
  // it at once: 960/480 = 2 gives 0.5.
  EXPECT_EQ(scale_x(*camera), 1);
  camera->set_size(Vector::create(480, 270));
  EXPECT_NEAR(scale_x(*camera), 270.0 / 640, 1e-12);
  camera->set_size_mode(SizeMode::fit);
  EXPECT_EQ(scale_x(*camera), 0.5);
  EXPECT_EQ(scale_y(*camera), 0.5);
}

TEST_F(EngineCamera, ZoomStaysOnTopOfTheSizeFactors) {
  auto camera = make_camera(960, 640);
  camera->set_size(Vector::create(480, 270));
  // `set_zoom` returns the zoom the view kept. With factor 2 and zoom 2 the scale is 1/4; clamped
  // to 0.5, it becomes 1 / (0.5 × 2) = 1.
  EXPECT_EQ(camera->set_zoom(2), 2);
  EXPECT_EQ(scale_x(*camera), 0.25);
  EXPECT_EQ(scale_y(*camera), 0.25);
  camera->set_minimum_zoom(0.5);
  EXPECT_EQ(camera->set_zoom(0.1), 0.5) << "the view clamps to its minimum";
  EXPECT_EQ(scale_x(*camera), 1);
}

TEST_F(EngineCamera, ClearingTheSizeRestoresThePlainView) {
  auto camera = make_camera(960, 640);
  camera->set_zoom(2);
  camera->set_size(Vector::create(480, 270));
  // Clearing the size resets the factors to 1, leaves scale 1/zoom = 0.5, centres on half the
  // viewport (480, 320) and stops listening for window sizes.
  EXPECT_EQ(camera->set_size(nullptr), nullptr);
  EXPECT_EQ(camera->get_size(), nullptr);
  EXPECT_EQ(camera->get_center()->x, 480);
  EXPECT_EQ(camera->get_center()->y, 320);
  EXPECT_EQ(scale_x(*camera), 0.5);
  EXPECT_EQ(scale_y(*camera), 0.5);
  EXPECT_EQ(camera->_size_factor->x, 1);
  EXPECT_EQ(camera->_size_factor->y, 1);
  EXPECT_FALSE(camera->_connected);
}

TEST_F(EngineCamera, BoundsClampThePosition) {
  struct Case {
    double x, y, want_x, want_y;
  } cases[] = {
      {900, 20, 700, 20},   // 900 + 100 > 1000 - 200
      {-5, -5, 0, 0},       // below the lower limits
      {100, 950, 100, 850}, // 950 + 50 > 1000 - 100
      {300, 400, 300, 400}, // inside
  };
  // With a 200×100 viewport in 1000×1000 bounds, the upper limits 700 and 850 are 1000 minus one
  // and a half viewport widths or heights.
  auto camera = make_camera(200, 100);
  camera->bounds = Rectangle::create(0, 0, 1000, 1000);
  for (const auto& c : cases) {
    camera->set_pos(Vector::create(c.x, c.y));
    EXPECT_EQ(camera->get_pos()->x, c.want_x) << c.x << "," << c.y;
    EXPECT_EQ(camera->get_pos()->y, c.want_y) << c.x << "," << c.y;
    camera->update(0);
    EXPECT_EQ(camera->view->get_pos()->x, c.want_x);
    EXPECT_EQ(camera->view->get_pos()->y, c.want_y);
  }
  // A write in place is clamped too.
  camera->get_pos()->set_x(5000);
  EXPECT_EQ(camera->get_pos()->x, 700);
}

TEST_F(EngineCamera, PositionReachesTheViewAtTheNextUpdateRotationAndScaleAtOnce) {
  auto camera = make_camera(960, 640);
  camera->set_pos(Vector::create(30, 40));
  // `set_pos` alone leaves the view where it was; the update hands a copy of the position over and
  // then clears `update_view_pos`.
  EXPECT_EQ(camera->view->get_pos()->x, 0);
  camera->update(1.0 / 60);
  EXPECT_EQ(camera->view->get_pos()->x, 30);
  EXPECT_EQ(camera->view->get_pos()->y, 40);
  EXPECT_NE(camera->view->get_pos(), camera->get_pos()) << "the view gets a copy";
  // The centre is the position plus half the viewport: 30 + 960/2.
  EXPECT_EQ(camera->get_center()->x, 30 + 480);
  EXPECT_EQ(camera->update_view_pos, nullptr);

  auto rotation = calvane::Quaternion::create(0, 0, 0.5, 0.5);
  camera->set_rotation(rotation);
  // Rotation and scale reach the view immediately, as the same objects.
  EXPECT_EQ(camera->view->get_rotation(), rotation);
  auto scale = Vector::create(2, 3, 1);
  camera->set_scale(scale);
  EXPECT_EQ(camera->view->get_scale(), scale);
}

TEST_F(EngineCamera, SetCenterMovesTheViewAtOnceAndTheEntityToTheCorner) {
  auto camera = make_camera(200, 100);
  // The view's position is the centre minus half the viewport (500 − 100, 300 − 50), and the
  // entity takes that corner without waiting for an update.
  camera->set_center(Vector::create(500, 300));
  EXPECT_EQ(camera->view->get_pos()->x, 400);
  EXPECT_EQ(camera->view->get_pos()->y, 250);
  EXPECT_EQ(camera->get_pos()->x, 400);
  EXPECT_EQ(camera->get_pos()->y, 250);
}

TEST_F(EngineCamera, ShakeDecaysPerUpdateAndEndsAtTheMinimum) {
  auto camera = make_camera(200, 100);
  camera->set_pos(Vector::create(50, 60));
  camera->update(0);
  // The same draws the camera will make, in order.
  rt::Random::instance().seed(11);
  std::vector<calvane::VectorPtr> draws;
  for (int i = 0; i < 30; ++i)
    draws.push_back(vesk::utils::GeometryUtils().random_point_in_unit_circle());
  rt::Random::instance().seed(11);
  camera->shake(1);
  std::vector<double> applied;
  while (camera->shaking) {
    const double amount = camera->shake_amount;
    // Each shaken update places the view at the entity position plus the unit-circle draw times
    // the current amount, and then multiplies the amount by 0.9.
    camera->update(1);  // the step is not used: decay is per update
    const auto& d = draws[applied.size()];
    EXPECT_NEAR(camera->view->get_pos()->x, 50 + d->x * amount, 1e-9);
    EXPECT_NEAR(camera->view->get_pos()->y, 60 + d->y * amount, 1e-9);
    applied.push_back(amount);
    // Stops the loop before it runs past the pre-drawn samples if shaking never ends.
    ASSERT_LT(applied.size(), draws.size());
  }
  ASSERT_GE(applied.size(), 3u);
  EXPECT_EQ(applied[0], 1);
  EXPECT_DOUBLE_EQ(applied[1], 0.9);
  EXPECT_DOUBLE_EQ(applied[2], 0.81);
  // 0.9^22 is the first power at or below 0.1: 22 shaken updates.
  EXPECT_EQ(applied.size(), 22u);
  // Once the amount falls to the minimum of 0.1 or below, shaking stops and the amount is reset to
  // 0.
  EXPECT_EQ(camera->shake_amount, 0);
  // The last offset stays until the position changes again.
  const double held_x = camera->view->get_pos()->x;
  camera->update(1);
  EXPECT_EQ(camera->view->get_pos()->x, held_x);
  EXPECT_EQ(camera->get_pos()->x, 50) << "offsets never reach the entity";
}

TEST_F(EngineCamera, FocusEasesTheCentreAndTheEntityFollows) {
  auto camera = make_camera(200, 100);
  camera->set_center(Vector::create(100, 50));
  int completed = 0;
  camera->focus(Vector::create(500, 250), 0.6, counter(completed));
  // Quadratic in-out at t = 1/4 is 2 × (1/4)² = 1/8, so the centre is 100 + 400/8 = 150 and the
  // corner is 150 − 100 = 50.
  frame(0.15);  // a quarter of the way in time: quadratic in-out gives 1/8
  EXPECT_DOUBLE_EQ(camera->get_center()->x, 100 + 400 * 0.125);
  EXPECT_DOUBLE_EQ(camera->get_center()->y, 50 + 200 * 0.125);
  EXPECT_DOUBLE_EQ(camera->get_pos()->x, camera->view->get_pos()->x);
  EXPECT_DOUBLE_EQ(camera->get_pos()->x, 150 - 100);
  // A frame past the end lands exactly on the target and fires the completion callback once; later
  // frames do not fire it again.
  frame(0.6);
  EXPECT_EQ(camera->get_center()->x, 500);
  EXPECT_EQ(camera->get_pos()->x, 400);
  EXPECT_EQ(camera->get_pos()->y, 200);
  EXPECT_EQ(completed, 1);
  frame(1);
  EXPECT_EQ(completed, 1);
}

TEST_F(EngineCamera, FocusByNameDefaultsToSixTenthsOfASecond) {
  auto camera = make_camera(200, 100);
  camera->set_center(Vector::create(100, 50));
  // Called by name with only a target, focus uses its default 0.6 s. At half the time, quadratic
  // in-out is exactly halfway: 100 + 200/2.
  rt::call(*camera, "focus", {rt::Value(Vector::create(300, 50))});
  frame(0.3);
  EXPECT_DOUBLE_EQ(camera->get_center()->x, 200) << "half the time is half the way";
  frame(0.6);
  EXPECT_EQ(camera->get_center()->x, 300);
}

TEST_F(EngineCamera, ByNameZoomRunsTheSetterAndModesPrintTheirNames) {
  auto camera = make_camera(960, 640);
  camera->set_size(Vector::create(480, 270));
  // Setting "zoom" by name goes through the setter, so the scale is recomputed to 1 / (2 × 2).
  rt::set(*camera, "zoom", rt::Value(2));
  EXPECT_EQ(camera->view->zoom, 2);
  EXPECT_EQ(scale_x(*camera), 0.25);
  rt::Value mode = rt::get(*camera, "size_mode");
  EXPECT_EQ(rt::call(*mode.as_object(), "toString").as_string(), "SizeMode.fit");
  rt::set(*camera, "size_mode", vesk::size_mode_value(SizeMode::cover));
  EXPECT_EQ(camera->get_size_mode(), SizeMode::cover);
  // `size_mode_value` hands out the same object for the same enum value.
  EXPECT_EQ(vesk::size_mode_value(SizeMode::cover).as_object(),
            vesk::size_mode_value(SizeMode::cover).as_object())
      << "one object per value";
}

// ---- window sizes, through a running (headless) engine core ----

using EngineCameraWindow = HeadlessCore;

namespace {
// Sends a size_changed window event through the core, with the new size in the event's x and y.
void resize(vesk::Core& core, double w, double h) {
  core.window_event(rt::Record::make(
      {{"type", zerv::types::WindowEventType::size_changed},
       {"event", rt::Record::make({{"x", w}, {"y", h}})}}));
}
}  // namespace

TEST_F(EngineCameraWindow, ASizedCameraFollowsTheWindowsSize) {
  start();
  auto camera = make_camera(960, 640);
  camera->set_viewport(Rectangle::create(10, 20, 960, 640));
  resize(*core, 480, 270);
  // An unsized camera ignores window sizes; a sized one replaces its viewport's width and height
  // and keeps its x and y.
  EXPECT_EQ(camera->get_viewport()->w, 960) << "unsized: window sizes are ignored";

  camera->set_size(Vector::create(480, 270));
  resize(*core, 1920, 1080);
  EXPECT_EQ(camera->get_viewport()->x, 10);
  EXPECT_EQ(camera->get_viewport()->y, 20);
  EXPECT_EQ(camera->get_viewport()->w, 1920);
  EXPECT_EQ(camera->get_viewport()->h, 1080);
  // 1920/480 = 4 under fit, so with zoom 1 the scale is 1/4.
  EXPECT_EQ(camera->_size_factor->x, 4);
  EXPECT_EQ(scale_x(*camera), 0.25);

  camera->set_size(nullptr);
  resize(*core, 800, 600);
  EXPECT_EQ(camera->get_viewport()->w, 1920) << "an unsized camera stops listening";
}

TEST_F(EngineCameraWindow, ADestroyedSizedCameraStopsListening) {
  start();
  auto camera = make_camera(960, 640);
  camera->set_size(Vector::create(480, 270));
  camera->destroy();
  // `destroy` drops the window connection, so the next resize leaves the viewport at 960.
  EXPECT_FALSE(camera->_connected);
  resize(*core, 1920, 1080);
  EXPECT_EQ(camera->get_viewport()->w, 960);

  // One that is freed while sized is never called again.
  auto freed = make_camera(960, 640);
  freed->set_size(Vector::create(480, 270));
  // Holding the view lets the check read the viewport after the camera itself is released.
  auto view = freed->view;
  freed = nullptr;
  resize(*core, 800, 600);
  EXPECT_EQ(view->get_viewport()->w, 960);
}
