/*
 * The application's input hooks, one virtual method per kind of input record. Every body is empty,
 * so a subclass overrides only the hooks it needs and the rest silently ignore their input.
 */
#pragma once
// The application's input hooks, called synchronously by the input service. Empty here; the
// application base inherits them and the engine core overrides what it needs.
#include <string>

#include "platform/input/ModState.h"

namespace zerv::system::input {

// Hooks receive the raw event values unchanged, including the timestamp and, for key, text and
// mouse input, the id of the window the event came from.
class InputHooks {
 public:
  virtual ~InputHooks() = default;
  // Key hooks get both the layout-dependent keycode and the physical scancode, plus the modifier
  // record and whether the press is an auto-repeat.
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
  // Touch hooks carry no window id; touch_id tells concurrent touches apart.
  virtual void ontouchdown(double x, double y, int touch_id, double timestamp) {}
  virtual void ontouchup(double x, double y, int touch_id, double timestamp) {}
  virtual void ontouchmove(double x, double y, double dx, double dy, int touch_id,
                           double timestamp) {}
  virtual void ongamepadaxis(int gamepad, int axis, double value, double timestamp) {}
  virtual void ongamepaddown(int gamepad, int button, double value, double timestamp) {}
  virtual void ongamepadup(int gamepad, int button, double value, double timestamp) {}
  virtual void ongamepaddevice(int gamepad, int type, double timestamp) {}
};

}  // namespace zerv::system::input
