/*
 * Tests Camera against a fake engine that SpatialHooks supplies: an 800 x 600 screen and a
 * recorder for render-state switches. Each test builds a camera from an options record, changes
 * its zoom, position, centre, viewport, field of view or projection, and checks the derived
 * fields, matrices and screen/world conversions. In orthographic mode the centre is kept at
 * position plus viewport centre. Matrices are rebuilt only when a dirty flag is set, and process()
 * is what applies look-at and render state. TearDown resets the hooks so that no test's fake
 * screen or recorder leaks into the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "renderer/RegisterTypes.h"
#include "renderer/math/Error.h"
#include "renderer/math/Matrix.h"
#include "renderer/math/Quaternion.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Camera.h"
#include "renderer/spatial/Ray.h"
#include "renderer/spatial/Spatial.h"
#include "renderer/spatial/SpatialHooks.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"

using calvane::Camera;
using calvane::CameraPtr;
using calvane::FOVType;
using calvane::Matrix;
using calvane::ProjectionType;
using calvane::Ray;
using calvane::Rectangle;
using calvane::SpatialHooks;
using calvane::Vector;

namespace {
// A fake engine: the screen is `w` x `h` and render-state switches are recorded.
class CameraTest : public ::testing::Test {
 protected:
  void screen(int w, int h) {
    // The hook is read each time a camera or ray asks for the screen, so calling this mid-test
    // changes what later cameras see.
    SpatialHooks::screen_size = [w, h] { return calvane::ScreenSize{w, h}; };
  }
  void SetUp() override {
    screen(800, 600);
    SpatialHooks::render_state = [this](int cap, bool on) { states.emplace_back(cap, on); };
  }
  void TearDown() override { SpatialHooks::reset(); }
  std::vector<std::pair<int, bool>> states;
};

void expect_xy(const Vector& v, double x, double y) {
  EXPECT_NEAR(v.x, x, 1e-9);
  EXPECT_NEAR(v.y, y, 1e-9);
}
double entry(const Matrix& m, int r, int c) {
  // Matrix storage is column-major with 1-based row and column here: entry(m, 1, 4) reads index
  // 12.
  return m.at(4 * (c - 1) + (r - 1));
}
rt::RecordPtr perspective(std::initializer_list<std::pair<std::string, rt::Value>> more = {}) {
  // Any extra options go in first, then projection is set, so a caller cannot override the
  // projection.
  auto r = rt::Record::make(more);
  r->set("projection", calvane::enum_value(ProjectionType::perspective));
  return r;
}
}  // namespace

TEST_F(CameraTest, DefaultCameraIsOrthographicOverTheScreen) {
  auto c = Camera::create();
  EXPECT_EQ(c->projection, ProjectionType::ortho);
  EXPECT_TRUE(c->viewport->equal(Rectangle::create(0, 0, 800, 600).get()));
  expect_xy(*c->center, 400, 300);
  expect_xy(*c->pos, 0, 0);
  EXPECT_EQ(c->zoom, 1);
  EXPECT_EQ(c->near, 1000);
  EXPECT_EQ(c->far, -1000);
  EXPECT_EQ(c->fov, 60);
  EXPECT_EQ(c->fov_type, FOVType::horizontal);
  EXPECT_EQ(c->aspect, 1.5);
  // fov_y = 2 * atan(tan(60 / 2 degrees) / 1.5) = 2 * atan(0.3849), about 42.1034 degrees.
  EXPECT_NEAR(c->fov_y, 42.1034, 1e-4);
  EXPECT_FALSE(c->options->get("cull_backfaces").to_flag());
  EXPECT_FALSE(c->options->get("depth_test").to_flag());
  expect_xy(*c->transform->get_pos(), 400, 300);
  expect_xy(*c->transform->get_origin(), 400, 300);
  EXPECT_FALSE(c->_setup);
  EXPECT_TRUE(c->projection_float32array.view() == nullptr);
}

TEST_F(CameraTest, BeforeTheScreenExistsItIsZeroByZero) {
  // With the hooks cleared there is no screen, so the default viewport, and a ray's default
  // viewport, are 0 x 0.
  SpatialHooks::reset();
  auto c = Camera::create();
  EXPECT_EQ(c->viewport->w, 0);
  EXPECT_EQ(c->viewport->h, 0);
  Ray r(Vector(), c);
  EXPECT_EQ(r.viewport->w, 0);
}

TEST_F(CameraTest, ProjectionDefaultsWinInTheConstructorOnly) {
  auto c = Camera::create(perspective({{"depth_test", false}}));
  // The perspective constructor turns depth_test on even though the record asked for false; a
  // later set_perspective honours it.
  EXPECT_TRUE(c->options->get("depth_test").to_flag());
  expect_xy(*c->transform->get_origin(), 0, 0);
  c->set_perspective(rt::Record::make({{"depth_test", false}}));
  EXPECT_FALSE(c->options->get("depth_test").to_flag());
}

TEST_F(CameraTest, ZoomIsBoundedAndScalesOnlyOrthographic) {
  auto c = Camera::create();
  // Zoom is clamped to at least 0.01, and set_zoom returns the clamped value; the orthographic
  // transform is scaled by its inverse, 1 / 0.01 = 100.
  EXPECT_EQ(c->set_zoom(0.001), 0.01);
  EXPECT_TRUE(c->transform->get_scale()->equals(Vector(100, 100, 100)));
  auto p = Camera::create(perspective());
  p->set_zoom(3);
  EXPECT_EQ(p->zoom, 3);
  // In perspective the zoom is stored but the transform scale stays 1.
  EXPECT_TRUE(p->transform->get_scale()->equals(Vector(1, 1, 1)));
}

TEST_F(CameraTest, CentrePositionAndViewportStayConsistent) {
  auto c = Camera::create();
  c->set_center(Vector::create(400, 300));
  expect_xy(*c->pos, 0, 0);
  int center_calls = 0;
  c->center->listen_y = [&](double) { ++center_calls; };
  c->set_pos(Vector::create(100, 50));
  // Centre = pos + viewport centre: (100 + 400, 50 + 300) = (500, 350), and set_pos does not fire
  // the centre's listener.
  expect_xy(*c->center, 500, 350);
  expect_xy(*c->transform->get_pos(), 500, 350);
  EXPECT_EQ(center_calls, 0);

  c->set_viewport(Rectangle::create(0, 0, 1000, 500));
  expect_xy(*c->transform->get_origin(), 500, 250);
  expect_xy(*c->pos, 100, 50);
  // A new 1000 x 500 viewport moves the origin to (500, 250), keeps pos, and so moves the centre
  // to (600, 300).
  expect_xy(*c->center, 600, 300);

  // A plain field write runs no listener; the set_x after it is what brings the centre back in
  // step.
  c->pos->x = 0;
  c->pos->set_x(0);  // assigning a component re-runs set_pos
  expect_xy(*c->center, 500, 300);
  c->center->set_x(700);  // (its y listener was replaced above)
  // Setting the centre's x works backwards: pos.x = 700 - 500 = 200.
  expect_xy(*c->pos, 200, 50);
}

TEST_F(CameraTest, FieldOfView) {
  auto c = Camera::create();
  c->set_aspect(2);
  // Changing the aspect only stores it; fov_y is recomputed by set_fov_type or set_fov.
  EXPECT_NEAR(c->fov_y, 42.1034, 1e-4) << "aspect alone does not recompute";
  c->set_fov_type(c->fov_type);
  EXPECT_NEAR(c->fov_y, 2 * std::atan(std::tan(M_PI / 6) / 2) * 180 / M_PI, 1e-12);
  c->set_fov(90);
  // With aspect 2 and a horizontal fov of 90: 2 * atan(tan(45) / 2) = 2 * atan(0.5), about 53.1301
  // degrees.
  EXPECT_NEAR(c->fov_y, 53.1301, 1e-4);
  c->set_fov_type(FOVType::vertical);
  // A vertical fov type copies fov straight into fov_y.
  EXPECT_EQ(c->fov_y, 90);
  c->_merge_options(rt::Record::make({{"near", 5}}));
  EXPECT_EQ(c->fov_type, FOVType::horizontal) << "a merge without fov_type resets it";
  EXPECT_EQ(c->near, 5);
}

TEST_F(CameraTest, TargetFlagAndLookAtEveryProcess) {
  auto c = Camera::create(perspective());
  c->set_target(Vector::create(0, 0, -10));
  c->set_target(nullptr);
  // Clearing the target leaves the look-at flag set rather than clearing it.
  EXPECT_TRUE(c->look_at_dirty);
  c->set_pos(Vector::create(0, 0, 0));
  c->set_target(Vector::create(10, 0, 0));
  c->process();
  Vector forward(0, 0, -1);
  forward.applyQuaternion(*c->get_rotation());
  EXPECT_NEAR(forward.x, 1, 1e-9);
  // The target is changed in place, without set_target, and the next process still turns the
  // camera toward it.
  c->target->set_xyz(0, 10, 0);
  c->process();
  forward.set_xyz(0, 0, -1).applyQuaternion(*c->get_rotation());
  EXPECT_NEAR(forward.y, 1, 1e-9);
}

TEST_F(CameraTest, BackFromPerspectiveToOrthographicDoesNotRecurse) {
  auto c = Camera::create(perspective());
  c->set_pos(Vector::create(5, 6, 7));
  // In perspective the transform shares the camera's position vector.
  EXPECT_EQ(c->transform->get_pos(), c->pos);
  c->set_ortho(rt::Record::make({{"viewport", Rectangle::create(0, 0, 800, 600)}}));
  EXPECT_NE(c->transform->get_pos(), c->pos) << "the transform has a position of its own";
  // Back in orthographic mode the centre is pos + (400, 300) = (405, 306), and later writes to pos
  // keep it in step.
  expect_xy(*c->center, 405, 306);
  c->pos->set_x(10);
  expect_xy(*c->center, 410, 306);
  expect_xy(*c->transform->get_pos(), 410, 306);
}

TEST_F(CameraTest, ProcessSwitchesRenderStateOrSkipsWhenHeadless) {
  auto c = Camera::create();
  c->process();
  // A default camera's process makes two render-state switches, both off, in this order.
  EXPECT_EQ(states, (std::vector<std::pair<int, bool>>{{2884, false}, {2929, false}}));
  SpatialHooks::render_state = nullptr;
  c->process();  // headless: no renderer, nothing to switch
  EXPECT_EQ(states.size(), 2u);
}

TEST_F(CameraTest, OrthographicMatricesAndConversions) {
  auto c = Camera::create();
  c->update_projection_matrix();
  const Matrix& p = *c->projection_matrix;
  // 2 / 800 = 0.0025 and 2 / (near - far) = 2 / 2000 = 0.001; x and y are mapped so the screen
  // centre lands on (0, 0).
  EXPECT_DOUBLE_EQ(entry(p, 1, 1), 0.0025);
  EXPECT_DOUBLE_EQ(entry(p, 1, 4), -1);
  EXPECT_DOUBLE_EQ(entry(p, 2, 2), -2.0 / 600);
  EXPECT_DOUBLE_EQ(entry(p, 2, 4), 1);
  EXPECT_DOUBLE_EQ(entry(p, 3, 3), 0.001);
  EXPECT_DOUBLE_EQ(entry(p, 3, 4), 0);
  EXPECT_DOUBLE_EQ(entry(p, 4, 4), 1);
  expect_xy(*c->ortho_world_to_screen(Vector(100, 50)), 100, 50);
  expect_xy(*c->project(Vector(400, 300)), 0, 0);
  // The top-left screen corner projects to (-1, 1): y is flipped.
  expect_xy(*c->project(Vector(0, 0)), -1, 1);
  c->set_zoom(2);
  // At zoom 2 the offset from the centre doubles: 400 + (500 - 400) * 2 = 600; the reverse maps
  // (0, 0) to (400 - 400 / 2, 300 - 300 / 2) = (200, 150).
  expect_xy(*c->ortho_world_to_screen(Vector(500, 300)), 600, 300);
  expect_xy(*c->ortho_screen_to_world(Vector(0, 0)), 200, 150);
  expect_xy(*c->world_point_to_screen(Vector(500, 300)), 600, 300);
}

TEST_F(CameraTest, MatricesAreRebuiltOnlyWhenDirty) {
  auto c = Camera::create();
  c->update_projection_matrix();
  auto floats = c->projection_float32array.view();
  c->update_projection_matrix();
  // The float view is unchanged when nothing is dirty, so the matrix was not rebuilt; set_near
  // marks it dirty.
  EXPECT_EQ(c->projection_float32array.view(), floats);
  c->set_near(500);
  c->update_projection_matrix();
  EXPECT_NE(c->projection_float32array.view(), floats);

  c->update_view_matrix();
  auto inverse = c->view_matrix_inverse;
  auto view_floats = c->view_inverse_float32array.view();
  // The view matrix is the transform's world matrix object itself, not a copy.
  EXPECT_EQ(c->view_matrix, c->transform->world->matrix);
  c->update_view_matrix();
  EXPECT_EQ(c->view_matrix_inverse, inverse);
  EXPECT_EQ(c->view_inverse_float32array.view(), view_floats);
  c->pos->set_x(30);
  c->update_view_matrix();
  EXPECT_NE(c->view_matrix_inverse, inverse);
  EXPECT_NE(c->view_inverse_float32array.view(), view_floats);
}

TEST_F(CameraTest, PerspectiveConversions) {
  auto c = Camera::create(perspective({{"near", 1}, {"far", 100}, {"aspect", 800.0 / 600}}));
  c->set_pos(Vector::create(0, 0, 10));
  c->process();
  auto r = Rectangle::create(50, 60, 800, 600);
  auto corner = c->unproject(Vector(1, 1, 0.5));
  // Normalised (1, 1) maps to the right and top of the 800 x 600 rectangle; its x and y of 50 and
  // 60 do not appear in the result.
  expect_xy(*c->persepective_world_to_screen(*corner, r), 800, 0);
  auto middle = c->unproject(Vector(0, 0, 0.5));
  expect_xy(*c->world_point_to_screen(*middle, r), 400, 300);
  auto far_point = c->screen_point_to_world(Vector(400, 300));
  // A screen point is unprojected onto the far plane, 100 units in front of the camera at z = 10.
  EXPECT_NEAR(far_point->z, 10 - 100, 1e-6) << "on the far plane";

  auto custom = Camera::create(rt::Record::make({{"projection", 2}}));
  EXPECT_EQ(custom->projection, ProjectionType::custom);
  // Projection value 2 is custom, and a custom camera hands screen points back unchanged.
  expect_xy(*custom->screen_point_to_world(Vector(3, 4)), 3, 4);
}

TEST_F(CameraTest, RayThroughScreenPoints) {
  auto c = Camera::create();
  c->process();
  struct Case {
    double sx, sy, wx, wy;
  };
  for (const Case& k : {Case{400, 300, 400, 300}, Case{0, 0, 0, 0}, Case{800, 600, 800, 600}}) {
    Ray r(Vector(k.sx, k.sy), c, Rectangle::create(0, 0, 800, 600));
    // At zoom 1 the orthographic ray starts at the screen point itself, corners included.
    expect_xy(*r.origin, k.wx, k.wy);
  }
  Ray r(Vector(10, 10), c);
  EXPECT_NEAR(r.dir->x, 0, 1e-9);
  EXPECT_NEAR(r.dir->y, 0, 1e-9);
  // The orthographic ray points straight along z, with a length of 1000.
  EXPECT_NEAR(std::fabs(r.dir->z), 1000, 1e-6);

  screen(960, 640);
  auto small =
      Camera::create(rt::Record::make({{"viewport", Rectangle::create(10, 10, 100, 100)}}));
  auto ray = small->screen_point_to_ray(Vector(480, 320));
  // screen_point_to_ray uses the whole screen as its rectangle, not the camera's 100 x 100
  // viewport.
  EXPECT_TRUE(ray->viewport->equal(Rectangle::create(0, 0, 960, 640).get()));
  try {
    Ray none(Vector(), nullptr);
    FAIL();
  } catch (const calvane::Error& e) {
    EXPECT_STREQ(e.what(), "Camera required for a ray!");
  }
}

TEST_F(CameraTest, ByNameAccessorsAndEnumerations) {
  calvane::register_types();
  auto c = std::static_pointer_cast<Camera>(rt::ClassRegistry::instance().create("calvane.Camera"));
  // Property access goes through set_zoom and its 0.01 floor; Plain access stores the raw value.
  rt::set(*c, "zoom", rt::Value(0.001), rt::Access::Property);
  EXPECT_EQ(c->zoom, 0.01);
  rt::set(*c, "zoom", rt::Value(0.001), rt::Access::Plain);
  EXPECT_EQ(c->zoom, 0.001);
  rt::set(*c, "projection", calvane::enum_value(ProjectionType::perspective));
  EXPECT_EQ(c->projection, ProjectionType::perspective);
  // The flag is set either way, so setting projection by name neither clears nor depends on it.
  EXPECT_TRUE(c->projection_dirty) << "no side effect either way";
  auto type = rt::ClassRegistry::instance().find("calvane.ProjectionType");
  ASSERT_NE(type, nullptr);
  auto ortho = type->factory({rt::Value("ortho")});
  EXPECT_EQ(std::static_pointer_cast<calvane::EnumValue>(ortho)->toString(),
            "ProjectionType.ortho");
  // The enum factory throws on an unknown name and on any argument beyond the name.
  EXPECT_THROW(type->factory({rt::Value("sideways")}), calvane::Error);
  EXPECT_THROW(type->factory({rt::Value("ortho"), rt::Value(1)}), calvane::Error);
}
