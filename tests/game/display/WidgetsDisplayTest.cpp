// Widgets drawn from the game's own atlases on a real OpenGL context (Xvfb, Mesa): the slider's
// knob at two positions, a nine-slice window's unscaled corners, and the small opinion view's
// bars over its corner sheet. Expected colours are read from the atlas images themselves, so
// each probe says "this texel of that frame lands on this pixel".
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Vesk.h"
#include "engine/resources/TexturePackerJSON.h"
#include "engine/scene/Scene.h"
#include "game/components/OpinionSmall.h"
#include "game/model/ParcelManager.h"
#include "game/ui/ControlSupport.h"
#include "game/ui/HorizontalSlider.h"
#include "game/ui/Window.h"
#include "game/utility/Resolution.h"
#include "renderer/core/Texture.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "runtime/Json.h"
#include "tests/engine/display/RendererOnWindow.h"
#include "tests/support/SourceFiles.h"

using calvane::Vector;
using vesk::Vesk;

namespace {

using engine_gl::H;
using engine_gl::W;
namespace tp = vesk::importers::texturepacker;

// An atlas image as decoded RGBA bytes, for the colours a frame's texels carry.
struct Image {
  // Sizes in texels and the pixels row by row from the top, four bytes (R, G, B, A) per texel.
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;

  // Decodes the PNG under the source tree asking for 4 channels, then copies width × height × 4
  // bytes out of the decoded buffer into `rgba`.
  explicit Image(const std::string& relative) {
    rt::Value image =
        zerv::native::NativeImageDecoder::load_file(testsupport::source_path(relative), 4);
    const rt::RecordPtr& r = image.as_record();
    width = r->get("width").as_int();
    height = r->get("height").as_int();
    zerv::api::buffers::Uint8Array bytes(r->get("data").object_as<zerv::api::buffers::ArrayBuffer>());
    rgba.resize(size_t(width) * height * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(bytes[i]);
  }
  // Row-major lookup with x and y inside the image: in an image 10 wide, (2, 1) starts at byte (1
  // × 10 + 2) × 4 = 48.
  const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

// One pack loaded three ways from the same files: the frame table from its JSON, a GL texture and
// the decoded image, so a frame's uv is also a position in `image`.
struct Atlas {
  std::string name;
  std::shared_ptr<tp::TexturePackerData> data;
  calvane::TexturePtr texture;
  Image image;

  explicit Atlas(const std::string& n)
      : name(n),
        data(tp::TexturePackerJSON::parse(rt::json_parse(testsupport::read_file(
            testsupport::source_path("assets/textures/packs/" + n + ".json"))))),
        texture(engine_gl::png_texture("assets/textures/packs/" + n + ".png")),
        image("assets/textures/packs/" + n + ".png") {}

  // The frame in the record form that widget skins and entity options take.
  rt::Value frame(const std::string& f) const { return ui::frameRecord(data->frame(f)); }
  // Hands the atlas to `ParcelManager::findTexturePackerBundle` as the loaded game would.
  void install() const {
    // Registered under the pack's name; TearDown clears the registry so no bundle outlives its
    // test.
    auto bundle = std::make_shared<AtlasBundle>();
    bundle->packData = data;
    bundle->texture = texture;
    ParcelManager::CREATED_BUNDLES[name] = bundle;
  }
};

class WidgetsOnGl : public engine_gl::RendererOnWindow {
 protected:
  // Each test gets a fresh scene and a W by H resolution for both sizes; TearDown checks for GL
  // errors first, then empties the scene, drops the bundles and the resolution.
  void SetUp() override {
    engine_gl::RendererOnWindow::SetUp();
    Vesk::scene = vesk::Scene::create("widgets");
    utility::Resolution::initialize(Vector::create(W, H), Vector::create(W, H));
  }
  void TearDown() override {
    expect_no_gl_error();
    Vesk::scene->empty();
    ParcelManager::CREATED_BUNDLES.clear();
    utility::Resolution::Drop();
    engine_gl::RendererOnWindow::TearDown();
  }

  // Every opaque texel of the frame's rectangle (fx, fy, w, h) is drawn at (x, y) + its offset.
  static int expectFrameAt(const Atlas& atlas, const std::string& frameName, int fx0, int fy0,
                           int w, int h, int x, int y) {
    // A missing frame fails the test and reports 0 compared texels.
    auto f = atlas.data->frame(frameName);
    EXPECT_TRUE(f) << frameName;
    if (!f) return 0;
    int compared = 0;
    for (int dy = 0; dy < h; ++dy)
      for (int dx = 0; dx < w; ++dx) {
        // Texels are read at the frame's uv plus the offset inside it: with uv (100, 50), fx0 2
        // and dx 1, texel x 103 must land on pixel x + 1.
        const uint8_t* t = atlas.image.at(int(f->uv->x) + fx0 + dx, int(f->uv->y) + fy0 + dy);
        // Only fully opaque texels are compared, since blending with the background changes the
        // others' colours.
        if (t[3] != 255) continue;
        const auto got = pixel(x + dx, y + dy);
        for (int c = 0; c < 3; ++c)
          EXPECT_NEAR(got[c], t[c], 3) << frameName << " texel " << fx0 + dx << "," << fy0 + dy
                                       << " at " << x + dx << "," << y + dy;
        ++compared;
      }
    // The count lets callers demand that some opaque texels were actually checked, not just none
    // failing.
    return compared;
  }
};

TEST_F(WidgetsOnGl, TheSlidersKnobIsDrawnWhereItsValuePutsIt) {
  Atlas bar("slider_district"), desk("desk");
  auto skin = std::make_shared<ui::HorizontalSliderSkin>();
  skin->fillBarTexture = bar.texture;
  skin->fillBarStart = bar.frame("start");
  skin->fillBarMid = bar.frame("mid");
  skin->fillBarEnd = bar.frame("end");
  skin->sliderTexture = desk.texture;
  skin->slider = desk.frame("knob");
  auto knob = desk.data->frame("knob");
  const int kw = int(knob->size->x), kh = int(knob->size->y);
  // 210 reserved: the bar's travel is 210 − (knob width + 2).
  auto slider = vesk::Entity::create<ui::HorizontalSlider>(rt::Record::make(
      {{"pos", Vector::create(20, 100)}, {"maxWidth", 210}, {"skin", skin}}));
  // With a knob 18 wide, travel is 190 and a fill of 0.5 puts the knob at 20 + 95 = 115.
  const double travel = 210 - (kw + 2);
  // Drawing 0.5 and then 0.2 checks that the knob also moves back when the value falls.
  for (double fill : {0.5, 0.2}) {
    slider->setFill(fill);
    Vesk::renderer->process();
    const int x = 20 + int(travel * fill);
    // The knob is drawn 2 pixels above its position.
    EXPECT_GT(expectFrameAt(desk, "knob", 0, 0, kw, kh, x, 98), kw) << fill;
    // This x is 20 + 210 + 2 whatever the knob's width, just past the slider's reserved width.
    EXPECT_EQ(pixel(20 + int(travel) + kw + 4, 104), engine_gl::black) << "past the slider";
  }
}

TEST_F(WidgetsOnGl, AWindowKeepsItsFrameCornersUnscaledAtAnySize) {
  Atlas desk("desk");
  auto window = vesk::Entity::create<ui::Window>(
      rt::Record::make({{"name", "tooltip"},
                        {"texture", desk.texture},
                        {"frame", desk.frame("tooltip")},
                        {"pos", Vector::create(40, 30)},
                        {"left", 3},
                        {"right", 3},
                        {"top", 4},
                        {"bottom", 4}}));
  auto frame = desk.data->frame("tooltip");
  const int fw = int(frame->size->x), fh = int(frame->size->y);
  // The corner rectangles probed are 3 by 4, the same as the left/right and top/bottom insets
  // given to the window.
  for (auto [w, h] : {std::pair{60, 40}, std::pair{120, 25}}) {
    window->set_size(Vector::create(w, h));
    Vesk::renderer->process();
    EXPECT_GT(expectFrameAt(desk, "tooltip", 0, 0, 3, 4, 40, 30), 0) << "top left, " << w;
    // The bottom-right corner's texels come from (fw − 3, fh − 4) of the frame; at 60 by 40 they
    // land from (97, 66).
    EXPECT_GT(expectFrameAt(desk, "tooltip", fw - 3, fh - 4, 3, 4, 40 + w - 3, 30 + h - 4), 0)
        << "bottom right, " << w;
    EXPECT_GT(expectFrameAt(desk, "tooltip", fw - 3, 0, 3, 4, 40 + w - 3, 30), 0)
        << "top right, " << w;
    // One pixel past the right and the bottom edges stays black, so no part is stretched beyond
    // the size set.
    EXPECT_EQ(pixel(40 + w + 1, 30 + h / 2), engine_gl::black) << "right of the window, " << w;
    EXPECT_EQ(pixel(40 + w / 2, 30 + h + 1), engine_gl::black) << "below the window, " << w;
  }
}

TEST_F(WidgetsOnGl, TheSmallOpinionViewDrawsItsBarsOverItsCornerSheet) {
  Atlas desk("desk"), small("bar_small_normal");
  // The bar pack is installed before the view is created and drawn.
  small.install();
  auto cornerFrame = desk.data->frame("opinion_corner");
  // Origin (0, 0) makes `pos` the sheet's top-left corner, so the bar offsets below add to (100,
  // 60).
  auto corner = vesk::Entity::create<vesk::Sprite>(
      rt::Record::make({{"name", "opinion_small"},
                        {"texture", desk.texture},
                        {"uv", cornerFrame->uv},
                        {"size", cornerFrame->size},
                        {"pos", Vector::create(100, 60)},
                        {"origin", Vector::create(0, 0)},
                        {"depth", 10}}));
  auto panel = std::make_shared<components::desk::OpinionSmall>();
  corner->add(panel);
  auto start = small.data->frame("start");
  auto end = small.data->frame("end");
  const int sw = int(start->size->x), sh = int(start->size->y), ew = int(end->size->x);
  Vesk::renderer->process();
  // Both bars full: their start caps at (24, 18) and (24, 33), their end caps at 78 − end width.
  EXPECT_GT(expectFrameAt(small, "start", 0, 0, sw, sh, 124, 78), 0);
  EXPECT_GT(expectFrameAt(small, "start", 0, 0, sw, sh, 124, 93), 0);
  EXPECT_GT(expectFrameAt(small, "end", 0, 0, ew, sh, 124 + 78 - ew, 78), 0);

  // Only the first bar (at y 78) is changed; the second must stay full.
  panel->setPopBarFill(0.5);
  Vesk::renderer->process();
  // Half: the end cap closes at 39 pixels and the sheet shows again beyond it.
  EXPECT_GT(expectFrameAt(small, "end", 0, 0, ew, sh, 124 + 39 - ew, 78), 0);
  // The sheet's own texels at 24 + 45 across and 18 down show at (169, 78), past the half bar's
  // end.
  EXPECT_GT(expectFrameAt(desk, "opinion_corner", 24 + 45, 18, 20, sh, 124 + 45, 78), 0)
      << "the sheet past the half-full bar";
  EXPECT_GT(expectFrameAt(small, "end", 0, 0, ew, sh, 124 + 78 - ew, 93), 0)
      << "the loyalist bar is still full";
}

}  // namespace
