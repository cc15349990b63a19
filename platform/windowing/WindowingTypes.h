#pragma once
// Start-up of the windowing, input and OpenGL side of the platform: enters its native entry
// points into the registry, installs its event conversions and device start/stop into the
// native core, and registers its classes by name. Called from the platform's register_types().

namespace zerv::system::window {
void register_windowing_types();
}
