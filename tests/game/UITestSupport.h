#pragma once
// Controls on the headless core: a renderer over recording GL (its default batcher is where
// pieces are drawn), a default scene without an engine core, driven by hand: mouse and key
// events are fed to the scene as the core would hand them on, and controls record their
// callbacks in one log.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/InputEvents.h"
#include "engine/core/Vesk.h"
#include "engine/scene/Scene.h"
#include "engine/utils/Utils.h"
#include "game/ui/RegisterUITypes.h"
#include "game/utility/Resolution.h"
#include "platform/RegisterTypes.h"
#include "platform/timer/Timer.h"
#include "renderer/core/Texture.h"
#include "renderer/math/Vector.h"
#include "runtime/Clock.h"
#include "tests/renderer/RendererFakes.h"

class UITest : public rfakes::RendererTest {
 public:
  std::vector<std::string> log;
  std::shared_ptr<vesk::Scene> scene;

  void SetUp() override {
    RendererTest::SetUp();
    zerv::register_types();
    registerUITypes();
    rt::Clock::set_override([] { return 0.0; });
    zerv::api::Timer::reset();
    vesk::Vesk::renderer = renderer;
    scene = vesk::Scene::create("ui test scene");
    vesk::Vesk::scene = scene;
    vesk::Vesk::utils = std::make_shared<vesk::utils::Utils>();
  }

  void TearDown() override {
    scene->empty();
    scene = nullptr;
    vesk::Vesk::reset();
    vesk::Debug::reset();
    utility::Resolution::Drop();
    zerv::api::Timer::reset();
    rt::Clock::reset();
    RendererTest::TearDown();
  }

  static calvane::TexturePtr texture(int width, int height, const std::string& id = "atlas.png") {
    auto t = calvane::Texture::create(rt::Record::make({{"id", id}}));
    t->width = t->width_actual = width;
    t->height = t->height_actual = height;
    return t;
  }

  // Initialises and starts every entity of the scene, as the first frame does.
  void start() { scene->init(); }

  static rt::Value mouse(double x, double y, int button = 1) {
    auto e = std::make_shared<vesk::MouseEvent>();
    e->x = static_cast<int>(x);
    e->y = static_cast<int>(y);
    e->button = button;
    e->pos = calvane::Vector::create(x, y);
    return rt::Value(e);
  }
  void move(double x, double y) { scene->mousemove(mouse(x, y)); }
  void down(double x, double y, int button = 1) { scene->mousedown(mouse(x, y, button)); }
  void up(double x, double y, int button = 1) { scene->mouseup(mouse(x, y, button)); }

  // A callback that writes `what` into the log.
  template <typename T>
  std::function<void(const std::shared_ptr<T>&)> note(const std::string& what) {
    return [this, what](const std::shared_ptr<T>&) { log.push_back(what); };
  }

  // The log since the last call.
  std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }
};
