// Sprites and nine-slice panels drawn by the real renderer on an OpenGL context (Xvfb, Mesa):
// the picture lands centred on the entity, mirrors, follows a move, and a panel keeps its
// corners while its edges and middle stretch. Pixels are compared with a few units of
// tolerance per channel.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/visuals/NineSlice.h"
#include "engine/visuals/Sprite.h"
#include "platform/api/buffers/Uint8Array.h"
#include "renderer/core/Texture.h"
#include "renderer/math/Vector.h"
#include "tests/engine/display/RendererOnWindow.h"

using calvane::Vector;
using vesk::Entity;
using namespace engine_gl;

namespace {

class VisualsOnGl : public RendererOnWindow {
 protected:
  // A texture of `side` by `side` blocks, each `block` pixels square, coloured row by row from
  // `colours`; nearest filtering keeps block edges sharp.
  static calvane::TexturePtr blocks(int side, int block, const std::vector<Pixel>& colours) {
    const int n = side * block;
    zerv::api::buffers::Uint8Array px(n * n * 4);
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        const Pixel& c = colours[(y / block) * side + x / block];
        for (int k = 0; k < 3; ++k) px[(y * n + x) * 4 + k] = c[k];
        px[(y * n + x) * 4 + 3] = 255;
      }
    }
    return calvane::Texture::create(rt::Record::make({{"id", "blocks"},
                                                      {"width", n},
                                                      {"height", n},
                                                      {"filter_min", 9728},
                                                      {"filter_mag", 9728},
                                                      {"pixels", rt::Value(px.view())}}));
  }

  static void expect_at(int x, int y, const Pixel& want) { expect_pixels({{{x, y}, want}}); }
};

TEST_F(VisualsOnGl, ASpriteIsCentredOnItsPositionMirrorsAndMoves) {
  auto tex = blocks(2, 1, {red, green, blue, white});
  auto s = Entity::create<vesk::Sprite>(rt::Record::make(
      {{"texture", tex}, {"size", Vector::create(100, 100)}, {"pos", Vector::create(100, 60)}}));
  renderer->process();
  expect_at(75, 35, red);
  expect_at(125, 35, green);
  expect_at(75, 85, blue);
  expect_at(125, 85, white);
  expect_at(45, 60, black);
  expect_at(155, 60, black);

  s->set_flipx(true);
  s->get_pos()->set_x(200);
  renderer->process();
  expect_at(175, 35, green);
  expect_at(225, 35, red);
  expect_at(175, 85, white);
  expect_at(75, 35, black);
}

TEST_F(VisualsOnGl, ANineSlicePanelKeepsItsCornersAndStretchesTheRest) {
  const Pixel grey{128, 128, 128}, yellow{255, 255, 0}, cyan{0, 255, 255}, magenta{255, 0, 255},
      orange{255, 128, 0};
  // Corners red, green, blue, white; edges yellow, cyan, magenta, orange; middle grey.
  auto tex = blocks(3, 10, {red, yellow, green, cyan, grey, magenta, blue, orange, white});
  auto panel = Entity::create<vesk::NineSlice>(rt::Record::make(
      {{"texture", tex}, {"top", 10}, {"left", 10}, {"right", 10}, {"bottom", 10}}));
  panel->create(Vector::create(20, 20), 100, 60);
  renderer->process();
  struct Probe {
    int x, y;
    Pixel colour;
  };
  const std::vector<Probe> first = {
      {25, 25, red},    {70, 25, yellow},   {115, 25, green}, {25, 50, cyan},
      {70, 50, grey},   {115, 50, magenta}, {25, 75, blue},   {70, 75, orange},
      {115, 75, white}, {125, 50, black},   {70, 85, black},
  };
  for (const Probe& p : first) expect_at(p.x, p.y, p.colour);

  panel->set_size(Vector::create(200, 100));
  renderer->process();
  const std::vector<Probe> stretched = {
      {25, 25, red},   {215, 25, green},  {25, 115, blue},    {215, 115, white},
      {120, 70, grey}, {120, 25, yellow}, {215, 70, magenta}, {225, 70, black},
  };
  for (const Probe& p : stretched) expect_at(p.x, p.y, p.colour);
  panel->destroy();
}

}  // namespace
