/*
 * Declares the module with empty lifecycle and event hooks (init, update, destroy, on_event,
 * listen, unlisten), so it keeps no state of its own beyond the owner pointer and the shared
 * entry-point table. Window operations take the Window by reference because the implementation
 * reads its handle and, for fullscreen, its config. Query methods return either a plain int or an
 * untyped runtime value whose shape the native side decides.
 */
#pragma once
// The native windowing module: every module operation is one call of a native entry point,
// bound once by name and argument count when the class is first used.
#include "platform/windowing/WindowingModule.h"
#include "runtime/Object.h"

namespace zerv::system::window {
class Windowing;
}

namespace zerv::core::native::window {

class Windowing : public rt::Object, public modules::interfaces::Windowing {
 public:
  // Stores the owner pointer; none of this class's operations consult it, since they call native
  // entry points directly.
  explicit Windowing(zerv::system::window::Windowing* owner) : system(owner) {}

  zerv::system::window::Windowing* system = nullptr;

  // These hooks return immediately, so calling them in any order, or not at all, has no effect on
  // this module.
  void init() override {}
  void update() override {}
  void destroy() override {}
  void on_event(const rt::Value& event) override {}
  void listen(Window* window) override {}
  void unlisten(Window* window) override {}
  void create(const rt::Value& render_config, const rt::Value& config,
              const rt::Value& on_created) override;
  void close(Window& window) override;
  void show(Window& window) override;
  void destroy_window(Window& window) override;
  void update_window(Window& window) override;
  void render(Window& window) override;
  void swap(Window& window) override;
  // title may be null; the implementation substitutes an empty string.
  void simple_message(Window& window, const std::string& message, const rt::Value& title) override;
  void set_size(Window& window, int width, int height) override;
  void set_position(Window& window, int x, int y) override;
  void set_title(Window& window, const std::string& title) override;
  void set_max_size(Window& window, int width, int height) override;
  void set_min_size(Window& window, int width, int height) override;
  // enable is the on/off switch; the native call also gets a mode picked from the window's
  // fullscreen_desktop config flag.
  void fullscreen(Window& window, bool enable) override;
  void bordered(Window& window, bool bordered) override;
  void grab(Window& window, bool grab) override;
  void set_cursor_position(Window& window, int x, int y) override;
  void system_lock_cursor(bool enable) override;
  void system_enable_cursor(bool enable) override;
  // Returns the native reply as an int, or 0 when the reply is not a number.
  int system_enable_vsync(bool enable) override;
  int display_count() override;
  int display_mode_count(int display) override;
  rt::Value display_native_mode(int display) override;
  rt::Value display_current_mode(int display) override;
  rt::Value display_mode(int display, int mode) override;
  rt::Value display_bounds(int display) override;
  rt::Value display_name(int display) override;

  // Holds one runtime value per native entry point, named after the entry point it holds, each
  // filled by one name lookup when bound.
  struct Statics {
    rt::Value zerv_window_create;
    rt::Value zerv_window_close;
    rt::Value zerv_window_show;
    rt::Value zerv_window_destroy_window;
    rt::Value zerv_window_update;
    rt::Value zerv_window_render;
    rt::Value zerv_window_swap;
    rt::Value zerv_window_simple_message;
    rt::Value zerv_window_set_size;
    rt::Value zerv_window_set_position;
    rt::Value zerv_window_set_title;
    rt::Value zerv_window_set_max_size;
    rt::Value zerv_window_set_min_size;
    rt::Value zerv_window_fullscreen;
    rt::Value zerv_window_bordered;
    rt::Value zerv_window_grab;
    rt::Value zerv_window_set_cursor_position;
    rt::Value zerv_system_show_cursor;
    rt::Value zerv_system_lock_cursor;
    rt::Value zerv_system_enable_vsync;
    rt::Value zerv_desktop_get_display_count;
    rt::Value zerv_desktop_get_display_mode_count;
    rt::Value zerv_desktop_get_display_native_mode;
    rt::Value zerv_desktop_get_display_current_mode;
    rt::Value zerv_desktop_get_display_mode;
    rt::Value zerv_desktop_get_display_bounds;
    rt::Value zerv_desktop_get_display_name;
  };
  // Returns the shared table, binding it on the first call; every instance uses the same entry
  // points.
  static Statics& statics();
  // Binds again (after a test installs other entry points).
  static void reset();

  static const rt::TypeInfo& class_info();
  const rt::TypeInfo& type_info() const override { return class_info(); }
};

}  // namespace zerv::core::native::window
