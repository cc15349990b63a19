#pragma once
// The window, desktop and system entry points: "zerv_window_*", "zerv_desktop_*" and
// "zerv_system_*", each a thin body over the native window or an SDL2 query.
#include "platform/native/NativeBridge.h"

namespace zerv::native {

EntryList window_entry_points();

}  // namespace zerv::native
