/*
 * Implements the asset service's loaders: each passes a shared pointer to this service and the id
 * to the matching asset class's static loader, which does the work and returns its promise (or,
 * for raw pixels, the image asset itself). The constructor builds the native assets module with a
 * back pointer to this service.
 */
#include "platform/assets/Assets.h"

#include <algorithm>

#include "platform/assets/AssetBytes.h"
#include "platform/assets/AssetImage.h"
#include "platform/assets/AssetJSON.h"
#include "platform/assets/AssetText.h"
#include "platform/assets/NativeAssets.h"

namespace zerv::system::assets {

Assets::Assets(zerv::Zerv* app)
    : module(std::make_shared<zerv::core::native::assets::Assets>(this)), app(app) {}

std::shared_ptr<Assets> Assets::self() {
  // The asset loaders take the service as a shared pointer, so the base-type pointer from
  // shared_from_this is cast back to Assets.
  return std::static_pointer_cast<Assets>(shared_from_this());
}

bool Assets::listed(const std::string& id) const {
  // A linear search of the manifest's list; an id counts only on an exact, case-sensitive match.
  return std::find(list.begin(), list.end(), id) != list.end();
}

api::PromisePtr Assets::bytes(const std::string& id) {
  return AssetBytes::load(self(), id);
}
api::PromisePtr Assets::text(const std::string& id) {
  return AssetText::load(self(), id);
}
api::PromisePtr Assets::json(const std::string& id) {
  return AssetJSON::load(self(), id);
}
api::PromisePtr Assets::image(const std::string& id) {
  return AssetImage::load(self(), id);
}

api::PromisePtr Assets::image_from_bytes(const std::string& id,
                                         const api::buffers::Uint8Array& bytes) {
  return AssetImage::load_from_bytes(self(), id, bytes);
}

std::shared_ptr<AssetImage> Assets::image_from_pixels(const std::string& id, int32_t width,
                                                      int32_t height,
                                                      const api::buffers::Uint8Array& pixels) {
  return AssetImage::load_from_pixels(self(), id, width, height, pixels);
}

}  // namespace zerv::system::assets
