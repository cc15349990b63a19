#pragma once
// The concrete windowing module the windowing service creates; it adds nothing to the native one.
#include "platform/native/window/Windowing.h"

namespace zerv::modules::sdl {

class Windowing : public core::native::window::Windowing {
 public:
  using core::native::window::Windowing::Windowing;
};

}  // namespace zerv::modules::sdl
