#pragma once

namespace calvane {
// Registers the renderer's by-name tables (maths, spatial) in rt::ClassRegistry; called once at
// start-up, and by tests after a registry reset.
void register_types();
}  // namespace calvane
