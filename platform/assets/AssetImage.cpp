/*
 * Builds an image record from one of three sources. The first is a file: the provider asks the
 * native module to load the path. The second is encoded bytes: the module decodes them
 * asynchronously. The third is raw pixels: the module builds the record at once. Each reload path
 * clears loaded before it starts, so the asset reads as unloaded while work is pending, and
 * set_image restores loaded when a record arrives.
 */
#include "platform/assets/AssetImage.h"

#include "platform/Zerv.h"
#include "platform/api/DebugError.h"
#include "platform/api/ExceptionValue.h"
#include "platform/api/buffers/ArrayBufferView.h"
#include "platform/assets/Assets.h"
#include "platform/assets/NativeAssets.h"
#include "platform/types/Error.h"
#include "platform/types/EventTypes.h"

namespace zerv::system::assets {

using api::buffers::Uint8Array;

AssetImage::AssetImage(AssetsPtr system, std::string id, types::ImageDescPtr value)
    : Asset(std::move(system), std::move(id), types::AssetType::image) {
  set_image(std::move(value));
}

void AssetImage::destroy() {
  set_image(nullptr);
}

types::ImageDescPtr AssetImage::set_image(types::ImageDescPtr value) {
  image = std::move(value);
  loaded = image != nullptr;
  return image;
}

api::PromisePtr AssetImage::reload() {
  // Because loaded is cleared first, a failed reload leaves loaded false even though the previous
  // image is still held.
  loaded = false;
  return flow(nullptr, &AssetImage::provider,
              [this](const rt::Value& v) { set_image(v.object_as<types::ImageDesc>()); });
}

api::PromisePtr AssetImage::reload_from_bytes(const Uint8Array& bytes) {
  loaded = false;
  // The shared pointer is captured instead of this so the asset outlives the decode;
  // static_pointer_cast recovers the AssetImage type for set_image.
  auto self = std::static_pointer_cast<AssetImage>(shared_from_this());
  return api::Promise::create(
      [self, bytes](const api::PromiseCallback& resolve, const api::PromiseCallback& reject) {
        // This path skips the IO service and its null-app check and goes straight to the native
        // module reached through system.
        self->system->module->image_info_from_bytes(self->id, bytes)
            ->then(
                [self, resolve](const rt::Value& v) {
                  self->set_image(v.object_as<types::ImageDesc>());
                  resolve(rt::Value(self));
                },
                reject);
      });
}

// The module returns the record directly, so no promise is involved and the asset is ready when
// this returns.
void AssetImage::reload_from_pixels(int32_t width, int32_t height, const Uint8Array& pixels) {
  loaded = false;
  set_image(system->module->image_info_from_pixels(id, width, height, pixels));
}

api::PromisePtr AssetImage::load(const AssetsPtr& system, const std::optional<std::string>& id) {
  api::DebugError::check_not_null(id, "_id");
  api::DebugError::check_not_null(system, "_system");
  return std::make_shared<AssetImage>(system, *id)->reload();
}

api::PromisePtr AssetImage::load_from_bytes(const AssetsPtr& system,
                                            const std::optional<std::string>& id,
                                            const Uint8Array& bytes) {
  api::DebugError::check_not_null(id, "_id");
  // The byte handle is tested through its bool form; the message follows the same "_name was null"
  // pattern as check_not_null.
  if (!bytes) throw api::DebugError::null_assertion("_bytes was null");
  api::DebugError::check_not_null(system, "_system");
  return std::make_shared<AssetImage>(system, *id)->reload_from_bytes(bytes);
}

std::shared_ptr<AssetImage> AssetImage::load_from_pixels(const AssetsPtr& system,
                                                         const std::optional<std::string>& id,
                                                         int32_t width, int32_t height,
                                                         const Uint8Array& pixels) {
  api::DebugError::check_not_null(id, "_id");
  if (!pixels) throw api::DebugError::null_assertion("_pixels was null");
  api::DebugError::check_not_null(system, "_system");
  // Unlike the other loaders this returns the asset itself, since building from pixels does not
  // wait.
  auto asset = std::make_shared<AssetImage>(system, *id);
  asset->reload_from_pixels(width, height, pixels);
  return asset;
}

api::PromisePtr AssetImage::provider(zerv::Zerv* app, const std::string& id) {
  // The id is turned into a full path by assets->path before the module loads and decodes the
  // file.
  return app->assets->module->image_load_info(app->assets->path(id));
}

api::PromisePtr AssetImage::processor(zerv::Zerv* app, const std::string& id,
                                      const rt::Value& bytes) {
  auto view = bytes.object_as<api::buffers::ArrayBufferView>();
  // A value that is not a byte view rejects with a plain error instead of reaching the module.
  if (!view)
    return api::Promise::reject(api::ExceptionValue::from(
        types::Error(types::Error::error, "AssetImage processor: data was null")));
  return app->assets->module->image_info_from_bytes(id, Uint8Array(view));
}

}  // namespace zerv::system::assets
