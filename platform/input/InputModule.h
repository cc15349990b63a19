#pragma once
// The contract between the input service and the module that feeds it native input.
#include "runtime/Value.h"

namespace zerv::system::window {
class Window;
}

namespace zerv::modules::interfaces {

class Input {
 public:
  virtual ~Input() = default;
  virtual void init() = 0;
  virtual void update() = 0;
  virtual void destroy() = 0;
  virtual void on_event(const rt::Value& event) = 0;
  virtual void listen(zerv::system::window::Window* window) = 0;
  virtual void unlisten(zerv::system::window::Window* window) = 0;
  virtual void gamepad_add(int id) = 0;
  virtual void gamepad_remove(int id) = 0;
};

}  // namespace zerv::modules::interfaces
