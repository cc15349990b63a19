#include "platform/windowing/Window.h"

namespace zerv::system::window {

Window::Window() = default;

}  // namespace zerv::system::window
