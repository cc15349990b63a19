#pragma once
// A resource holding the platform's json asset of a file.
#include "engine/resources/AssetResource.h"
#include "platform/assets/AssetJSON.h"

namespace vesk::resource {

class JSONResource : public AssetResource<zerv::system::assets::AssetJSON, ResourceType::json> {
 public:
  using AssetResource::AssetResource;

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& type_table();
};

}  // namespace vesk::resource
