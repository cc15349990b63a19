/*
 * Helpers the screens share for atlas sprites, sounds and fades. screenAtlas fetches a named atlas
 * and sets nearest filtering on its texture. frameOptions and showFrame put a frame's uv and size
 * into new sprite options or onto an existing sprite. Failed lookups and sounds are reported once
 * through reportOnce instead of being thrown. fadeColor, fadeSize and makeFadeSprite build the
 * dark full-screen sprite used for fades.
 */
#include "game/screens/ScreenSprites.h"

#include <stdexcept>

#include "engine/core/Screen.h"
#include "engine/core/Vesk.h"
#include "engine/resources/TexturePackerData.h"
#include "engine/visuals/Sprite.h"
#include "game/utility/ReportOnce.h"
#include "game/utility/Resolution.h"
#include "game/utility/Sounds.h"
#include "renderer/core/Texture.h"
#include "renderer/math/Color.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"

namespace screenstates {

AtlasBundlePtr screenAtlas(const std::string& name) {
  try {
    auto atlas = ParcelManager::findTexturePackerBundle(name);
    // Nearest filtering is set on each lookup, so every screen gets sharp pixels from a shared
    // atlas.
    if (atlas && atlas->texture) {
      atlas->texture->set_filter_min(calvane::FilterType::nearest);
      atlas->texture->set_filter_mag(calvane::FilterType::nearest);
    }
    return atlas;
  } catch (const std::exception& e) {
    utility::reportOnce(std::string(e.what()) + "; the screen shows nothing of it");
    return nullptr;
  }
}

namespace {

vesk::importers::texturepacker::TexturePackerFramePtr findFrame(const AtlasBundlePtr& atlas,
                                                                 const std::string& frame) {
  auto found = atlas && atlas->packData ? atlas->packData->frame(frame) : nullptr;
  // Only a missing or incomplete frame of an existing atlas is reported; a null atlas is not
  // reported here.
  if (atlas && (!found || !found->uv || !found->size))
    utility::reportOnce("atlas frame \"" + frame + "\" is missing; its sprite stays empty");
  return found && found->uv && found->size ? found : nullptr;
}

}  // namespace

rt::RecordPtr frameOptions(const AtlasBundlePtr& atlas, const std::string& frame,
                           const rt::RecordPtr& options) {
  auto record = rt::Record::make();
  // `options` must not be null. It is copied, so the caller's record stays unchanged.
  for (const auto& key : options->keys()) record->set(key, options->get(key));
  if (auto found = findFrame(atlas, frame)) {
    record->set("texture", rt::Value(atlas->texture));
    record->set("uv", rt::Value(found->uv->clone()));
    record->set("size", rt::Value(found->size->clone()));
    // An origin the caller gave is kept; otherwise the frame's centre is used.
    if (!record->has("origin"))
      record->set("origin", rt::Value(calvane::Vector::create(found->size->x * 0.5,
                                                              found->size->y * 0.5)));
  } else {
    // A missing frame still yields options, with a zero size and no texture.
    record->set("size", rt::Value(calvane::Vector::create(0, 0)));
  }
  return record;
}

void showFrame(const std::shared_ptr<vesk::Sprite>& sprite, const AtlasBundlePtr& atlas,
               const std::string& frame) {
  auto found = findFrame(atlas, frame);
  // A missing sprite or frame leaves the sprite as it was.
  if (!sprite || !found) return;
  sprite->set_uv(found->uv->clone());
  sprite->set_size(found->size->clone());
}

void playSound(const std::string& event) {
  try {
    Sounds::Play(event);
  } catch (const std::exception& e) {
    utility::reportOnce(std::string(e.what()) + "; the game goes on without that sound");
  }
}

rt::Value fadeColor(double alpha) {
  return rt::Value(calvane::Color::create(25 / 255.0, 22 / 255.0, 15 / 255.0, alpha));
}

std::pair<double, double> fadeSize(double width, double height, double ratioX, double ratioY) {
  // An axis whose ratio is exactly 1 is doubled. Example: 480 by 270 at ratio 1 gives 960 by 540,
  // while 960 by 540 at ratio 2 gives 1920 by 1080.
  return {width * ratioX * (ratioX == 1 ? 2 : 1), height * ratioY * (ratioY == 1 ? 2 : 1)};
}

std::pair<double, double> screenSize() {
  auto screen = vesk::Vesk::get_screen();
  return screen ? std::pair<double, double>{screen->get_w(), screen->get_h()}
                : std::pair<double, double>{0, 0};
}

std::shared_ptr<vesk::Sprite> makeFadeSprite() {
  // Without a screen the size is 0 by 0, and so is the fade sprite.
  auto [w, h] = screenSize();
  auto ratio = utility::Resolution::get_ratio();
  auto [sx, sy] = fadeSize(w, h, ratio->x, ratio->y);
  // An untextured, opaque dark sprite at depth 500, placed at the origin.
  return vesk::Entity::create<vesk::Sprite>(rt::Record::make({
      {"name", "fade_sprite"},
      {"size", rt::Value(calvane::Vector::create(sx, sy))},
      {"pos", rt::Value(calvane::Vector::create(0, 0))},
      {"color", fadeColor(1)},
      {"depth", 500},
  }));
}

}  // namespace screenstates
