#pragma once
// The application base that the platform object drives: the application's hooks (the engine
// core overrides them) and the frame timing. On every update pass of the native loop the
// platform object calls on_internal_update and on_internal_render, which decide whether a
// simulation step and a render are due, measure the frame on the platform clock, clamp and
// scale it, and hand the step to the platform object.
#include <string>

#include "runtime/Object.h"
#include "runtime/Value.h"

namespace zerv {

class Zerv;
namespace types {
struct ModState;
}

class App : public rt::Object {
 public:
  Zerv* app = nullptr;
  double timescale = 1.0;
  double fixed_delta = 0;
  double render_rate = 1.0 / 60.0;
  double update_rate = 0;
  double max_frame_time = 0.25;
  double delta_time = 1.0 / 60.0;
  double delta_sim = 1.0 / 60.0;
  double last_frame_start = 0;
  double current_time = 0;
  double cur_frame_start = 0;
  double alpha = 1.0;
  double next_tick = 0;
  double next_render = 0;

  virtual ~App() = default;

  // Hooks; the base ones do nothing and `config` returns its argument.
  virtual rt::RecordPtr config(rt::RecordPtr config) { return config; }
  virtual void ready() {}
  virtual void update(double dt) {}
  virtual void ondestroy() {}
  virtual void onevent(const rt::RecordPtr& event) {}
  virtual void onkeydown(int keycode, int scancode, bool repeat, const types::ModState& mod,
                         double timestamp, int window_id) {}
  virtual void onkeyup(int keycode, int scancode, bool repeat, const types::ModState& mod,
                       double timestamp, int window_id) {}
  virtual void ontextinput(const std::string& text, int start, int length, int type,
                           double timestamp, int window_id) {}
  virtual void onmousedown(int x, int y, int button, double timestamp, int window_id) {}
  virtual void onmouseup(int x, int y, int button, double timestamp, int window_id) {}
  virtual void onmousewheel(int x, int y, double timestamp, int window_id) {}
  virtual void onmousemove(int x, int y, int xrel, int yrel, double timestamp, int window_id) {}
  virtual void ontouchdown(double x, double y, int touch_id, double timestamp) {}
  virtual void ontouchup(double x, double y, int touch_id, double timestamp) {}
  virtual void ontouchmove(double x, double y, double dx, double dy, int touch_id,
                           double timestamp) {}
  virtual void ongamepadaxis(int gamepad, int axis, double value, double timestamp) {}
  virtual void ongamepaddown(int gamepad, int button, double value, double timestamp) {}
  virtual void ongamepadup(int gamepad, int button, double value, double timestamp) {}
  virtual void ongamepaddevice(int gamepad, int type, double timestamp) {}

  // Frame timing.
  virtual void on_internal_init();
  virtual void on_internal_update();
  virtual void on_internal_render();

  const rt::TypeInfo& type_info() const override;
  // This class's by-name table.
  static const rt::TypeInfo& type_table();

 protected:
  // The platform clock.
  static double now();
};

}  // namespace zerv
