// The engine camera's size modes on a real OpenGL context (Xvfb, Mesa): a world of 160 by 50
// drawn into a 320 by 200 window through the renderer's default camera, the engine camera
// driving it. Pixels are compared with a few units of tolerance per channel.
#include "engine/visuals/Camera.h"
#include "renderer/geometry/Geometry.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Camera.h"
#include "tests/engine/display/RendererOnWindow.h"

using calvane::Color;
using calvane::Vector;
using calvane::geometry::Geometry;
using calvane::geometry::Vertex;
using namespace engine_gl;

namespace {

class CameraOnGl : public RendererOnWindow {
 protected:
  void SetUp() override {
    RendererOnWindow::SetUp();
    camera = vesk::Entity::create<vesk::Camera>(rt::Record::make(
        {{"name", "default camera"}, {"view", rt::Value(renderer->camera)}, {"no_scene", true}}));
    // The world: red 160 x 50 with a blue strip over its left eighth, green below it.
    rect(0, 0, 160, 50, Color::create(1, 0, 0, 1), 1);
    rect(0, 0, 20, 50, Color::create(0, 0, 1, 1), 2);
    rect(0, 50, 160, 50, Color::create(0, 1, 0, 1), 1);
  }
  void TearDown() override {
    camera->destroy();
    camera = nullptr;
    RendererOnWindow::TearDown();
  }

  void rect(double x, double y, double w, double h, const calvane::ColorPtr& color, double depth) {
    auto g = Geometry::create(rt::Record::make({{"primitive_type", 4}, {"depth", depth},
                                                {"batcher", rt::Value(renderer->batcher)}}));
    const double c[6][2] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y}, {x + w, y + h}, {x, y + h}};
    for (const auto& p : c) g->add(Vertex::create(Vector::create(p[0], p[1], 0, 1), color));
  }

  void frame() {
    camera->update(1.0 / 60);
    renderer->process();
  }

  std::shared_ptr<vesk::Camera> camera;
};

TEST_F(CameraOnGl, WithoutASizeTheWorldIsDrawnPixelForPixel) {
  frame();
  expect_pixels({{{10, 25}, blue}, {{100, 25}, red}, {{100, 75}, green}, {{200, 25}, black},
                 {{100, 150}, black}});
}

TEST_F(CameraOnGl, FitShowsTheWholeWorldCentredWithBandsAboveAndBelow) {
  // Factor 2 on both axes: the world's 160 x 50 covers 320 x 100, centred.
  camera->set_size_mode(vesk::SizeMode::fit);
  camera->set_size(Vector::create(160, 50));
  frame();
  expect_pixels({{{160, 20}, black},   // above: world y -15
                 {{20, 100}, blue},    // world x 10
                 {{160, 60}, red},     // world (80, 5)
                 {{160, 140}, red},    // world (80, 45)
                 {{160, 160}, green}}); // world y 55
}

TEST_F(CameraOnGl, CoverFillsTheWindowAndCutsTheSides) {
  // Factor 4 on both axes: world x 40..120 and y 0..50 fill the window.
  camera->set_size_mode(vesk::SizeMode::cover);
  camera->set_size(Vector::create(160, 50));
  frame();
  expect_pixels({{{2, 2}, red}, {{317, 197}, red}, {{2, 100}, red}, {{160, 100}, red}});
}

TEST_F(CameraOnGl, ContainStretchesEachAxis) {
  // Factor 2 across, 4 down: the world fills the window, blue strip 40 pixels wide.
  camera->set_size_mode(vesk::SizeMode::contain);
  camera->set_size(Vector::create(160, 50));
  frame();
  expect_pixels({{{2, 2}, blue}, {{37, 197}, blue}, {{43, 100}, red}, {{317, 197}, red}});
}

}  // namespace
