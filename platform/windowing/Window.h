#pragma once
// One native window with its OpenGL context: its configuration, position, size, limits and
// flags, kept in step with the moves, resizes and minimise/restore changes the native side
// reports; changes made by the program are forwarded to the native window. Renders itself
// once per frame through its render callback.
#include <functional>
#include <memory>
#include <string>

#include "runtime/Object.h"
#include "runtime/Value.h"

namespace zerv::system::window {

class Windowing;

class Window : public rt::Object {
 public:
  // SDL2's "undefined" position: lets the desktop place the window.
  static constexpr int POSITION_UNDEFINED = 0x1FFF0000;

  // The native creation answers before the constructor returns.
  Window(Windowing* system, rt::RecordPtr config);

  int id = -1;
  Windowing* system = nullptr;
  rt::RecordPtr asked_config;
  rt::RecordPtr config;
  rt::Value handle;
  std::function<void(const rt::Value&)> onevent;
  std::function<void(Window&)> onrender;
  // Called after each swap, once the frame has been handed to the display.
  std::function<void(Window&)> onswapped;
  std::string title = "zerv window";
  bool bordered = true;
  bool grab = false;
  bool fullscreen = false;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  rt::RecordPtr max_size;
  rt::RecordPtr min_size;
  bool auto_swap = true;
  bool auto_render = true;
  bool closed = true;
  bool minimized = false;
  bool internal_position = false;
  bool internal_resize = false;

  virtual void on_window_created(const rt::Value& handle, int id, const rt::Value& configs);
  virtual void on_event(const rt::Value& event);
  virtual void update();
  virtual void render();
  virtual void swap();
  virtual void destroy();
  virtual void close();
  virtual void show();
  virtual void simple_message(const std::string& message, const rt::Value& title = "");
  virtual bool get_fullscreen() const { return fullscreen; }
  virtual bool set_fullscreen(bool value);
  virtual bool get_bordered() const { return bordered; }
  virtual bool get_grab() const { return grab; }
  virtual rt::RecordPtr get_max_size() const { return max_size; }
  virtual rt::RecordPtr get_min_size() const { return min_size; }
  virtual std::string get_title() const { return title; }
  virtual std::string set_title(const std::string& value);
  virtual int set_x(int value);
  virtual int set_y(int value);
  virtual int set_width(int value);
  virtual int set_height(int value);
  virtual void set_cursor_position(int x, int y);
  virtual void set_position(int x, int y);
  virtual void set_size(int width, int height);
  virtual rt::RecordPtr set_max_size(rt::RecordPtr size);
  virtual rt::RecordPtr set_min_size(rt::RecordPtr size);
  virtual bool set_bordered(bool value);
  virtual bool set_grab(bool value);

  static const rt::TypeInfo& class_info();
  const rt::TypeInfo& type_info() const override { return class_info(); }

 private:
  bool has_handle() const { return !handle.is_null(); }
};

}  // namespace zerv::system::window
