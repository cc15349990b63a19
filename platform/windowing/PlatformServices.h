#pragma once
// What the windowing and input services need of the platform object that owns them. The
// platform object implements it; tests give a small fake.
#include "runtime/Value.h"

namespace zerv::system {

namespace input {
class Input;
class InputHooks;
}  // namespace input

class PlatformServices {
 public:
  virtual ~PlatformServices() = default;
  // The application whose input hooks are called (may be null before it exists).
  virtual input::InputHooks* input_host() = 0;
  // The input service windows are listened to by (may be null).
  virtual input::Input* input_service() = 0;
  // The render configuration handed to every window creation, replaced by what the native
  // side reports after a successful one.
  virtual rt::RecordPtr render_config() = 0;
  virtual void set_render_config(rt::RecordPtr config) = 0;
  // Seconds since the native core started.
  virtual double core_timestamp() = 0;
};

}  // namespace zerv::system
