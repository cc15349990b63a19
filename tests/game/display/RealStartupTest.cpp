// The engine started exactly as the program starts it (Program::run: every layer's tables, the
// application entry, the real core with its real services, a real window), with a probe in the
// game's place. Nothing is installed by hand: each check proves a path the program itself
// wires. Later services add their checks here.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/Game.h"
#include "engine/core/Vesk.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Actuate.h"
#include "engine/tween/actuators/SimpleActuator.h"
#include "engine/utils/Utils.h"
#include "engine/scene/Scene.h"
#include "engine/visuals/Camera.h"
#include "engine/visuals/Draw.h"
#include "game/Program.h"
#include "game/model/Journalist.h"
#include "game/model/JournalistCSVImporter.h"
#include "game/model/ParcelManager.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/core/Texture.h"
#include "renderer/resource/ResourceTypes.h"
#include "platform/Zerv.h"
#include "platform/windowing/Window.h"
#include "renderer/core/Batcher.h"
#include "renderer/core/Renderer.h"
#include "renderer/geometry/QuadGeometry.h"
#include "renderer/math/Color.h"
#include "renderer/math/MathHooks.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/core/Renderer.h"
#include "renderer/spatial/Camera.h"
#include "renderer/spatial/SpatialHooks.h"

namespace {

// The same path serves as the preload id and as the file the importer reads in ready, so the
// import only succeeds if the preload put the document where the importer looks.
const std::string kJournalists = "assets/documents/journalists.csv";
const std::string kFont = "assets/fonts/dunmarraheadline.fnt";
// Asked for as raw bytes, not as a texture; the image-sequence test later expects this path as the
// second match.
const std::string kFontPage = "assets/fonts/dunmarra_2.png";
// Real seconds a probe waits for its one-second tweens before it gives up.
constexpr double kPatience = 10;

// What the probe saw while the engine ran; the test reads it once the program has ended.
struct Seen {
  // The -1 defaults and empty strings let a test tell a value the probe never reached from a
  // genuine zero or empty result.
  bool ready = false;
  std::string failure;  // an error raised inside the probe's hooks
  size_t journalists = 0;
  int preload_state = -1;
  int window_w = -1, window_h = -1;
  double viewport_w = -1, viewport_h = -1;
  std::vector<std::string> sequence;
  std::string stack;
  std::vector<double> x;  // the tweened field, frame by frame
  double red_before = -1, red_after = -1;
  int frames = 0;
  bool renderer = false, scene = false;
  bool font_found = false;
  int font_state = -1, page_filter_min = -1, page_filter_mag = -1;
  bool texture_is_page = false;
  std::string camera_name;
  bool camera_views_through_renderer = false, camera_in_default_scene = false;
  bool camera_updated = false;
  bool draw_of_core = false, shape_in_default_batcher = false;
};

// Stands where the game stands: asks for preload items in its configuration, and checks the
// engine's paths from its ready and update hooks.
class Probe : public vesk::Game {
 public:
  explicit Probe(Seen& seen) : _seen(seen) {}

  // Appends to the preload lists the program already built, so it relies on the incoming config
  // holding a "preload" record with "texts", "bytes" and "fonts" arrays.
  rt::RecordPtr config(rt::RecordPtr config) override {
    auto preload = config->get("preload").as_record();
    preload->get("texts").as_array()->push_back(rt::Record::make({{"id", kJournalists}}));
    preload->get("bytes").as_array()->push_back(rt::Record::make({{"id", kFontPage}}));
    preload->get("fonts").as_array()->push_back(rt::Record::make({{"id", kFont}}));
    return config;
  }

  // Every check runs inside one try block; an exception stops the remaining reads and is kept as
  // text in failure, so the tests report it instead of the engine failing mid-run.
  void ready() override {
    _seen.ready = true;
    try {
      _seen.preload_state = vesk::Vesk::resources->get(kJournalists)->get_state();
      _seen.journalists = importers::JournalistCSVImporter::LoadFromCSV(kJournalists).size();
      auto& window = *vesk::Vesk::core->app->window;
      _seen.window_w = window.width;
      _seen.window_h = window.height;
      auto camera = calvane::Camera::create();
      _seen.viewport_w = camera->get_viewport()->w;
      _seen.viewport_h = camera->get_viewport()->h;
      _seen.sequence =
          vesk::Vesk::utils->find_assets_image_sequence("assets/fonts/dunmarra", ".png", "2");
      _seen.stack = vesk::Vesk::utils->stacktrace(1000);
      _seen.renderer = vesk::Vesk::renderer != nullptr;
      _seen.scene = vesk::Vesk::scene != nullptr;
      // The moved position is checked in update through the camera's view, which proves the
      // scene's frame hands it on to the renderer's camera.
      if (auto camera = vesk::Vesk::camera) {
        _seen.camera_name = camera->name;
        _seen.camera_views_through_renderer = camera->view == vesk::Vesk::renderer->camera;
        _seen.camera_in_default_scene = camera->get_scene() == vesk::Vesk::scene &&
                                        vesk::Vesk::scene->get("default camera") == camera;
        // Handed to the renderer's camera by the camera's update in the scene's frame.
        camera->set_pos(calvane::Vector::create(3, 4));
      }
      if (auto draw = vesk::Vesk::draw) {
        _seen.draw_of_core = draw->core == vesk::Vesk::core.get();
        auto shape = draw->box(rt::Record::make({{"w", 4}, {"h", 4}}));
        // The shape's batchers are held weakly, so each is locked before it is compared with the
        // renderer's default batcher.
        for (const auto& b : shape->batchers)
          _seen.shape_in_default_batcher |= b.lock() == vesk::Vesk::renderer->batcher;
        // Dropped straight away so the box does not stay in the scene for the frames that follow.
        shape->drop();
      }
      if (auto font = ParcelManager::findFont("dunmarraheadline")) {
        _seen.font_found = true;
        _seen.font_state = font->get_state();
        if (auto page = font->pages[0]) {
          _seen.page_filter_min = page->get_filter_min();
          _seen.page_filter_mag = page->get_filter_mag();
          _seen.texture_is_page = ParcelManager::findTexture(page->id) == page;
        }
      }
      // _target is set only here, at the end of the try block, so if anything above threw it stays
      // null and the first update shuts the engine down.
      _target = rt::Record::make({{"x", 0}});
      // A one-second tween of x from 0 to 10; the tests expect at least one recorded frame
      // strictly between the two ends.
      vesk::tween::Actuate::tween(rt::Value(_target), 1.0,
                                  rt::Value(rt::Record::make({{"x", 10}})));
      _colour = calvane::Color::create(0, 0, 0, 1);
      _seen.red_before = _colour->r;
      _colour->tween(1.0, rt::Value(calvane::Color::create(1, 1, 1, 1)));
      // Taken after both tweens start, so the patience limit in update counts from the tweens and
      // not from the checks.
      _started = vesk::Vesk::get_time();
    } catch (const std::exception& e) {
      _seen.failure = e.what();
    }
  }

  // Records the tweened field and the colour's red on each frame until both reach their ends, or
  // until kPatience real seconds pass, then asks the engine to stop.
  void update(double) override {
    if (!_target) {
      vesk::Vesk::shutdown();
      return;
    }
    ++_seen.frames;
    // Once seen, the camera flag stays true, so one frame where the view sat at x 3 is enough.
    if (auto camera = vesk::Vesk::camera)
      _seen.camera_updated = _seen.camera_updated || camera->view->get_pos()->x == 3;
    _seen.x.push_back(_target->get("x").to_number());
    _seen.red_after = _colour->r;
    const bool done = _seen.x.back() >= 10 && _colour->r >= 1;
    if (done || vesk::Vesk::get_time() - _started > kPatience) {
      // Clearing _target makes any later update shut down at once instead of reading the finished
      // tweens again.
      _target = nullptr;
      vesk::Vesk::shutdown();
    }
  }

 private:
  Seen& _seen;
  rt::RecordPtr _target;
  calvane::ColorPtr _colour;
  double _started = 0;
};

class RealStartup : public ::testing::Test {
 protected:
  // Program::run returns only after the probe calls shutdown, so every test in the suite reads the
  // one finished record, and the program starts only once for all of them.
  static void SetUpTestSuite() {
    Program::run([] { return std::make_shared<Probe>(seen); });
  }
  // Static so the factory lambda can reach it without a capture and so it outlives the single run.
  static inline Seen seen;
};

TEST_F(RealStartup, TheGameIsReadyAfterThePreloadWithoutErrors) {
  EXPECT_TRUE(seen.ready);
  EXPECT_EQ(seen.failure, "");
}

TEST_F(RealStartup, ADocumentIsReadThroughParcelManagerFromThePreload) {
  EXPECT_EQ(seen.preload_state, vesk::ResourceState::loaded);
  // The shipped journalists document holds four entries.
  EXPECT_EQ(seen.journalists, 4u);
}

TEST_F(RealStartup, TweensMoveOverFramesAndColoursTween) {
  ASSERT_FALSE(seen.x.empty());
  EXPECT_GT(seen.frames, 2);
  bool between = false;
  // A field that jumped straight from 0 to 10 would fail here even though its last value is right.
  for (double x : seen.x) between = between || (x > 0 && x < 10);
  EXPECT_TRUE(between) << "no frame saw the field part of the way";
  EXPECT_DOUBLE_EQ(seen.x.back(), 10);
  EXPECT_EQ(seen.red_before, 0);
  // EXPECT_DOUBLE_EQ because red is only checked after the tween lands on exactly 1 or the
  // patience runs out.
  EXPECT_DOUBLE_EQ(seen.red_after, 1);
}

TEST_F(RealStartup, ACameraSeesTheWindowsSize) {
  // The program's default window is 960 by 640; a new camera's viewport must take the same size
  // from the screen-size hook.
  EXPECT_EQ(seen.window_w, 960);
  EXPECT_EQ(seen.window_h, 640);
  EXPECT_EQ(seen.viewport_w, seen.window_w);
  EXPECT_EQ(seen.viewport_h, seen.window_h);
}

TEST_F(RealStartup, AnImageSequenceIsFoundAmongTheShippedAssets) {
  // The first image is cached (the preload), the rest come from the manifest beside the
  // program; the pattern's stem matches the font description too.
  EXPECT_EQ(seen.sequence, (std::vector<std::string>{"assets/fonts/dunmarra_2.fnt", kFontPage}));
}

TEST_F(RealStartup, AStackTraceHasLines) {
  // Each frame line starts with a newline and "   at ", and this file's name must appear because
  // the trace is taken inside the probe's ready.
  EXPECT_NE(seen.stack.find("\n   at "), std::string::npos) << seen.stack;
  EXPECT_NE(seen.stack.find("RealStartupTest.cpp:"), std::string::npos) << seen.stack;
}

TEST_F(RealStartup, ShutdownTakesTheHooksOutAgain) {
  // After the run every hook the core installed is empty again, the actuator list is cleared and
  // the core pointer is released.
  EXPECT_FALSE(calvane::SpatialHooks::screen_size);
  EXPECT_FALSE(calvane::SpatialHooks::render_state);
  EXPECT_FALSE(calvane::MathHooks::tween);
  EXPECT_FALSE(vesk::tween::actuators::SimpleActuator::connect_update);
  EXPECT_TRUE(vesk::tween::actuators::SimpleActuator::actuators.empty());
  EXPECT_FALSE(vesk::Vesk::core);
}

}  // namespace

TEST_F(RealStartup, TheRendererAndTheDefaultSceneExist) {
  EXPECT_TRUE(seen.renderer);
  EXPECT_TRUE(seen.scene);
}

TEST_F(RealStartup, APreloadedFontIsFoundWithItsPageFilteredNearest) {
  EXPECT_EQ(seen.failure, "");
  ASSERT_TRUE(seen.font_found);
  EXPECT_EQ(seen.font_state, vesk::ResourceState::loaded);
  // Font pages are expected to use nearest filtering for both minification and magnification, and
  // the page must be the same texture ParcelManager finds under its id.
  EXPECT_EQ(seen.page_filter_min, calvane::FilterType::nearest);
  EXPECT_EQ(seen.page_filter_mag, calvane::FilterType::nearest);
  EXPECT_TRUE(seen.texture_is_page);
}

TEST_F(RealStartup, TheDefaultCameraViewsThroughTheRenderersCameraInTheDefaultScene) {
  EXPECT_EQ(seen.camera_name, "default camera");
  EXPECT_TRUE(seen.camera_views_through_renderer);
  EXPECT_TRUE(seen.camera_in_default_scene);
  // Fails if no update saw the camera's view at x 3.
  EXPECT_TRUE(seen.camera_updated) << "the scene's frame never updated the camera";
}

TEST_F(RealStartup, TheDrawingFactoryIsPublishedAndDrawsIntoTheDefaultBatcher) {
  // The drawing factory must point at the running core, and a box it makes must land in the
  // renderer's default batcher.
  EXPECT_TRUE(seen.draw_of_core);
  EXPECT_TRUE(seen.shape_in_default_batcher);
}
