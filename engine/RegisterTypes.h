#pragma once

namespace vesk {
// Registers the engine layer's by-name tables; called once at start-up.
void register_types();
}  // namespace vesk
