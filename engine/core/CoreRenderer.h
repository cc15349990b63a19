#pragma once
// The engine core's renderer slots: how it makes the renderer and drives it, and what the
// renderer layer reaches of the running engine (its upward hooks).
namespace vesk {

struct CoreServices;

// Fills the renderer slots of `services` with the engine's own renderer.
void renderer_services(CoreServices& services);

// Points the renderer hooks at the running engine:
// facade, screen, configuration, windowing, debug service.
void install_renderer_hooks();

}  // namespace vesk
