#pragma once
// Shared pieces of the widget suites: an audio facade that only records what it is asked to
// play, and sprites made on the headless renderer.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Audio.h"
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
