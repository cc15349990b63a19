#pragma once

namespace vesk::resource {
// Registers the by-name tables of the resources, the resource cache, its statistics and
// parcels with rt::ClassRegistry.
void register_types();
}  // namespace vesk::resource
