/*
 * Keeps a file's raw bytes as a Uint8Array, with loaded following whether a view is held. reload
 * passes neither a processor nor a provider to Asset::flow, and wraps the view the pipeline yields
 * in a byte handle.
 */
#include "platform/assets/AssetBytes.h"

#include "platform/api/DebugError.h"
#include "platform/api/buffers/ArrayBufferView.h"
#include "platform/types/EventTypes.h"

namespace zerv::system::assets {

AssetBytes::AssetBytes(AssetsPtr system, std::string id, api::buffers::Uint8Array bytes)
    : Asset(std::move(system), std::move(id), types::AssetType::bytes) {
  set_bytes(std::move(bytes));
}

void AssetBytes::destroy() {
  set_bytes({});
}

api::buffers::Uint8Array AssetBytes::set_bytes(api::buffers::Uint8Array value) {
  bytes = std::move(value);
  // A null handle, as destroy passes, clears loaded.
  loaded = static_cast<bool>(bytes);
  return bytes;
}

api::PromisePtr AssetBytes::reload() {
  return flow(nullptr, nullptr, [this](const rt::Value& v) {
    set_bytes(api::buffers::Uint8Array(v.object_as<api::buffers::ArrayBufferView>()));
  });
}

api::PromisePtr AssetBytes::load(const AssetsPtr& system, const std::optional<std::string>& id) {
  api::DebugError::check_not_null(id, "_id");
  // The asset is owned by a shared_ptr before reload is called, which flow's shared_from_this
  // needs.
  return std::make_shared<AssetBytes>(system, *id)->reload();
}

}  // namespace zerv::system::assets
