/*
 * Registers the reflection table of the JSON resource under its own type name.
 */
#include "engine/resources/JSONResource.h"

namespace vesk::resource {

const rt::TypeInfo& JSONResource::type_info() const {
  return type_table();
}

const rt::TypeInfo& JSONResource::type_table() {
  return asset_table("vesk.resource.JSONResource");
}

}  // namespace vesk::resource
