#pragma once

namespace vesk::tween {
// Registers the by-name tables of the tween facade, actuators, easings and paths with
// rt::ClassRegistry.
void register_types();
}  // namespace vesk::tween
