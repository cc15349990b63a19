/*
 * Sizes a text resource by its asset's text length and names its by-name table
 * vesk.resource.TextResource.
 */
#include "engine/resources/TextResource.h"

namespace vesk::resource {

double TextResource::memory_use() const {
  return asset && asset->text ? static_cast<double>(asset->text->size()) : 0;
}

const rt::TypeInfo& TextResource::type_info() const {
  return type_table();
}

const rt::TypeInfo& TextResource::type_table() {
  return asset_table("vesk.resource.TextResource");
}

}  // namespace vesk::resource
