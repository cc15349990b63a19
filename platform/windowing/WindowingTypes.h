#pragma once
// Registers the by-name tables of the windowing, input and OpenGL classes; called from the
// platform library's register_types().

namespace zerv::system::window {
void register_windowing_types();
}
