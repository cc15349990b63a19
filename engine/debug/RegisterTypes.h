#pragma once

namespace vesk::debug {

// Registers the debug views' by-name tables.
void register_types();

}  // namespace vesk::debug
