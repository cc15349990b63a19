#pragma once
// The distribution widgets on the headless core: the UI fixture plus small fake atlases
// registered under the game's pack names, so the widgets find their frames by name as they do
// in the game. Sizes are chosen to make positions easy to check by hand.
#include <initializer_list>
#include <string>
#include <utility>

#include "UITestSupport.h"
#include "engine/resources/TexturePackerData.h"
#include "game/components/RegisterComponentTypes.h"
#include "game/distribution/RegisterDistributionTypes.h"
#include "game/model/ParcelManager.h"
#include "game/utility/GlobalPool.h"
#include "game/utility/ReportOnce.h"
#include "game/utility/Sounds.h"
#include "tests/game/ModelTestSupport.h"
#include "renderer/math/Rectangle.h"

namespace distribution_support {

struct FakeFrame {
  const char* name;
  double w;
  double h;
};

// An atlas of the given frames laid side by side, registered as the pack `name`.
inline AtlasBundlePtr fakePack(const std::string& name, std::initializer_list<FakeFrame> frames) {
  namespace tp = vesk::importers::texturepacker;
  std::vector<tp::TexturePackerFramePtr> list;
  double x = 0;
  for (const FakeFrame& f : frames) {
    auto frame = std::make_shared<tp::TexturePackerFrame>();
    frame->filename = std::string(f.name) + ".png";
    frame->uv = calvane::Rectangle::create(x, 0, f.w, f.h);
    frame->size = calvane::Vector::create(f.w, f.h);
    frame->origin = calvane::Vector::create(0, 0);
    list.push_back(frame);
    x += f.w;
  }
  auto bundle = std::make_shared<AtlasBundle>();
  bundle->texture = UITest::texture(static_cast<int>(x > 0 ? x : 1), 64, name + ".png");
  bundle->packData = std::make_shared<tp::TexturePackerData>(std::nullopt, list);
  ParcelManager::CREATED_BUNDLES[name] = bundle;
  return bundle;
}

// Token widths: 100,000 token 20, 10,000 token 16, 1,000 token 12.
constexpr double HUNDRED_W = 20;
constexpr double TEN_W = 16;
constexpr double ONE_W = 12;

inline void fakePrintPack() {
  fakePack("print", {{"papers_10000", HUNDRED_W, 6},
                     {"papers_1000", TEN_W, 5},
                     {"papers_100", ONE_W, 4},
                     {"map", 300, 200},
                     {"map_no_tut", 300, 200},
                     {"district_amount", 60, 30}});
}

// Desk frames: the icon is 40 x 30, the sheet 200 x 180, its pointer 10 x 8.
constexpr double ICON_W = 40;
constexpr double ICON_H = 30;

inline void fakeDeskPacks() {
  fakePack("desk", {{"north_icon", ICON_W, ICON_H},
                    {"west_icon", ICON_W, ICON_H},
                    {"east_icon", ICON_W, ICON_H},
                    {"south_icon", ICON_W, ICON_H},
                    {"district_container", 300, 60},
                    {"knob", 8, 12},
                    {"infosheet", 200, 180},
                    {"infosheet_pointer", 10, 8}});
  for (const char* bar : {"slider_district", "slider_district_cap", "bar_small_normal"})
    fakePack(bar, {{"start", 2, 8}, {"mid", 4, 8}, {"end", 2, 8}});
}

}  // namespace distribution_support

class DistributionTest : public UITest {
 public:
  std::vector<std::string> reports;
  MemoryDocuments documents;

  void SetUp() override {
    UITest::SetUp();
    documents.text(Sounds::DOCUMENT,
                   "Event ( in-game );Sound;Volume\n"
                   "hover_district;sounds/ui/hover_district.wav;1\n"
                   "article_drawer_open;sounds/ui/drawer_open.wav;1\n"
                   "article_drawer_close;sounds/ui/drawer_close.wav;1\n");
    documents.publish();
    Sounds::Drop();
    registerComponentTypes();
    registerDistributionTypes();
    utility::Resolution::initialize(calvane::Vector::create(480, 270),
                                    calvane::Vector::create(480, 270));
    distribution_support::fakePrintPack();
    distribution_support::fakeDeskPacks();
    utility::forgetReports();
    vesk::Debug::trace_hook = [this](const rt::Value& v, const rt::RecordPtr&) {
      reports.push_back(v.as_string());
    };
  }

  void TearDown() override {
    GlobalPool::Reset();
    ParcelManager::reset();
    Sounds::Drop();
    MemoryDocuments::unpublish();
    utility::forgetReports();
    UITest::TearDown();
  }

  // An entity of the scene with that name, at the origin.
  std::shared_ptr<vesk::Entity> entity(const std::string& name) {
    return vesk::Entity::create(rt::Record::make({{"name", name}}));
  }
};
