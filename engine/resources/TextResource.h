#pragma once
// A resource holding the platform's text asset of a file.
#include "engine/resources/AssetResource.h"
#include "platform/assets/AssetText.h"

namespace vesk::resource {

class TextResource : public AssetResource<zerv::system::assets::AssetText, ResourceType::text> {
 public:
  using AssetResource::AssetResource;

  // The length of the asset's text; 0 without an asset.
  double memory_use() const override;
  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& type_table();
};

}  // namespace vesk::resource
