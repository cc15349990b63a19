#include "engine/resources/JSONResource.h"

namespace vesk::resource {

const rt::TypeInfo& JSONResource::type_info() const {
  return asset_table("vesk.resource.JSONResource");
}

}  // namespace vesk::resource
