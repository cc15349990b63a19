#pragma once
// A decoded image: its pixel record, from a file, from encoded bytes or from raw pixels.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/api/Promise.h"
#include "platform/api/buffers/Uint8Array.h"
#include "platform/assets/Asset.h"
#include "platform/assets/AssetRecords.h"
#include "runtime/Value.h"

namespace zerv {
class Zerv;
}

namespace zerv::system::assets {

class AssetImage : public Asset {
 public:
  AssetImage(AssetsPtr system, std::string id, types::ImageDescPtr image = nullptr);
  types::ImageDescPtr image;

  void destroy() override;
  virtual api::PromisePtr reload();
  virtual api::PromisePtr reload_from_bytes(const api::buffers::Uint8Array& bytes);
  virtual void reload_from_pixels(int32_t width, int32_t height,
                                  const api::buffers::Uint8Array& pixels);
  virtual types::ImageDescPtr set_image(types::ImageDescPtr image);

  static api::PromisePtr load(const AssetsPtr& system, const std::optional<std::string>& id);
  static api::PromisePtr load_from_bytes(const AssetsPtr& system,
                                         const std::optional<std::string>& id,
                                         const api::buffers::Uint8Array& bytes);
  static std::shared_ptr<AssetImage> load_from_pixels(const AssetsPtr& system,
                                                      const std::optional<std::string>& id,
                                                      int32_t width, int32_t height,
                                                      const api::buffers::Uint8Array& pixels);
  // Promise of the image record decoded from a file (root + id).
  static api::PromisePtr provider(zerv::Zerv* app, const std::string& id);
  // Promise of the image record decoded from bytes.
  static api::PromisePtr processor(zerv::Zerv* app, const std::string& id, const rt::Value& bytes);
};

}  // namespace zerv::system::assets
