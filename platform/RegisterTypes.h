#pragma once

namespace zerv {
// Registers the platform layer's by-name tables and enters the native backend's entry points
// into the entry-point table. Call once at start-up, before the platform object is created.
void register_types();
}  // namespace zerv
