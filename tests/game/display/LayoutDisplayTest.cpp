// The layout paper drawn from the game's own desk atlas and fonts on a real OpenGL context
// (Xvfb, Mesa): with a page filled, the headline's ink lies in its block and the grey bars sit
// in rows 6 pixels apart under the second block, in one colour along each bar.
#include <gtest/gtest.h>

#include "engine/core/Vesk.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TexturePackerJSON.h"
#include "engine/scene/Scene.h"
#include "engine/visuals/Sprite.h"
#include "game/layout/LayoutPaper.h"
#include "game/model/ArticleManager.h"
#include "game/model/ModelRandom.h"
#include "game/ui/ControlSupport.h"
#include "game/utility/Resolution.h"
#include "renderer/math/Color.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "runtime/Json.h"
#include "tests/engine/display/RendererOnWindow.h"
#include "tests/game/ModelTestSupport.h"
#include "tests/support/SourceFiles.h"

using calvane::Vector;
using vesk::Vesk;

namespace {

using engine_gl::H;
using engine_gl::W;

class LayoutOnGl : public engine_gl::RendererOnWindow {
 protected:
  MemoryDocuments documents;

  void SetUp() override {
    engine_gl::RendererOnWindow::SetUp();
    Vesk::scene = vesk::Scene::create("layout");
    documents.publish();
    vesk::Resources::install_renderer_loaders();
    // The week's article is set by hand; the store reads an empty document.
    documents.text(ArticleManager::DOCUMENT, "");
    for (const char* name : {"dunmarraheadline", "dunmarraarticle", "pagenumber"})
      Vesk::resources->add(engine_gl::shipped_font(name));
    Vesk::resources->add(engine_gl::png_texture("assets/textures/packs/desk.png"));
    ModelRandom::setSource([] { return 0.0; });
    ArticleManager::Drop();
  }
  void TearDown() override {
    expect_no_gl_error();
    Vesk::scene->empty();
    ArticleManager::Drop();
    ModelRandom::reset();
    vesk::Resources::reset_loaders();
    engine_gl::RendererOnWindow::TearDown();
  }
};

TEST_F(LayoutOnGl, AFilledPageShowsItsHeadlineAndItsBars) {
  auto atlas = vesk::importers::texturepacker::TexturePackerJSON::parse(rt::json_parse(
      testsupport::read_file(testsupport::source_path("assets/textures/packs/desk.json"))));
  ASSERT_TRUE(atlas);
  auto frames = rt::Record::make({{"p1", ui::frameRecord(atlas->frame("layout_paper_picked_up_p1"))},
                                  {"p2", ui::frameRecord(atlas->frame("layout_paper_picked_up_p2"))},
                                  {"fake_text", ui::frameRecord(atlas->frame("fake_text"))}});
  // No paper picture under the page: only the page's own drawing is in the frame.
  auto paperEntity = vesk::Entity::create<vesk::Sprite>(
      rt::Record::make({{"name", "layout_paper_picked_up"},
                        {"pos", Vector::create(0, 0)},
                        {"centered", false},
                        {"size", Vector::create(203, 263)},
                        {"color", calvane::Color::create(0, 0, 0, 0)}}));
  auto paper = std::make_shared<components::LayoutPaper>(frames);
  paperEntity->add(paper);
  paper->initPages(1);
  auto article = std::make_shared<ArticleData>();
  for (const char* text : {"Dock strike", "Workers walk out", "The harbour stood still."}) {
    auto line = std::make_shared<ArticleLineData>();
    line->text = text;
    article->content.push_back(line);
  }
  ArticleManager::getActiveArticleArray().clear();
  ArticleManager::getActiveArticleArray().push_back(article);
  ASSERT_TRUE(paper->fillCurrentPage(0));
  // A white ground, so the black headline shows.
  Vesk::renderer->clear_color = calvane::Color::create(1, 1, 1, 1);
  Vesk::renderer->process();
  const engine_gl::Pixel white{255, 255, 255};

  const auto& records = paper->get_paper()->pages[0].texts;
  ASSERT_EQ(records.size(), 3u);
  ASSERT_GT(paper->m_fakeTexts.size(), 2u);
  // The headline's ink lies in its block.
  int ink = 0;
  for (int y = static_cast<int>(records[0].y); y < records[0].y + records[0].h && y < H; ++y)
    for (int x = 11; x < 11 + 186 && x < W; ++x)
      if (pixel(x, y) != white) ++ink;
  EXPECT_GT(ink, 20) << "the headline is drawn";
  // Each of the first bars: one colour along the bar, nothing between two bars.
  for (size_t j = 0; j < 2; ++j) {
    const int y = static_cast<int>(paper->m_fakeTexts[j]->get_pos()->y);
    ASSERT_LT(y + 3, H);
    const auto colour = pixel(20, y);
    EXPECT_NE(colour, white) << "bar " << j;
    EXPECT_EQ(pixel(100, y), colour) << "bar " << j;
    EXPECT_EQ(pixel(20, y + 3), white) << "the gap under bar " << j;
  }
}

}  // namespace
