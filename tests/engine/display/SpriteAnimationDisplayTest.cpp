// Sprite animation frames drawn by the real renderer (Xvfb, Mesa): each step shows the next
// cell of the strip, and a trimmed atlas frame lands at its offset inside the sprite's quad.
#include "engine/components/SpriteAnimation.h"
#include "engine/visuals/Sprite.h"
#include "renderer/math/Vector.h"
#include "tests/engine/display/RendererOnWindow.h"

using calvane::Vector;
using namespace engine_gl;

namespace {

class SpriteAnimationOnGl : public RendererOnWindow {
 protected:
  void SetUp() override {
    RendererOnWindow::SetUp();
    // 64 x 64 centred on (100, 100): it covers 68..132 on both axes.
    sprite = vesk::Entity::create<vesk::Sprite>(rt::Record::make(
        {{"texture", strip(8, {red, green, blue, white})},
         {"size", Vector::create(64, 64)},
         {"pos", Vector::create(100, 100)},
         {"no_scene", true}}));
    anim = std::make_shared<vesk::components::sprite::SpriteAnimation>();
    sprite->add(anim);
  }
  void TearDown() override {
    sprite->destroy();
    sprite = nullptr;
    anim = nullptr;
    RendererOnWindow::TearDown();
  }

  std::shared_ptr<vesk::Sprite> sprite;
  std::shared_ptr<vesk::components::sprite::SpriteAnimation> anim;
};

TEST_F(SpriteAnimationOnGl, EachStepShowsTheNextCell) {
  anim->add_from_json(R"({"walk": {"frameset": ["1-4"], "frame_size": {"x": 8, "y": 8},
                                   "loop": true, "speed": 10}})");
  anim->set_animation("walk");
  anim->play();
  for (const Pixel& want : {red, green, blue, white, red}) {
    renderer->process();
    expect_pixels({{{70, 70}, want}, {{130, 130}, want}, {{100, 100}, want}, {{60, 100}, black}});
    anim->update(0.1);
  }
}

TEST_F(SpriteAnimationOnGl, ATrimmedFrameIsDrawnAtItsOffset) {
  // The kept 4 x 4 part of an 8 x 8 frame sits at (4, 4): the lower right quarter of the quad.
  anim->add_from_json(R"({"trim": {"frameset": ["1"], "frame_size": {"x": 8, "y": 8},
      "frame_sources": [{"frame": 1, "source": {"x": 16, "y": 0, "w": 4, "h": 4},
                         "size": {"x": 8, "y": 8}, "pos": {"x": 4, "y": 4}}]}})");
  anim->set_animation("trim");
  renderer->process();
  expect_pixels({{{116, 116}, blue}, {{130, 130}, blue}, {{102, 102}, blue},
                 {{84, 84}, black}, {{116, 84}, black}, {{84, 116}, black}});
}

}  // namespace
