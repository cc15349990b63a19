#pragma once
// Placeholder of the window (the windowing side of the platform provides the real class in
// this file): only what the platform object touches. It has no native window.
#include <memory>

#include "runtime/Object.h"
#include "runtime/Value.h"

namespace zerv::system::window {

class Window : public rt::Object {
 public:
  Window();
  int id = -1;
  // The native handle; null when no native window exists.
  rt::Value handle;
  rt::RecordPtr config;
};

}  // namespace zerv::system::window
