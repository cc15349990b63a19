// The open handbook drawn from the game's own desk atlas on a real OpenGL context (Xvfb, Mesa):
// the window shows the first page pixel for pixel as the atlas holds it, and a release on the
// next-page corner puts the second page there.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/InputEvents.h"
#include "engine/core/Vesk.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/utils/Utils.h"
#include "engine/visuals/Sprite.h"
#include "game/layout/Handbook.h"
#include "game/model/ParcelManager.h"
#include "game/utility/Resolution.h"
#include "game/utility/Sounds.h"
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

// The pages are 300 by 200: the window holds one whole.
class BooksOnGl : public engine_gl::RendererOnWindowOf<300, 200> {
 protected:
  static constexpr int PAGE_W = 300, PAGE_H = 200;
  MemoryDocuments documents;
  // The atlas picture as decoded from the PNG, RGBA.
  std::shared_ptr<zerv::api::buffers::ArrayBuffer> atlasPixels;
  int atlasWidth = 0;

  void SetUp() override {
    RendererOnWindowOf::SetUp();
    Vesk::scene = vesk::Scene::create("books");
    Vesk::utils = std::make_shared<vesk::utils::Utils>();
    utility::Resolution::initialize(Vector::create(PAGE_W, PAGE_H),
                                    Vector::create(PAGE_W, PAGE_H));
    vesk::Resources::install_renderer_loaders();
    documents.json("assets/textures/packs/desk.json",
                   rt::json_parse(testsupport::read_file(
                       testsupport::source_path("assets/textures/packs/desk.json"))));
    documents.cache->add(engine_gl::png_texture("assets/textures/packs/desk.png"));
    // A page turn is heard: the sound table is read on the first one.
    documents.text(Sounds::DOCUMENT,
                   testsupport::read_file(testsupport::source_path(Sounds::DOCUMENT)));
    documents.publish();
    rt::Value image = zerv::native::NativeImageDecoder::load_file(
        testsupport::source_path("assets/textures/packs/desk.png"), 4);
    ASSERT_TRUE(image.is_record());
    atlasPixels = image.as_record()->get("data").object_as<zerv::api::buffers::ArrayBuffer>();
    atlasWidth = static_cast<int>(image.as_record()->get("width").to_number());
  }
  void TearDown() override {
    expect_no_gl_error();
    Vesk::scene->empty();
    Sounds::Drop();
    ParcelManager::reset();
    MemoryDocuments::unpublish();
    vesk::Resources::reset_loaders();
    utility::Resolution::Drop();
    RendererOnWindowOf::TearDown();
  }

  // Counts the opaque atlas pixels of the frame, on a grid, that the window does not show
  // unchanged at the same place of the page; `checked` gets how many were compared.
  int mismatches(const calvane::Rectangle& uv, int& checked) const {
    const uint8_t* atlas = atlasPixels->data();
    int wrong = 0;
    checked = 0;
    for (int y = 1; y < PAGE_H; y += 5)
      for (int x = 1; x < PAGE_W; x += 5) {
        const int i = ((static_cast<int>(uv.y) + y) * atlasWidth + static_cast<int>(uv.x) + x) * 4;
        if (atlas[i + 3] != 255) continue;
        ++checked;
        const auto got = pixel(x, y);
        for (int c = 0; c < 3; ++c)
          if (std::abs(got[c] - atlas[i + c]) > 2) {
            ++wrong;
            break;
          }
      }
    return wrong;
  }
};

TEST_F(BooksOnGl, TheOpenHandbookShowsItsPageAndTurnsToTheNext) {
  auto desk = ParcelManager::findTexturePackerBundle("desk");
  ASSERT_TRUE(desk && desk->packData);
  auto page1 = desk->packData->frame("handbook/page_1");
  auto page2 = desk->packData->frame("handbook/page_2");
  ASSERT_TRUE(page1 && page2);
  auto book = vesk::Entity::create<vesk::Sprite>(
      rt::Record::make({{"name", "handbook_picked_up"},
                        {"texture", desk->texture},
                        {"pos", Vector::create(0, 0)},
                        {"centered", false},
                        {"size", Vector::create(PAGE_W, PAGE_H)}}));
  auto handbook = std::make_shared<components::Handbook>(rt::Value(desk->packData));
  book->add(handbook);
  Vesk::scene->init();

  Vesk::renderer->process();
  int checked = 0;
  EXPECT_EQ(mismatches(*page1->uv, checked), 0) << "the first page";
  EXPECT_GT(checked, 1000);

  auto release = std::make_shared<vesk::MouseEvent>();
  release->button = 1;
  release->pos = Vector::create(PAGE_W - 5, 5);
  Vesk::scene->mouseup(rt::Value(release));
  ASSERT_EQ(handbook->get_currentPage(), 1);
  Vesk::renderer->process();
  EXPECT_EQ(mismatches(*page2->uv, checked), 0) << "the second page";
  EXPECT_GT(checked, 1000);
  EXPECT_GT(mismatches(*page1->uv, checked), 100) << "the first page is gone";
}

}  // namespace
