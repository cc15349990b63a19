#pragma once
// Shared pieces of the widget suites: an audio facade that only records what it is asked to
// play, and sprites made on the headless renderer.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Audio.h"
#include "engine/core/Core.h"
#include "engine/core/Cursor.h"
#include "engine/core/Screen.h"
#include "engine/tween/Actuate.h"
#include "engine/tween/actuators/SimpleActuator.h"
#include "runtime/Clock.h"
#include "engine/core/Events.h"
#include "engine/core/Vesk.h"
#include "game/ui/FillBar.h"
#include "renderer/core/Renderer.h"
#include "renderer/geometry/Geometry.h"
#include "engine/resources/TexturePackerData.h"
#include "game/model/ParcelManager.h"
#include "renderer/core/Texture.h"
#include "renderer/math/Rectangle.h"
#include "engine/visuals/Sprite.h"
#include "renderer/math/Vector.h"
#include "runtime/Value.h"

namespace widgets_support {

class RecordingAudio : public vesk::Audio {
 public:
  explicit RecordingAudio(std::vector<std::string>* log) : vesk::Audio(nullptr), _log(log) {}
  void play(const std::string& name) override { _log->push_back("play " + name); }

 private:
  std::vector<std::string>* _log;
};

inline vesk::SpritePtr sprite(const std::string& name, double w = 10, double h = 10) {
  return vesk::Entity::create<vesk::Sprite>(
      rt::Record::make({{"name", name}, {"size", rt::Value(calvane::Vector::create(w, h))}}));
}

// Whether the bar's pieces are in the renderer's default batcher: hidden bars are taken out of
// drawing, their sprites' visible flags untouched.
inline bool drawn(const std::shared_ptr<ui::FillBar>& bar) {
  for (const auto& weak : bar->m_barStart->geometry->batchers)
    if (weak.lock() == vesk::Vesk::renderer->batcher) return true;
  return false;
}

// The tween engine on a clock the test moves by hand: `start` in SetUp, `stop` in TearDown,
// `at(t)` runs one update at time t.
struct TweenClock {
  double now = 0;
  void start() {
    rt::Clock::set_override([this] { return now; });
    stop();
  }
  static void stop() {
    vesk::tween::Actuate::reset();
    vesk::tween::actuators::SimpleActuator::reset_statics();
  }
  void at(double t) {
    now = t;
    vesk::tween::actuators::SimpleActuator::on_internal_update(1.0 / 60);
  }
};

// An engine core with a 960 x 540 screen, for what reads the screen's size and cursor.
struct ScreenCore {
  std::shared_ptr<vesk::Core> core;
  void start() {
    core = vesk::Core::create(nullptr, nullptr);
    core->screen = vesk::Screen::create(core.get(), 960, 540);
  }
  void stop() {
    core->ondestroy();
    core = nullptr;
  }
  void pointer(double x, double y) const { core->screen->cursor->pos = calvane::Vector::create(x, y); }
};

struct FrameSpec {
  std::string name;
  double x, y, w, h;
};

// An atlas as `ParcelManager::findTexturePackerBundle(name)` hands it out, over a texture of
// the given size, with the given frames.
inline AtlasBundlePtr installAtlas(const std::string& name, int width, int height,
                                   std::initializer_list<FrameSpec> frames) {
  namespace tp = vesk::importers::texturepacker;
  std::vector<tp::TexturePackerFramePtr> made;
  for (const auto& f : frames) {
    auto frame = std::make_shared<tp::TexturePackerFrame>();
    frame->filename = f.name + ".png";
    frame->frame = {f.x, f.y, f.w, f.h};
    frame->uv = calvane::Rectangle::create(f.x, f.y, f.w, f.h);
    frame->size = calvane::Vector::create(f.w, f.h);
    made.push_back(frame);
  }
  auto bundle = std::make_shared<AtlasBundle>();
  bundle->packData = std::make_shared<tp::TexturePackerData>(std::nullopt, made);
  auto texture = calvane::Texture::create(rt::Record::make({{"id", name + ".png"}}));
  texture->width = texture->width_actual = width;
  texture->height = texture->height_actual = height;
  bundle->texture = texture;
  ParcelManager::CREATED_BUNDLES[name] = bundle;
  return bundle;
}

// The three pieces of a bar atlas: a 2-pixel start cap, a 2-pixel middle and a 2-pixel end cap.
inline AtlasBundlePtr installBarAtlas(const std::string& name) {
  return installAtlas(name, 6, 4, {{"start", 0, 0, 2, 4}, {"mid", 2, 0, 2, 4}, {"end", 4, 0, 2, 4}});
}

}  // namespace widgets_support
