#pragma once
// A resource holding the platform's bytes asset of a file.
#include "engine/resources/AssetResource.h"
#include "platform/assets/AssetBytes.h"

namespace vesk::resource {

class BytesResource : public AssetResource<zerv::system::assets::AssetBytes, ResourceType::bytes> {
 public:
  using AssetResource::AssetResource;
  // The byte length of the asset's bytes; 0 without an asset.
  double memory_use() const override;

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& type_table();
};

}  // namespace vesk::resource
