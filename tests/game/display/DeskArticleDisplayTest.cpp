// The open article sheet drawn from the game's own desk atlas and font on a real OpenGL
// context (Xvfb, Mesa): with two of three body lines struck, red ink crosses exactly the
// struck lines.
#include <gtest/gtest.h>

#include "engine/core/Vesk.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TexturePackerJSON.h"
#include "engine/scene/Scene.h"
#include "engine/visuals/Sprite.h"
#include "engine/visuals/Text.h"
#include "game/desk/Article.h"
#include "game/model/ParcelManager.h"
#include "game/ui/ControlSupport.h"
#include "game/utility/EntityEvents.h"
#include "game/utility/Resolution.h"
#include "renderer/core/BitmapFont.h"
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

// Draws the game's desk article sheet, using its own desk atlas and font, on a real window, and
// checks where red strike ink lands. SetUp installs the scene, a resolution the same size as the
// window, and a resource cache that already holds the loaded font; TearDown restores every one of
// these statics. deskAtlas builds the bundle the Article component is given. redPixels counts
// strongly red pixels inside a rectangle of the frame read back after rendering.
class DeskArticleOnGl : public engine_gl::RendererOnWindow {
 protected:
  std::shared_ptr<vesk::Resources> cache;

  void SetUp() override {
    engine_gl::RendererOnWindow::SetUp();
    Vesk::scene = vesk::Scene::create("desk article");
    utility::Resolution::initialize(Vector::create(W, H), Vector::create(W, H));
    vesk::Resources::install_renderer_loaders();
    // A fresh cache for each test, published as Vesk::resources so the article's text can find the
    // font through it.
    cache = std::make_shared<vesk::Resources>();
    Vesk::resources = cache;
    auto font = calvane::BitmapFont::create(rt::Record::make(
        {{"id", "assets/fonts/dunmarra_2.fnt"},
         {"font_data",
          testsupport::read_file(testsupport::source_path("assets/fonts/dunmarra_2.fnt"))}}));
    font->apply_pages({engine_gl::png_texture("assets/fonts/dunmarra_2.png")});
    cache->add(font);
    // The font is built and given its page texture here instead of going through a loader, so it
    // is marked loaded by hand.
    font->set_state(vesk::ResourceState::loaded);
  }
  void TearDown() override {
    expect_no_gl_error();
    Vesk::scene->empty();
    // Clears the static bundle map so nothing registered during this test reaches later suites.
    ParcelManager::CREATED_BUNDLES.clear();
    Vesk::resources = nullptr;
    vesk::Resources::reset_loaders();
    utility::Resolution::Drop();
    engine_gl::RendererOnWindow::TearDown();
  }

  static AtlasBundlePtr deskAtlas() {
    auto bundle = std::make_shared<AtlasBundle>();
    bundle->packData = vesk::importers::texturepacker::TexturePackerJSON::parse(rt::json_parse(
        testsupport::read_file(testsupport::source_path("assets/textures/packs/desk.json"))));
    bundle->texture = engine_gl::png_texture("assets/textures/packs/desk.png");
    return bundle;
  }

  // Pixels of the rectangle whose red stands clearly above green and blue.
  static int redPixels(const calvane::Rectangle& r) {
    int n = 0;
    // Rectangle edges are truncated to whole pixels, and any part that falls outside the window is
    // skipped rather than read.
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
        if (x < 0 || y < 0 || x >= W || y >= H) continue;
        auto p = pixel(x, y);
        // A pixel counts only when red exceeds both green and blue by more than 60, so dark text
        // ink and the paper's colours are not counted.
        if (p[0] > p[1] + 60 && p[0] > p[2] + 60) ++n;
      }
    return n;
  }
};

TEST_F(DeskArticleOnGl, TwoStruckLinesAreCrossedInRedAndTheThirdIsNot) {
  auto atlas = deskAtlas();
  ASSERT_TRUE(atlas->packData && atlas->packData->frame("article_picked_up"));
  auto frame = atlas->packData->frame("article_picked_up");
  // The sheet sits at the origin, uncentered, in a layout scaled one to one, so the text positions
  // on it are window pixels.
  auto sheet = vesk::Entity::create<vesk::Sprite>(
      rt::Record::make({{"name", "article"},
                        {"texture", atlas->texture},
                        {"uv", calvane::Rectangle::create(frame->uv->x, frame->uv->y,
                                                          frame->uv->w, frame->uv->h)},
                        {"size", Vector::create(frame->size->x, frame->size->y)},
                        {"centered", false},
                        {"pos", Vector::create(0, 0)},
                        {"depth", 20}}));
  auto article = std::make_shared<components::desk::Article>(atlas);
  sheet->add(article);
  // Initialises the scene so the sheet and its Article are set up before the fill_article event
  // reaches them.
  Vesk::scene->init();

  auto line = [](const char* type, const char* text, bool struck) {
    auto l = std::make_shared<ArticleLineData>();
    l->type = type;
    l->text = text;
    l->scratched = struck;
    return l;
  };
  auto a = std::make_shared<ArticleData>();
  // Two headlines come first; the expectations below pair content_0, content_1 and content_2 with
  // the three content lines in order, so the first and third are struck.
  a->content = {line("headline", "Harbour news", false), line("headline", "Other", false),
                line("content", "The first line", true), line("content", "The second line", false),
                line("content", "The third line", true)};
  utility::fire(sheet, "fill_article", rt::Value(a));
  Vesk::renderer->process();

  for (const auto& [key, struck] :
       {std::pair{"content_0", true}, {"content_1", false}, {"content_2", true}}) {
    const auto& text = article->fields().at(key);
    const auto pos = text->get_pos();
    const auto bounds = text->get_bounds();
    // The band is the line's own text box, starting at its position and as wide and tall as its
    // bounds, so red found there belongs to that line alone.
    const auto band = calvane::Rectangle::create(pos->x, pos->y, bounds->w, bounds->h);
    if (struck)
      EXPECT_GT(redPixels(*band), 20) << key;
    else
      EXPECT_EQ(redPixels(*band), 0) << key;
  }
}

}  // namespace
