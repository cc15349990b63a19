/*
 * Every member of this interface is pure virtual. It covers the backend's lifecycle (init, update,
 * destroy), event intake, per-window listening, window creation, operations on one window taken by
 * reference, and desktop-wide cursor, vsync and display queries. Window is only forward-declared,
 * so this header can be included without the window header.
 */
#pragma once
// The contract between the windowing service and the native backend's windows and displays.
#include <string>

#include "runtime/Value.h"

namespace zerv::system::window {
class Window;
}

namespace zerv::modules::interfaces {

// The nested Window alias lets implementations name the window type without its namespace.
class Windowing {
 public:
  using Window = zerv::system::window::Window;
  virtual ~Windowing() = default;
  virtual void init() = 0;
  virtual void update() = 0;
  virtual void destroy() = 0;
  virtual void on_event(const rt::Value& event) = 0;
  virtual void listen(Window* window) = 0;
  virtual void unlisten(Window* window) = 0;
  // Nothing is returned here; the outcome is handed to the on_created value instead.
  virtual void create(const rt::Value& render_config, const rt::Value& config,
                      const rt::Value& on_created) = 0;
  virtual void close(Window& window) = 0;
  virtual void show(Window& window) = 0;
  virtual void destroy_window(Window& window) = 0;
  virtual void update_window(Window& window) = 0;
  virtual void render(Window& window) = 0;
  virtual void swap(Window& window) = 0;
  virtual void simple_message(Window& window, const std::string& message,
                              const rt::Value& title) = 0;
  virtual void set_size(Window& window, int width, int height) = 0;
  virtual void set_position(Window& window, int x, int y) = 0;
  virtual void set_title(Window& window, const std::string& title) = 0;
  // Size limits are passed as separate width and height, while Window stores them as records.
  virtual void set_max_size(Window& window, int width, int height) = 0;
  virtual void set_min_size(Window& window, int width, int height) = 0;
  virtual void fullscreen(Window& window, bool enable) = 0;
  virtual void bordered(Window& window, bool bordered) = 0;
  virtual void grab(Window& window, bool grab) = 0;
  virtual void set_cursor_position(Window& window, int x, int y) = 0;
  virtual void system_enable_cursor(bool enable) = 0;
  virtual void system_lock_cursor(bool enable) = 0;
  // Of the system switches, only vsync returns a value, and Windowing::enable_vsync passes it back
  // to its caller.
  virtual int system_enable_vsync(bool enable) = 0;
  virtual int display_count() = 0;
  virtual int display_mode_count(int display) = 0;
  virtual rt::Value display_native_mode(int display) = 0;
  virtual rt::Value display_current_mode(int display) = 0;
  virtual rt::Value display_mode(int display, int mode) = 0;
  virtual rt::Value display_bounds(int display) = 0;
  virtual rt::Value display_name(int display) = 0;
};

}  // namespace zerv::modules::interfaces
