// The distribution drawn from the game's own atlases and fonts on a real OpenGL context (Xvfb,
// Mesa). The city map: the map picture and a district picture land where their origins put
// them, pixel for pixel the atlas's own colours, and a district's paper tokens stand on its
// picture. The overlay: the layout view's paper and buttons, the distribution view's four
// district rows with their sliders filled to each share, and the orientation bars. Last week's
// sales board: risen with its rows, the sold bars grown as far as the animation has gone.
//
// With OSTREVEL_SHOT_DIR set, each overlay and board picture is also written there as a PPM.
// The views and the board are drawn again on each window size the menu offers, and checked to
// show every button's word and every sales row inside the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/Screen.h"
#include "engine/core/Vesk.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TexturePackerJSON.h"
#include "engine/tween/Actuate.h"
#include "engine/tween/actuators/SimpleActuator.h"
#include "game/distribution/DistributionOverlay.h"
#include "game/distribution/DistrictDistribution.h"
#include "game/distribution/PaperOrientation.h"
#include "game/distribution/Sales.h"
#include "game/distribution/SalesDistrictPanel.h"
#include "game/layout/LayoutPaper.h"
#include "game/model/ArticleManager.h"
#include "game/model/GlobalVars.h"
#include "game/model/JournalistManager.h"
#include "game/model/ModelRandom.h"
#include "game/model/Profile.h"
#include "game/model/WeekManager.h"
#include "game/ui/SpriteButton.h"
#include "game/utility/ActionList.h"
#include "game/utility/MouseEventHandler.h"
#include "engine/scene/Scene.h"
#include "game/components/CityMap.h"
#include "game/components/DistributionAmount.h"
#include "game/model/ParcelManager.h"
#include "game/utility/BoundsReport.h"
#include "game/utility/EntityEvents.h"
#include "game/utility/GlobalPool.h"
#include "game/utility/Resolution.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "runtime/Clock.h"
#include "runtime/Json.h"
#include "tests/engine/display/RendererOnWindow.h"
#include "tests/game/ModelTestSupport.h"
#include "tests/game/display/WindowSizes.h"
#include "tests/support/Picture.h"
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

// ---------------------------------------------------------------- the overlay and the board

constexpr int GW = 480;
constexpr int GH = 270;

// A pack of the source tree as the game's bundle of that name.
AtlasBundlePtr loadPack(const std::string& name) {
  const std::string stem = "assets/textures/packs/" + name;
  auto bundle = std::make_shared<AtlasBundle>();
  bundle->texture = engine_gl::png_texture(stem + ".png");
  bundle->packData = vesk::importers::texturepacker::TexturePackerJSON::parse(
      rt::json_parse(testsupport::read_file(testsupport::source_path(stem + ".json"))));
  ParcelManager::CREATED_BUNDLES[name] = bundle;
  return bundle;
}

// The overlay and the board on a window of WinW by WinH (the game's layout, 480 by 270, scaled
// by the whole ratio that fits), on the desk's atlases and fonts, with four journalists and a
// week of four articles, one of each type.
template <int WinW, int WinH>
class OverlayOnGlOf : public engine_gl::RendererOnWindowOf<WinW, WinH> {
  using Base = engine_gl::RendererOnWindowOf<WinW, WinH>;

 protected:
  using Base::frame;
  using Base::pixel;
  MemoryDocuments documents;
  std::shared_ptr<vesk::Core> core;
  double t = 0;

  void SetUp() override {
    Base::SetUp();
    Vesk::scene = vesk::Scene::create("overlay");
    // Started as the game's scene is: what joins it later is started on the next update.
    Vesk::scene->init();
    utility::Resolution::initialize(Vector::create(GW, GH), Vector::create(WinW, WinH));
    documents.publish();
    vesk::Resources::install_renderer_loaders();
    for (const char* name :
         {"dunmarraheadline", "dunmarraarticle", "pagenumber", "handwritten_2", "dunmarra_2"})
      Vesk::resources->add(engine_gl::shipped_font(name));
    for (const char* pack : {"desk", "slider_district", "slider_district_cap", "bar_small_normal",
                             "bar_article_type"})
      loadPack(pack);
    // The layout paper finds the desk's picture among the loaded resources.
    Vesk::resources->add(ParcelManager::findTexturePackerBundle("desk")->texture);
    // The screen the overlay and the board measure themselves against.
    core = vesk::Core::create(nullptr, nullptr);
    core->screen = vesk::Screen::create(core.get(), WinW, WinH);
    Vesk::core = core;
    documents.text(ArticleManager::DOCUMENT, "");
    documents.text("assets/documents/sounds.csv",
                   testsupport::read_file(testsupport::source_path("assets/documents/sounds.csv")));
    documents.text(JournalistManager::DOCUMENT,
                   testsupport::read_file(testsupport::source_path(JournalistManager::DOCUMENT)));
    ModelRandom::setSource([] { return 0.0; });
    GlobalVars::reset();
    WeekManager::ResetStatics();
    Profile::Reset(true);
    ArticleManager::Drop();
    JournalistManager::Reset(4);
    MouseEventHandler::Drop();
    vesk::tween::Actuate::reset();
    vesk::tween::actuators::SimpleActuator::reset_statics();
    rt::Clock::set_override([this] { return t; });
  }
  void TearDown() override {
    this->expect_no_gl_error();
    vesk::tween::Actuate::reset();
    vesk::tween::actuators::SimpleActuator::reset_statics();
    Vesk::scene->empty();
    GlobalPool::Reset();
    MouseEventHandler::Drop();
    ArticleManager::Drop();
    JournalistManager::Drop();
    Profile::Reset(true);
    WeekManager::ResetStatics();
    ModelRandom::reset();
    ParcelManager::reset();
    MemoryDocuments::unpublish();
    vesk::Resources::reset_loaders();
    rt::Clock::reset();
    utility::Resolution::Drop();
    Vesk::core = nullptr;
    core = nullptr;
    Base::TearDown();
  }

  // Moves the tweens `seconds` on in frames of a sixtieth of a second.
  void run(double seconds) {
    for (double end = t + seconds; t < end - 1e-9;) {
      t += 1.0 / 60;
      vesk::tween::actuators::SimpleActuator::on_internal_update(1.0 / 60);
      // The scene's frame starts what joined it (the rows' own parts, the pointer hiding
      // itself) and runs its components, as the game's frame does.
      Vesk::scene->update(1.0 / 60);
    }
  }
  // Journalist j takes an article whose every line scores `points` of type `type`.
  static void giveArticle(int journalist, const std::string& type, int points) {
    auto a = std::make_shared<ArticleData>();
    for (const char* text : {"Harbour news", "More of it", "The harbour stood still today."}) {
      auto line = std::make_shared<ArticleLineData>();
      line->text = text;
      a->content.push_back(line);
    }
    a->id = type;
    if (type == "social") a->socialSum = points;
    if (type == "industrial") a->industrialSum = points;
    if (type == "celebrity") a->celebritySum = points;
    if (type == "crime") a->crimeSum = points;
    auto& active = ArticleManager::getActiveArticleArray();
    active.push_back(a);
    auto j = JournalistManager::Get(journalist);
    j->set_articleIndex(static_cast<int>(active.size()) - 1);
    j->set_article(a);
  }
  // Past the first week, each journalist holding one article of a type, laid out one a page:
  // the overlay in its layout view.
  static std::shared_ptr<components::distribution::DistributionOverlay> laidOutOverlay() {
    WeekManager::endWeek();  // past the first week's hints
    giveArticle(0, "social", 60);
    giveArticle(1, "industrial", 30);
    giveArticle(2, "celebrity", 0);
    giveArticle(3, "crime", 90);
    auto overlay = std::make_shared<components::distribution::DistributionOverlay>(200, nullptr);
    auto paper = std::dynamic_pointer_cast<components::LayoutPaper>(
        overlay->m_layoutPaperPickedUp->get(components::LayoutPaper::NAME));
    EXPECT_TRUE(paper);
    if (!paper) return overlay;
    for (int article = 0; article < 4; ++article) {
      paper->fillCurrentPage(article);
      paper->nextPage();
    }
    overlay->calculatePaperOrientation();
    return overlay;
  }
  // The third week (no explanations), last week's sales and the districts' standing set.
  static void lastWeekSold() {
    WeekManager::endWeek();
    WeekManager::endWeek();
    auto week = std::make_shared<WeeklyData>();
    week->distributedNorth = week->distributedWest = week->distributedEast =
        week->distributedSouth = 0.8;
    week->soldNorth = 0.6;
    week->soldWest = 0.4;
    week->soldEast = 0.2;
    week->soldSouth = 0.5;
    Profile::SetWeeklyData(week);
    for (int d = 0; d < 4; ++d) {
      Profile::SetDistrictPopularity(d, 0.5);
      Profile::SetDistrictOpinion(d, 0.5);
    }
  }
  // The frame, written as a PPM under OSTREVEL_SHOT_DIR when that is set.
  static void shoot(const std::string& name) {
    const char* dir = std::getenv("OSTREVEL_SHOT_DIR");
    if (!dir || !*dir) return;
    const auto px = frame();
    const std::string path = std::string(dir) + "/" + name + ".ppm";
    std::FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(out) << path;
    std::fprintf(out, "P6\n%d %d\n255\n", WinW, WinH);
    for (int y = WinH - 1; y >= 0; --y)
      for (int x = 0; x < WinW; ++x)
        std::fwrite(&px[static_cast<size_t>((y * WinW + x) * 4)], 1, 3, out);
    std::fclose(out);
  }
  // The share of the frame's opaque pixels drawn, unscaled, with its top-left corner at
  // (left, top), that the screen shows in the atlas's own colours.
  static double matching(const AtlasImage& atlas, const calvane::Rectangle& uv, int left,
                         int top) {
    int opaque = 0, same = 0;
    for (int v = 0; v < int(uv.h); ++v)
      for (int u = 0; u < int(uv.w); ++u) {
        const int x = left + u, y = top + v;
        if (x < 0 || y < 0 || x >= WinW || y >= WinH) continue;
        if (atlas.alpha(int(uv.x) + u, int(uv.y) + v) != 255) continue;
        ++opaque;
        const Rgb want = atlas.rgb(int(uv.x) + u, int(uv.y) + v);
        const Rgb got = pixel(x, y);
        bool close = true;
        for (int k = 0; k < 3; ++k) close = close && std::abs(got[k] - want[k]) <= 3;
        same += close;
      }
    return opaque ? double(same) / opaque : 0;
  }
  static const calvane::Rectangle& uvOf(const char* pack, const char* frame) {
    auto found = ParcelManager::findTexturePackerBundle(pack)->packData->frame(frame);
    EXPECT_TRUE(found) << pack << " " << frame;
    return *found->uv;
  }
  // How many pixels of row y, from x on, are in the given colour, without a break.
  static int runOf(int x, int y, const Rgb& colour) {
    int n = 0;
    for (; x + n < WinW; ++n) {
      const Rgb got = pixel(x + n, y);
      bool close = true;
      for (int k = 0; k < 3; ++k) close = close && std::abs(got[k] - colour[k]) <= 3;
      if (!close) break;
    }
    return n;
  }
};

using OverlayOnGl = OverlayOnGlOf<GW, GH>;

TEST_F(OverlayOnGl, TheLayoutViewAndTheDistributionViewWithItsSlidersAndBars) {
  auto overlay = laidOutOverlay();
  run(1);
  Vesk::renderer->process();
  shoot("overlay_layout");
  const AtlasImage desk("assets/textures/packs/desk.png");

  // The layout view: the paper stands with its bottom-right corner at the middle of the
  // window's right half plus its own half size; the send-to-stores button on the bottom edge.
  const auto& p1 = uvOf("desk", "layout_paper_picked_up_p1");
  EXPECT_GT(matching(desk, p1, GW * 3 / 4 - int(p1.w) / 2, GH / 2 - int(p1.h) / 2), 0.6);
  const auto& stores = uvOf("desk", "send_to_stores");
  const auto& distribution = uvOf("desk", "distribution_button");
  const int storesLeft = int(distribution.w) + 10;
  EXPECT_GT(matching(desk, stores, storesLeft, GH - int(stores.h) + 18), 0.9);
  // The orientation bars stand up beside the paper: the crime bar (90 points on the last page)
  // reaches higher than the social bar (60 on the first), the celebrity bar (0) is empty.
  const auto& bars = overlay->m_paperOrientation->m_orientationBars;
  EXPECT_GT(bars[3]->get_fillPercentage(), bars[0]->get_fillPercentage());
  EXPECT_EQ(bars[2]->get_fillPercentage(), 0);

  // The distribution view: the four district rows slide in, each slider filled to its share.
  overlay->showDistribution();
  const double shares[] = {0.1, 0.2, 0.3, 0.4};
  for (size_t d = 0; d < 4; ++d) {
    overlay->m_districts[d]->set_distributionValue(shares[d]);
    overlay->onSliderChange(overlay->m_districts[d]->get_slider());
  }
  run(1);
  Vesk::renderer->process();
  shoot("overlay_distribution");
  // The map has come down over the place where the orientation bars stood beside the paper;
  // the bars went down with their panel and leave it clear (right of the tray's tab).
  const auto& map = uvOf("desk", "map_small");
  const auto mapAt = utility::Resolution::PercentageToPos(2, 2.5);
  const calvane::Rectangle mapRight(map.x + 40, map.y, map.w - 40, map.h);
  EXPECT_GT(matching(desk, mapRight, int(mapAt->x) + 40, int(mapAt->y)), 0.97);
  const char* icons[] = {"north_icon", "west_icon", "east_icon", "south_icon"};
  const auto& knob = uvOf("desk", "knob");
  const auto screen = frame();
  auto shows = [&](int x, int y, const calvane::Rectangle& uv) {  // every opaque pixel, exactly
    for (int v = 0; v < int(uv.h); ++v)
      for (int u = 0; u < int(uv.w); ++u) {
        if (desk.alpha(int(uv.x) + u, int(uv.y) + v) != 255) continue;
        if (x + u >= GW || y + v >= GH) return false;
        const Rgb want = desk.rgb(int(uv.x) + u, int(uv.y) + v);
        const size_t i = static_cast<size_t>(((GH - 1 - (y + v)) * GW + x + u) * 4);
        for (int k = 0; k < 3; ++k)
          if (std::abs(int(screen[i + k]) - want[k]) > 3) return false;
      }
    return true;
  };
  std::vector<int> knobs;
  for (size_t d = 0; d < 4; ++d) {
    const auto& panel = overlay->m_districts[d];
    const int x = int(utility::Resolution::PercentageToPos(34, 0)->x);
    const int y = int(utility::Resolution::PercentageToPos(0, 22.0 * d + 4)->y);
    EXPECT_EQ(int(panel->get_pos()->x), x) << d;
    const auto& icon = uvOf("desk", icons[d]);
    EXPECT_GT(matching(desk, icon, x, y), 0.95) << icons[d];
    // The slider's knob, somewhere along the row right of the icon.
    int found = -1;
    for (int kx = x + int(icon.w); kx < GW && found < 0; ++kx)
      for (int ky = y; ky < y + int(icon.h) && found < 0; ++ky)
        if (shows(kx, ky, knob)) found = kx;
    EXPECT_GE(found, 0) << "no knob in row " << d;
    knobs.push_back(found);
  }
  // Each share is a tenth more than the one above: each knob stands a tenth of the track
  // (about 21 pixels) further right.
  for (size_t d = 1; d < 4; ++d) EXPECT_NEAR(knobs[d] - knobs[d - 1], 21, 2) << d;
}

TEST_F(OverlayOnGl, TheSalesBoardRisesAndGrowsItsRowsInTurn) {
  lastWeekSold();
  auto actions = std::make_shared<action::ActionList>();
  auto board = std::make_shared<components::distribution::Sales>(100, actions);
  board->tween([] {});
  run(2.25);  // risen; the north row has grown and holds, the west row waits
  Vesk::renderer->process();
  shoot("sales_midway");
  const AtlasImage desk("assets/textures/packs/desk.png");
  const auto& bg = uvOf("desk", "sales_bg");
  const int left = GW / 2 - int(bg.w) / 2, top = GH - int(bg.h);
  EXPECT_GT(matching(desk, bg, left, top), 0.5);
  // Through the board's window in a row: the sold bar over the distributed bar over the row's
  // own bar, each in its frame's colours.
  auto barAt = [&](int row, double share) {
    const int x = left + 89 + int(share * 210), y = top + 28 + 61 * row + 7;
    const Rgb got = pixel(x, y);
    for (const char* frame : {"sold_bar", "distributed_bar", "non_distributed_bar"}) {
      const auto& uv = uvOf("desk", frame);
      const Rgb want = desk.rgb(int(uv.x) + 5, int(uv.y) + 7);
      bool same = true;
      for (int k = 0; k < 3; ++k) same = same && std::abs(got[k] - want[k]) <= 3;
      if (same) return std::string(frame);
    }
    return std::string("?");
  };
  EXPECT_EQ(barAt(0, 0.05), "sold_bar");
  EXPECT_EQ(barAt(0, 0.55), "sold_bar");
  EXPECT_EQ(barAt(0, 0.65), "distributed_bar");
  EXPECT_EQ(barAt(0, 0.9), "non_distributed_bar");
  EXPECT_EQ(barAt(1, 0.05), "distributed_bar");  // the west's turn has not come
  const auto& rows = board->m_salesDistricts;
  EXPECT_DOUBLE_EQ(rows[0]->get_soldValue(), 0.6);
  EXPECT_EQ(rows[1]->get_soldValue(), 0);
  const int soldNorth = int(rows[0]->m_sold->size->x);
  EXPECT_GT(soldNorth, 0);
  EXPECT_EQ(int(rows[1]->m_sold->size->x), 0);

  run(5);  // every row done; the board waits for a click
  Vesk::renderer->process();
  shoot("sales_done");
  EXPECT_EQ(actions->get_size(), 1);
  for (size_t d = 0; d < 4; ++d)
    EXPECT_GT(rows[d]->m_sold->size->x, 0) << d;
  // The sold bars are as long as their shares: the west's is two thirds of the north's.
  EXPECT_NEAR(rows[1]->m_sold->size->x / rows[0]->m_sold->size->x, 0.4 / 0.6, 0.05);
  const double sold[] = {0.6, 0.4, 0.2, 0.5};
  for (int d = 0; d < 4; ++d) {
    EXPECT_EQ(barAt(d, sold[d] - 0.05), "sold_bar") << d;
    EXPECT_EQ(barAt(d, sold[d] + 0.05), "distributed_bar") << d;
  }
  EXPECT_GT(matching(desk, bg, left, top), 0.5);
}

// ---------------------------------------------------------------- at every window size

// The views and the board on the window sizes the menu offers, each drawn at the whole ratio
// that fits (2, 2 and 3; the 960 by 640 window shows the layout with room to spare below).
// With OSTREVEL_PICTURES naming a folder, each view is saved there as "<view>_<w>x<h>.png".
template <class Size>
class DistributionAtSize : public OverlayOnGlOf<Size::w, Size::h> {
 protected:
  static void save(const std::string& view) {
    testsupport::Picture::readFrame(Size::w, Size::h).save(Size::picture(view));
  }
  // The lettering of a button (the atlas's light label colour): how many of its pixels the
  // window shows within the button's bounds, against how many the frame holds at this ratio.
  static std::pair<int, int> wordShown(const std::shared_ptr<vesk::Sprite>& button,
                                       const char* frame) {
    const Rgb label{240, 236, 222};
    auto near = [&](const Rgb& c) {
      return std::abs(c[0] - label[0]) <= 3 && std::abs(c[1] - label[1]) <= 3 &&
             std::abs(c[2] - label[2]) <= 3;
    };
    const AtlasImage desk("assets/textures/packs/desk.png");
    const auto& uv = OverlayOnGlOf<Size::w, Size::h>::uvOf("desk", frame);
    int inFrame = 0;
    for (int v = 0; v < int(uv.h); ++v)
      for (int u = 0; u < int(uv.w); ++u)
        inFrame += desk.alpha(int(uv.x) + u, int(uv.y) + v) == 255 &&
                   near(desk.rgb(int(uv.x) + u, int(uv.y) + v));
    const double r = utility::Resolution::get_ratio()->x;
    const auto b = utility::BoundsReport::of(button);
    EXPECT_TRUE(b) << frame;
    if (!b) return {0, 1};
    int shown = 0;
    for (int y = std::max(0, int(b->y)); y < std::min(Size::h, int(b->y + b->h)); ++y)
      for (int x = std::max(0, int(b->x)); x < std::min(Size::w, int(b->x + b->w)); ++x)
        shown += near(OverlayOnGlOf<Size::w, Size::h>::pixel(x, y));
    return {shown, int(inFrame * r * r)};
  }
};

TYPED_TEST_SUITE(DistributionAtSize, testsupport::MenuWindowSizes);

TYPED_TEST(DistributionAtSize, EachButtonShowsItsWholeWordInTheView) {
  auto overlay = this->laidOutOverlay();
  this->run(1);
  Vesk::renderer->process();
  this->save("distribution_layout");
  // The distribution button rests with its left part past the window's edge.
  const auto [distributeShown, distributeAll] =
      this->wordShown(overlay->m_distributionBtn, "distribution_button");
  EXPECT_EQ(distributeShown, distributeAll);

  overlay->showDistribution();
  this->run(1);
  Vesk::renderer->process();
  this->save("distribution_districts");
  // The layout button rests past the right edge, under the district rows where they reach.
  const auto [layoutShown, layoutAll] = this->wordShown(overlay->m_layoutBtn, "layout_button");
  EXPECT_EQ(layoutShown, layoutAll);
}

TYPED_TEST(DistributionAtSize, TheSalesBoardAndEveryRowStayInTheWindow) {
  this->lastWeekSold();
  auto actions = std::make_shared<action::ActionList>();
  auto board = std::make_shared<components::distribution::Sales>(100, actions);
  board->tween([] {});
  this->run(8);  // risen, every row grown
  Vesk::renderer->process();
  this->save("sales");
  const auto bg = utility::BoundsReport::of(board->m_bg);
  ASSERT_TRUE(bg);
  EXPECT_GE(bg->y, 0);
  EXPECT_LE(bg->y + bg->h, TypeParam::h);
  for (size_t d = 0; d < board->m_salesDistricts.size(); ++d) {
    const auto& row = board->m_salesDistricts[d];
    for (const auto& gauge : {std::static_pointer_cast<vesk::Entity>(row->m_popularity),
                              std::static_pointer_cast<vesk::Entity>(row->m_opinion)}) {
      const auto g = utility::BoundsReport::of(gauge);
      ASSERT_TRUE(g) << d;
      EXPECT_LE(g->y + g->h, TypeParam::h) << "row " << d << " runs off the bottom";
      EXPECT_LE(g->y + g->h, bg->y + bg->h) << "row " << d << " runs off the board";
    }
  }
}

}  // namespace
