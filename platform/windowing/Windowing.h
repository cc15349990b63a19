#pragma once
// The platform's window registry: creates windows, finds them by id and by native handle,
// routes window events to them, drives each once per rendered frame and forwards display and
// desktop queries to the native windowing module.
#include <map>
#include <memory>
#include <string>

#include "platform/windowing/Window.h"
#include "platform/windowing/WindowHandleMap.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace zerv::modules::sdl {
class Windowing;
}

namespace zerv {
class Zerv;
}

namespace zerv::system::window {

class Windowing : public rt::Object {
 public:
  explicit Windowing(zerv::Zerv* app);
  ~Windowing() override;

  // Ordered by id, so both update passes visit windows in ascending id order.
  std::map<int, std::shared_ptr<Window>> window_list;
  WindowHandleMap window_handles;
  int window_count = 0;
  zerv::Zerv* app = nullptr;
  std::shared_ptr<modules::sdl::Windowing> module;

  virtual std::shared_ptr<Window> create(rt::RecordPtr config);
  virtual void remove(Window* window);
  virtual std::shared_ptr<Window> window_from_handle(const rt::Value& handle);
  virtual std::shared_ptr<Window> window_from_id(int id);
  virtual int enable_vsync(bool enable);
  virtual void enable_cursor(bool enable);
  virtual void enable_cursor_lock(bool enable);
  virtual int display_count();
  virtual int display_mode_count(int display);
  virtual rt::Value display_native_mode(int display);
  virtual rt::Value display_current_mode(int display);
  virtual rt::Value display_mode(int display, int mode);
  virtual rt::Value display_bounds(int display);
  virtual rt::Value display_name(int display);
  virtual void on_event(const rt::Value& event);
  virtual void update();
  virtual void destroy();

  static const rt::TypeInfo& class_info();
  const rt::TypeInfo& type_info() const override { return class_info(); }
};

}  // namespace zerv::system::window
