#pragma once

namespace calvane {
// Registers the renderer's by-name tables (maths, spatial, render state and constants, the
// balanced tree) in rt::ClassRegistry; called once at start-up, and by tests after a registry
// reset.
void register_types();
}  // namespace calvane
