#pragma once
// The platform asset service: the manifest's list of asset ids and one loader per kind of
// content (bytes, text, JSON, images). Each load makes a new asset object and returns a
// promise of it; nothing is cached at this level.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/api/Promise.h"
#include "platform/api/buffers/Uint8Array.h"
#include "runtime/Object.h"

namespace zerv {
class Zerv;
}
namespace zerv::core::native::assets {
class Assets;
}

namespace zerv::system::assets {

class AssetImage;

class Assets : public rt::Object {
 public:
  explicit Assets(zerv::Zerv* app);
  std::vector<std::string> list;
  std::string root;
  std::string manifest_path = "manifest";
  std::shared_ptr<zerv::core::native::assets::Assets> module;
  zerv::Zerv* app;

  virtual bool listed(const std::string& id) const;
  virtual std::string path(const std::string& id) const { return root + id; }
  virtual api::PromisePtr bytes(const std::string& id);
  virtual api::PromisePtr text(const std::string& id);
  virtual api::PromisePtr json(const std::string& id);
  virtual api::PromisePtr image(const std::string& id);
  virtual api::PromisePtr image_from_bytes(const std::string& id,
                                           const api::buffers::Uint8Array& bytes);
  virtual std::shared_ptr<AssetImage> image_from_pixels(const std::string& id, int32_t width,
                                                        int32_t height,
                                                        const api::buffers::Uint8Array& pixels);

 private:
  std::shared_ptr<Assets> self();
};

}  // namespace zerv::system::assets
