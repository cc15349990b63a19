#pragma once
// Raw bytes of a file, read whole through the IO service's pipeline.
#include <optional>
#include <string>

#include "platform/api/Promise.h"
#include "platform/api/buffers/Uint8Array.h"
#include "platform/assets/Asset.h"

namespace zerv::system::assets {

class AssetBytes : public Asset {
 public:
  AssetBytes(AssetsPtr system, std::string id, api::buffers::Uint8Array bytes = {});
  api::buffers::Uint8Array bytes;

  void destroy() override;
  // Promise of this asset once the file's bytes are in; the bytes keep their previous value
  // when the load fails.
  virtual api::PromisePtr reload();
  virtual api::buffers::Uint8Array set_bytes(api::buffers::Uint8Array bytes);

  static api::PromisePtr load(const AssetsPtr& system, const std::optional<std::string>& id);
};

}  // namespace zerv::system::assets
