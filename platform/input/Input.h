#pragma once
// The input service: per key code, scan code, mouse button and gamepad button whether it is
// down and whether it was pressed or released in the current update step; last gamepad axis
// values; touches down. Its module turns platform input records into dispatch calls, which
// change the state and then call the application's hooks.
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/input/ModState.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace zerv {
class Zerv;
}
namespace zerv::system::window {
class Window;
}
namespace zerv::modules::sdl {
class Input;
}

namespace zerv::system::input {

class Input : public rt::Object {
 public:
  // Absent: never set by an event. false: set by an event and not yet passed by an update.
  // true: passed by one update (removed by the next).
  using StateMap = std::unordered_map<int, bool>;
  using GamepadMap = std::unordered_map<int, StateMap>;

  explicit Input(zerv::Zerv* app);
  ~Input() override;

  zerv::Zerv* app = nullptr;
  std::shared_ptr<modules::sdl::Input> module;
  StateMap key_code_down, key_code_pressed, key_code_released;
  StateMap scan_code_down, scan_code_pressed, scan_code_released;
  StateMap mouse_button_down, mouse_button_pressed, mouse_button_released;
  GamepadMap gamepad_button_down, gamepad_button_pressed, gamepad_button_released;
  std::unordered_map<int, std::unordered_map<int, double>> gamepad_axis_values;
  int touch_count = 0;
  StateMap touches_down;

  virtual bool keypressed(int code) const;
  virtual bool keyreleased(int code) const;
  virtual bool keydown(int code) const;
  virtual bool scanpressed(int code) const;
  virtual bool scanreleased(int code) const;
  virtual bool scandown(int code) const;
  virtual bool mousepressed(int button) const;
  virtual bool mousereleased(int button) const;
  virtual bool mousedown(int button) const;
  virtual bool gamepadpressed(int gamepad, int button) const;
  virtual bool gamepadreleased(int gamepad, int button) const;
  virtual bool gamepaddown(int gamepad, int button) const;
  virtual double gamepadaxis(int gamepad, int axis) const;

  virtual void dispatch_key_down_event(int keycode, int scancode, bool repeat,
                                       const types::ModState& mod, double timestamp, int window_id);
  virtual void dispatch_key_up_event(int keycode, int scancode, bool repeat,
                                     const types::ModState& mod, double timestamp, int window_id);
  virtual void dispatch_text_event(const std::string& text, int start, int length, int type,
                                   double timestamp, int window_id);
  virtual void dispatch_mouse_move_event(int x, int y, int xrel, int yrel, double timestamp,
                                         int window_id);
  virtual void dispatch_mouse_down_event(int x, int y, int button, double timestamp, int window_id);
  virtual void dispatch_mouse_up_event(int x, int y, int button, double timestamp, int window_id);
  virtual void dispatch_mouse_wheel_event(int x, int y, double timestamp, int window_id);
  virtual void dispatch_touch_down_event(double x, double y, int touch_id, double timestamp);
  virtual void dispatch_touch_up_event(double x, double y, int touch_id, double timestamp);
  virtual void dispatch_touch_move_event(double x, double y, double dx, double dy, int touch_id,
                                         double timestamp);
  virtual void dispatch_gamepad_axis_event(int gamepad, int axis, double value, double timestamp);
  virtual void dispatch_gamepad_button_down_event(int gamepad, int button, double value,
                                                  double timestamp);
  virtual void dispatch_gamepad_button_up_event(int gamepad, int button, double value,
                                                double timestamp);
  virtual void dispatch_gamepad_device_event(int gamepad, int type, double timestamp);

  virtual void listen(window::Window* window);
  virtual void unlisten(window::Window* window);
  virtual void on_event(const rt::Value& event);
  virtual void on_gamepad_added(const rt::Value& event);
  virtual void on_gamepad_removed(const rt::Value& event);
  virtual void update();
  virtual void destroy();

  static const rt::TypeInfo& class_info();
  const rt::TypeInfo& type_info() const override { return class_info(); }

 protected:
  virtual void _update_mousestate();
  virtual void _update_gamepadstate();
  virtual void _update_keystate();
};

}  // namespace zerv::system::input
