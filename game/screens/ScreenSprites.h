#pragma once
// What the picture screens (splash, intro, end, coffee break, menu) build alike: sprites cut
// from a screen atlas, the dark full-screen sprite their fades run on, and the fade colour.
// A missing atlas or frame is reported once and gives an empty sprite, so a screen shipped
// without one of its pictures still runs instead of failing at entry.
#include <memory>
#include <string>

#include "engine/visuals/Sprite.h"
#include "game/model/ParcelManager.h"
#include "runtime/Value.h"

namespace screenstates {

// The loaded atlas `name` with its texture set to nearest-neighbour filtering; null (reported
// once) when it is not loaded.
AtlasBundlePtr screenAtlas(const std::string& name);

// A copy of `options` plus the atlas texture and the `uv` and `size` of `frame`; `origin`
// defaults to half the frame size. A missing frame gives a size of 0.
rt::RecordPtr frameOptions(const AtlasBundlePtr& atlas, const std::string& frame,
                           const rt::RecordPtr& options);

// A sprite (or sprite button) of the default scene made from `frameOptions`.
template <class T = vesk::Sprite>
std::shared_ptr<T> frameSprite(const AtlasBundlePtr& atlas, const std::string& frame,
                               const rt::RecordPtr& options) {
  return vesk::Entity::create<T>(frameOptions(atlas, frame, options));
}

// Gives `sprite` the uv and size of `frame`; a missing frame is reported once.
void showFrame(const std::shared_ptr<vesk::Sprite>& sprite, const AtlasBundlePtr& atlas,
               const std::string& frame);

// The dark clear colour at `alpha`.
rt::Value fadeColor(double alpha);

// The size of the fade sprite on a `width` by `height` window at `ratio`: the window times the
// ratio, doubled on an axis whose ratio is exactly 1.
std::pair<double, double> fadeSize(double width, double height, double ratioX, double ratioY);

// The opaque dark sprite "fade_sprite" over everything (depth 500).
std::shared_ptr<vesk::Sprite> makeFadeSprite();

// Plays the sound event; a sound table that is not loaded or lacks the event is reported
// once, and the game goes on silently.
void playSound(const std::string& event);

// The engine screen's size in pixels; (0, 0) without a screen.
std::pair<double, double> screenSize();

}  // namespace screenstates
