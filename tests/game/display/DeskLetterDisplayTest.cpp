// An open plain letter drawn on a real OpenGL context (Xvfb, Mesa) with the game's handwriting
// font and an atlas whose letter frames have the desk atlas's sizes, each in one plain colour:
// the sheet rests with its bottom edge on the window's, the envelope's front over its lower
// part, the envelope's back showing past the sheet's sides above the front, nothing beside it.
#include <gtest/gtest.h>

#include "engine/core/Events.h"
#include "engine/core/Vesk.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TexturePackerData.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Actuate.h"
#include "engine/visuals/Sprite.h"
#include "game/desk/Letter.h"
#include "game/model/ParcelManager.h"
#include "game/utility/Resolution.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/math/Rectangle.h"
#include "tests/engine/display/RendererOnWindow.h"
#include "tests/support/SourceFiles.h"

using calvane::Vector;
using vesk::Vesk;

namespace {

using engine_gl::H;
using engine_gl::W;

struct Probe {
  int x, y;
  engine_gl::Pixel colour;
  const char* what;
};
// The sheet (200 by 236) spans x 60..260 up from the bottom edge; the envelope's front
// (214 by 72) covers its lower part and reaches a little past the sheet's sides.
const Probe PROBES[] = {{30, 100, engine_gl::black, "left of the letter"},
                        {200, 60, engine_gl::red, "the sheet"},
                        {160, 185, engine_gl::green, "the envelope front"},
                        {55, 150, engine_gl::green, "the envelope front past the sheet"},
                        {55, 100, engine_gl::blue, "the envelope back left of the sheet"},
                        {264, 100, engine_gl::blue, "the envelope back right of the sheet"},
                        {300, 100, engine_gl::black, "right of the letter"}};

class DeskLetterOnGl : public engine_gl::RendererOnWindow {
 protected:
  static int litPixels() {
    const auto px = frame();
    int n = 0;
    for (size_t i = 0; i < px.size(); i += 4)
      if (px[i] > 4 || px[i + 1] > 4 || px[i + 2] > 4) ++n;
    return n;
  }
  void SetUp() override {
    engine_gl::RendererOnWindow::SetUp();
    Vesk::scene = vesk::Scene::create("desk letter");
    utility::Resolution::initialize(Vector::create(W, H), Vector::create(W, H));
    // Sheet red, envelope front green, back blue, small sheet white; 16-pixel blocks.
    auto bundle = std::make_shared<AtlasBundle>();
    bundle->texture = strip(16, {engine_gl::red, engine_gl::green, engine_gl::blue,
                                 engine_gl::white});
    std::vector<vesk::importers::texturepacker::TexturePackerFramePtr> frames;
    struct Spec {
      const char* name;
      int block;
      double w, h;
    } specs[] = {{"letters/letter_open", 0, 200, 236},
                 {"letters/front", 1, 214, 72},
                 {"letters/back", 2, 214, 112},
                 {"letter_unread", 3, 41, 53}};
    for (const Spec& spec : specs) {
      auto f = std::make_shared<vesk::importers::texturepacker::TexturePackerFrame>();
      f->filename = std::string(spec.name) + ".png";
      f->uv = std::make_shared<calvane::Rectangle>(16 * spec.block + 4, 4, 8, 8);
      f->size = Vector::create(spec.w, spec.h);
      f->origin = Vector::create(0, 0);
      frames.push_back(f);
    }
    bundle->packData =
        std::make_shared<vesk::importers::texturepacker::TexturePackerData>(std::nullopt, frames);
    ParcelManager::CREATED_BUNDLES["desk"] = bundle;
    vesk::Resources::install_renderer_loaders();
    Vesk::resources = std::make_shared<vesk::Resources>();
    auto font = calvane::BitmapFont::create(rt::Record::make(
        {{"id", "assets/fonts/handwritten_2.fnt"},
         {"font_data",
          testsupport::read_file(testsupport::source_path("assets/fonts/handwritten_2.fnt"))}}));
    font->apply_pages({engine_gl::png_texture("assets/fonts/handwritten_2.png")});
    Vesk::resources->add(font);
  }
  void TearDown() override {
    expect_no_gl_error();
    vesk::tween::Actuate::reset();
    Vesk::scene->empty();
    ParcelManager::CREATED_BUNDLES.clear();
    Vesk::resources = nullptr;
    vesk::Resources::reset_loaders();
    utility::Resolution::Drop();
    engine_gl::RendererOnWindow::TearDown();
  }
};

TEST_F(DeskLetterOnGl, AnOpenLetterRestsOnTheBottomEdgeInItsEnvelope) {
  auto record = std::make_shared<LetterData>();
  record->id = "1";
  record->sender = "H";
  record->text = "Hi";
  auto ratio = utility::Resolution::get_ratio();
  auto open = vesk::Entity::create<vesk::Sprite>(rt::Record::make(
      {{"name", "letter1"},
       {"scale", rt::Value(Vector::create(ratio->x, ratio->y))},
       {"pos", rt::Value(utility::Resolution::PercentageToPos(50, 100))}}));
  auto letter = std::make_shared<components::desk::Letter>(record, 2.1);
  open->add(letter);
  open->_init();
  letter->get_smallLetter()->set_visible(false);
  Vesk::renderer->process();
  EXPECT_EQ(litPixels(), 0) << "closed, the open sheet lies below the window";

  open->events->fire("show");
  vesk::tween::Actuate::stop(rt::Value(open->get_pos()), {}, true);
  ASSERT_EQ(open->get_pos()->y, H);
  Vesk::renderer->process();
  // The back, drawn before the sheet (10.8 under 11), reads the sheet's placement as the last
  // frame left it: in the frame of the jump it still lies below the window. Nothing else lags.
  for (const Probe& probe : PROBES)
    if (probe.colour != engine_gl::blue) {
      EXPECT_EQ(pixel(probe.x, probe.y), probe.colour) << probe.what;
    }
  Vesk::renderer->process();
  for (const Probe& probe : PROBES) EXPECT_EQ(pixel(probe.x, probe.y), probe.colour) << probe.what;
}

}  // namespace
