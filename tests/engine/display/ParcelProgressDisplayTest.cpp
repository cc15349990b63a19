// The parcel progress view drawn by the real renderer (Xvfb, Mesa) through an engine camera
// whose size is the window's: the backdrop fills the window, the bar grows from the left end
// of its outline, and the fade-in reaches the drawn colours.
#include "engine/resources/Parcel.h"
#include "engine/resources/ParcelProgress.h"
#include "engine/tween/TweenHooks.h"
#include "engine/tween/actuators/SimpleActuator.h"
#include "engine/tween/Actuate.h"
#include "engine/visuals/Camera.h"
#include "renderer/math/Color.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Camera.h"
#include "runtime/Clock.h"
#include "tests/engine/display/RendererOnWindow.h"

using calvane::Color;
using calvane::Vector;
using namespace engine_gl;

namespace {

class ParcelProgressOnGl : public RendererOnWindow {
 protected:
  void SetUp() override {
    RendererOnWindow::SetUp();
    rt::Clock::set_override([this] { return now; });
    vesk::tween::TweenHooks::install();
    camera = vesk::Entity::create<vesk::Camera>(
        rt::Record::make({{"view", rt::Value(renderer->camera)}, {"no_scene", true}}));
    camera->set_size(Vector::create(W, H));
    vesk::Vesk::camera = camera;
    parcel = vesk::Parcel::create(rt::Record::make({{"id", "shown parcel"}}));
  }
  void TearDown() override {
    view = nullptr;
    parcel = nullptr;
    camera->destroy();
    camera = nullptr;
    vesk::tween::Actuate::reset();
    vesk::tween::actuators::SimpleActuator::reset_statics();
    vesk::tween::TweenHooks::uninstall();
    rt::Clock::reset();
    RendererOnWindow::TearDown();
  }

  void show(bool fade_in) {
    view = vesk::ParcelProgress::create(
        rt::Record::make({{"parcel", rt::Value(parcel)},
                          {"background", rt::Value(Color::create(0, 0, 1, 1))},
                          {"bar", rt::Value(Color::create(1, 0, 0, 1))},
                          {"bar_border", rt::Value(Color::create(0, 1, 0, 1))},
                          {"fade_in", fade_in}}));
  }

  double now = 0;
  std::shared_ptr<vesk::Camera> camera;
  vesk::ParcelPtr parcel;
  std::shared_ptr<vesk::ParcelProgress> view;
};

TEST_F(ParcelProgressOnGl, TheBarGrowsInsideItsOutlineOverTheBackdrop) {
  // Width 240 from x 40; the bar's two rows start at y 119.
  show(false);
  view->set_progress(0.5);
  renderer->process();
  expect_pixels({{{5, 5}, blue}, {{300, 190}, blue}, {{60, 120}, red}, {{155, 120}, red},
                 {{200, 60}, blue}, {{180, 140}, blue}});
  parcel->one_loaded("a", rt::Value(), 1, 1);
  renderer->process();
  expect_pixels({{{270, 120}, red}, {{285, 120}, blue}});
}

TEST_F(ParcelProgressOnGl, TheFadeInReachesTheDrawnColours) {
  show(true);
  renderer->process();
  expect_pixels({{{5, 5}, black}});
  now = 0.15;
  vesk::tween::actuators::SimpleActuator::on_internal_update(0.15);
  renderer->process();
  // Half the time with the default ease-out: three quarters of the way.
  expect_pixels({{{5, 5}, {0, 0, 191}}});
  now = 0.4;
  vesk::tween::actuators::SimpleActuator::on_internal_update(0.25);
  renderer->process();
  expect_pixels({{{5, 5}, blue}});
}

}  // namespace
