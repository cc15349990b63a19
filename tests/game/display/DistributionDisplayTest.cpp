// The city map drawn from the game's own "print" atlas on a real OpenGL context (Xvfb, Mesa):
// the map picture and a district picture land where their origins put them, pixel for pixel
// the atlas's own colours, and a district's paper tokens stand on its picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Vesk.h"
#include "engine/resources/TexturePackerJSON.h"
#include "engine/scene/Scene.h"
#include "game/components/CityMap.h"
#include "game/components/DistributionAmount.h"
#include "game/model/ParcelManager.h"
#include "game/utility/EntityEvents.h"
#include "game/utility/GlobalPool.h"
#include "game/utility/Resolution.h"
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
using Rgb = engine_gl::Pixel;

// A screen rectangle in whole pixels.
struct Box {
  int x, y, w, h;
};

constexpr const char* PRINT = "assets/textures/packs/print";

// The atlas image as decoded from its file, for reading the colours the map must show.
struct AtlasImage {
  int width = 0;
  rt::RecordPtr record;
  zerv::api::buffers::Uint8Array bytes{0};

  explicit AtlasImage(const std::string& relative) {
    rt::Value image =
        zerv::native::NativeImageDecoder::load_file(testsupport::source_path(relative), 4);
    record = image.as_record();
    width = record->get("width").as_int();
    bytes = zerv::api::buffers::Uint8Array(
        record->get("data").object_as<zerv::api::buffers::ArrayBuffer>());
  }
  int alpha(int x, int y) const { return int(bytes[(y * width + x) * 4 + 3]); }
  Rgb rgb(int x, int y) const {
    const int i = (y * width + x) * 4;
    return {int(bytes[i]), int(bytes[i + 1]), int(bytes[i + 2])};
  }
};

class DistributionOnGl : public engine_gl::RendererOnWindow {
 protected:
  void SetUp() override {
    engine_gl::RendererOnWindow::SetUp();
    Vesk::scene = vesk::Scene::create("distribution");
    utility::Resolution::initialize(Vector::create(W, H), Vector::create(W, H));
    auto bundle = std::make_shared<AtlasBundle>();
    bundle->texture = engine_gl::png_texture(std::string(PRINT) + ".png");
    bundle->packData = vesk::importers::texturepacker::TexturePackerJSON::parse(
        rt::json_parse(testsupport::read_file(testsupport::source_path(std::string(PRINT) + ".json"))));
    ParcelManager::CREATED_BUNDLES["print"] = bundle;
  }
  void TearDown() override {
    expect_no_gl_error();
    Vesk::scene->empty();
    GlobalPool::Reset();
    ParcelManager::reset();
    utility::Resolution::Drop();
    engine_gl::RendererOnWindow::TearDown();
  }

  // Every opaque pixel of the atlas rectangle drawn unscaled with its top-left corner at
  // (left, top) on screen, as far as the window shows it, compared with the screen.
  static int mismatches(const AtlasImage& atlas, const calvane::Rectangle& uv, int left, int top,
                        const std::vector<Box>& covered = {}) {
    int wrong = 0;
    for (int v = 0; v < int(uv.h); ++v)
      for (int u = 0; u < int(uv.w); ++u) {
        const int x = left + u, y = top + v;
        if (x < 0 || y < 0 || x >= W || y >= H) continue;
        bool hidden = false;
        for (const auto& c : covered)
          hidden = hidden || (x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h);
        if (hidden) continue;
        if (atlas.alpha(int(uv.x) + u, int(uv.y) + v) != 255) continue;
        const Rgb want = atlas.rgb(int(uv.x) + u, int(uv.y) + v);
        const Rgb got = pixel(x, y);
        for (int k = 0; k < 3; ++k)
          if (std::abs(got[k] - want[k]) > 3) {
            ++wrong;
            break;
          }
      }
    return wrong;
  }
};

TEST_F(DistributionOnGl, TheCityMapShowsItsPicturesWhereTheirOriginsPutThem) {
  const AtlasImage atlas(std::string(PRINT) + ".png");
  auto mapEntity = vesk::Entity::create(
      rt::Record::make({{"name", "map_entity"}, {"pos", Vector::create(10, 100)}}));
  auto map = std::dynamic_pointer_cast<components::map::Map>(
      mapEntity->add(std::make_shared<components::map::Map>()));
  Vesk::renderer->process();

  const auto pack = ParcelManager::findTexturePackerBundle("print")->packData;
  const auto& mapUv = *pack->frame("map")->uv;
  // The map's left-edge middle sits on the entity: its top-left corner is half its height up.
  const int mapTop = 100 - int(mapUv.h) / 2;
  const auto& districtUv = *pack->frame("district_amount")->uv;
  // The districts stand centred on their places in the map picture, over it.
  std::vector<Box> districts;
  for (auto [x, y] : {std::pair{80, 70}, {150, 110}, {232, 157}, {90, 177}})
    districts.push_back(Box{10 + x - int(districtUv.w) / 2, mapTop + y - int(districtUv.h) / 2,
                              int(districtUv.w), int(districtUv.h)});
  EXPECT_EQ(mismatches(atlas, mapUv, 10, mapTop, districts), 0);
  for (const auto& d : districts)
    EXPECT_EQ(mismatches(atlas, districtUv, d.x, d.y), 0) << d.x << "," << d.y;

  // 21,000 papers for the north: two 10,000 tokens piled 2 apart and one 1,000 token beside
  // them, standing on the district's top edge and centred on its middle.
  std::dynamic_pointer_cast<components::map::DistributionAmount>(
      map->m_children[1]->get("DistributionAmount"))
      ->setUnitCount(21000);
  Vesk::renderer->process();
  const auto& ten = *pack->frame("papers_1000")->uv;
  const auto& one = *pack->frame("papers_100")->uv;
  const int middle = districts[0].x + int(districtUv.w) / 2;
  const int rowWidth = int(ten.w) + 3 + int(one.w) + 3;
  const int tenLeft = middle - rowWidth / 2;
  // The lower token shows only its bottom rows under the upper one.
  calvane::Rectangle lowerRows(ten.x, ten.y + ten.h - 2, ten.w, 2);
  EXPECT_EQ(mismatches(atlas, lowerRows, tenLeft, districts[0].y - 2), 0);
  EXPECT_EQ(mismatches(atlas, ten, tenLeft, districts[0].y - int(ten.h) - 2), 0);
  EXPECT_EQ(mismatches(atlas, one, tenLeft + int(ten.w) + 3, districts[0].y - int(one.h)), 0);

  // Hidden, the map leaves the screen dark.
  utility::fire(mapEntity, "hide");
  Vesk::renderer->process();
  EXPECT_EQ(pixel(10 + int(map->width) / 2, 100), (Rgb{0, 0, 0}));
}

}  // namespace
