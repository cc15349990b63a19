#pragma once

namespace rt {
// Registers the runtime layer's by-name tables (none of its own yet; kept so every library
// offers the same start-up entry).
void register_types();
}  // namespace rt
