/*
 * Makes the resource layer's types known by name. One call adds the by-name tables of the resource
 * base, the three simple resource kinds, the cache, its statistics and parcels to the process-wide
 * class registry.
 */
#include "engine/resources/RegisterTypes.h"

#include "engine/resources/BytesResource.h"
#include "engine/resources/JSONResource.h"
#include "engine/resources/Parcel.h"
#include "engine/resources/ResourceStats.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextResource.h"
#include "runtime/Reflect.h"

namespace vesk::resource {

void register_types() {
  rt::ClassRegistry& registry = rt::ClassRegistry::instance();
  for (const rt::TypeInfo* info :
       {&Resource::type_table(), &BytesResource::type_table(), &TextResource::type_table(),
        &JSONResource::type_table(), &Resources::type_table(), &ResourceStats::type_table(),
        &Parcel::type_table()})
    registry.add(*info);
}

}  // namespace vesk::resource
