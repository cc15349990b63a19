#pragma once
// The native input module: holds the input service and binds the game-controller and
// text-input entry points once, when the class is first initialised.
#include "platform/input/InputModule.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace zerv::system::input {
class Input;
}

namespace zerv::core::native::input {

class Input : public rt::Object, public modules::interfaces::Input {
 public:
  explicit Input(zerv::system::input::Input* owner) : system(owner) {}

  zerv::system::input::Input* system = nullptr;

  void init() override {}
  void update() override {}
  void destroy() override {}
  void on_event(const rt::Value& event) override {}
  void listen(zerv::system::window::Window* window) override {}
  void unlisten(zerv::system::window::Window* window) override {}
  void gamepad_add(int id) override;
  void gamepad_remove(int id) override;
  virtual void text_input_start();
  virtual void text_input_stop();
  virtual void text_input_rect(int x, int y, int width, int height);

  struct Statics {
    rt::Value zerv_input_text_start;
    rt::Value zerv_input_text_stop;
    rt::Value zerv_input_text_rect;
    rt::Value zerv_gamepad_open;
    rt::Value zerv_gamepad_close;
  };
  // Bound on first use through the native bridge's loader.
  static Statics& statics();
  // Binds again (after a test installs other entry points).
  static void reset();

  static const rt::TypeInfo& class_info();
  const rt::TypeInfo& type_info() const override { return class_info(); }
};

}  // namespace zerv::core::native::input
