// The loading screen's band on a headless renderer: built hidden from the loading atlas as soon
// as it is in the cache, sized to the window through the resolution ratio, shown and hidden by
// the hand-overs, and rebuilt hidden for a new window size.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/Screen.h"
#include "engine/core/Vesk.h"
#include "engine/resources/ResourceHooks.h"
#include "engine/scene/Scene.h"
#include "engine/visuals/Sprite.h"
#include "game/screens/LoadingState.h"
#include "game/utility/GameLog.h"
#include "game/utility/Resolution.h"
#include "platform/RegisterTypes.h"
#include "platform/api/Promises.h"
#include "platform/timer/Timer.h"
#include "renderer/math/Vector.h"
#include "runtime/Clock.h"
#include "tests/game/ModelTestSupport.h"
#include "tests/renderer/RendererFakes.h"

namespace {

// Each test runs on a fake renderer with a scene named "band" and a core with a 960 by 640 screen.
// Resources are looked up in the in-memory documents' cache, and GameLog lines are collected in
// `warnings`.
class LoadingBandTest : public rfakes::RendererTest {
 protected:
  MemoryDocuments documents;
  std::shared_ptr<vesk::Core> core;
  std::vector<std::string> warnings;

  void SetUp() override {
    RendererTest::SetUp();
    zerv::register_types();
    vesk::Vesk::renderer = renderer;
    vesk::Vesk::scene = vesk::Scene::create("band");
    GameLog::setSink([this](const std::string& line) { warnings.push_back(line); });
    documents.publish();
    vesk::Resources::install_renderer_loaders();
    vesk::ResourceHooks::set_resources([this] { return documents.cache; });
    core = vesk::Core::create(nullptr, nullptr);
    resize(960, 640);
    // A loading atlas whose paper frame is 100 pixels wide.
    documents.json(screenstates::LoadingState::ATLAS_JSON, rt::json_parse(R"({"frames": [
        {"filename": "loading_bg.png", "frame": {"x": 0, "y": 0, "w": 480, "h": 270},
         "rotated": false, "trimmed": false,
         "spriteSourceSize": {"x": 0, "y": 0, "w": 480, "h": 270}, "sourceSize": {"w": 480, "h": 270}},
        {"filename": "non-angled_papers.png", "frame": {"x": 0, "y": 270, "w": 100, "h": 20},
         "rotated": false, "trimmed": false,
         "spriteSourceSize": {"x": 0, "y": 0, "w": 100, "h": 20}, "sourceSize": {"w": 100, "h": 20}}]})"));
    // The atlas texture is marked loaded and put in the cache by hand, so the loading state finds
    // it ready there.
    auto atlas = calvane::Texture::create(rt::Record::make(
        {{"id", screenstates::LoadingState::ATLAS_TEXTURE}, {"system", rt::Value(documents.cache)}}));
    atlas->width = atlas->width_actual = 512;
    atlas->height = atlas->height_actual = 512;
    atlas->set_state(vesk::ResourceState::loaded);
    documents.cache->add(atlas);
  }

  void TearDown() override {
    vesk::Vesk::scene->empty();
    core->ondestroy();
    core = nullptr;
    vesk::Vesk::reset();
    vesk::ResourceHooks::reset();
    vesk::Resources::reset_loaders();
    MemoryDocuments::unpublish();
    utility::Resolution::Drop();
    GameLog::setSink({});
    zerv::api::Promises::reset();
    zerv::api::Timer::reset();
    RendererTest::TearDown();
  }

  void resize(int w, int h) {
    core->screen = vesk::Screen::create(core.get(), w, h);
    // The design size is 480 by 270; the tests expect the ratio 2 for 960 by 640 and 4 for 1920 by
    // 1080.
    utility::Resolution::initialize(calvane::Vector::create(480, 270), calvane::Vector::create(w, h));
  }

  std::shared_ptr<screenstates::LoadingState> loadingScreen() {
    auto state = screenstates::LoadingState::create(rt::Record::make());
    // Creation leaves work pending; stepping the promise queue eight times lets it run, so
    // m_isLoaded can be checked right after.
    for (int i = 0; i < 8; ++i) zerv::api::Promises::step();
    return state;
  }

  static std::vector<double> xs(const screenstates::LoadingState& s) {
    std::vector<double> out;
    for (const auto& paper : s.m_papers) out.push_back(paper->get_pos()->x);
    return out;
  }
  // True only if the background and every paper match `visible`, with each paper's active flag
  // matching as well.
  static bool allVisible(const screenstates::LoadingState& s, bool visible) {
    if (s.m_background->visible != visible) return false;
    for (const auto& paper : s.m_papers)
      if (paper->visible != visible || paper->active != visible) return false;
    return true;
  }
};

TEST_F(LoadingBandTest, TheBandIsBuiltHiddenOneScaledPaperWidthApartWithTwoToSpare) {
  auto loading = loadingScreen();
  // On failure, the first GameLog warning explains why the band was not built.
  ASSERT_TRUE(loading->m_isLoaded) << (warnings.empty() ? "" : warnings[0]);
  EXPECT_EQ(loading->m_paperWidth, 100);
  // Ratio 2 on a 960-pixel screen: papers 200 wide, 960 / 200 = 4, plus 2.
  EXPECT_EQ(xs(*loading), (std::vector<double>{0, 200, 400, 600, 800, 1000}));
  EXPECT_EQ(loading->m_papers[0]->get_pos()->y, 544);  // 85 % of 640
  // The background sits at the screen's horizontal centre, 960 / 2, scaled by the ratio.
  EXPECT_EQ(loading->m_background->get_pos()->x, 480);
  EXPECT_EQ(loading->m_background->get_scale()->x, 2);
  EXPECT_TRUE(allVisible(*loading, false));
  // Outside the default scene: a change of screen does not take them.
  EXPECT_EQ(loading->m_papers[0]->get_scene(), nullptr);
  // enableSprites shows the background and every paper and activates the papers; disableSprites
  // undoes both.
  loading->enableSprites();
  EXPECT_TRUE(allVisible(*loading, true));
  loading->disableSprites();
  EXPECT_TRUE(allVisible(*loading, false));
}

TEST_F(LoadingBandTest, ANewWindowSizeRescalesTheBackgroundAndRebuildsTheBandHidden) {
  auto loading = loadingScreen();
  ASSERT_TRUE(loading->m_isLoaded);
  loading->enableSprites();
  // The old vector is copied so the replaced papers can still be checked after the rebuild.
  auto old = loading->m_papers;
  // At ratio 4 papers are 400 wide; 1920 / 400 = 4.8 counts as 4, and adding 2 gives six papers
  // from 0 to 2000. The background centres at 960.
  resize(1920, 1080);
  loading->onWindowSized(nullptr);
  // The old papers are destroyed, not moved, and the new ones come up hidden although the band was
  // shown before.
  for (const auto& paper : old) EXPECT_TRUE(paper->destroyed);
  EXPECT_EQ(loading->m_background->get_scale()->x, 4);
  EXPECT_EQ(loading->m_background->get_pos()->x, 960);
  EXPECT_EQ(xs(*loading), (std::vector<double>{0, 400, 800, 1200, 1600, 2000}));
  for (const auto& paper : loading->m_papers) EXPECT_FALSE(paper->visible);
  // A window smaller than the design size has the ratio 0: no papers, and nothing divides by 0.
  resize(400, 200);
  loading->onWindowSized(nullptr);
  EXPECT_TRUE(loading->m_papers.empty());
}

}  // namespace
