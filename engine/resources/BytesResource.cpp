/*
 * Reports a bytes resource's memory as its asset's byte length, and registers its reflection table
 * under its own type name.
 */
#include "engine/resources/BytesResource.h"

namespace vesk::resource {

double BytesResource::memory_use() const {
  return asset ? asset->bytes.byte_length() : 0;
}

const rt::TypeInfo& BytesResource::type_info() const {
  return type_table();
}

const rt::TypeInfo& BytesResource::type_table() {
  return asset_table("vesk.resource.BytesResource");
}

}  // namespace vesk::resource
