/*
 * Keeps the engine's cursor state (visibility, grab, lock and position) and mirrors each change
 * onto the platform when the screen, its core and the platform are all present. Each setter stores
 * and returns the value even when there is no platform to pass it to. set_internal records a
 * position the pointer already has, raising ignore so set_pos does not move the system cursor back
 * there. The type table exposes these as reflected properties.
 */
#include "engine/core/Cursor.h"

#include "engine/core/Core.h"
#include "engine/core/Screen.h"
#include "platform/Zerv.h"
#include "platform/windowing/Window.h"
#include "platform/windowing/Windowing.h"
#include "renderer/math/Vector.h"
#include "runtime/Number.h"
#include "runtime/Reflect.h"

namespace vesk {

namespace {
// Null when the cursor has no screen or the screen has no core, which makes every setter store
// only.
zerv::Zerv* platform_of(const Screen* screen) {
  return screen && screen->core ? screen->core->app : nullptr;
}

}  // namespace

// This first set_pos sees a null pos, so constructing a cursor never moves the system cursor.
Cursor::Cursor(Screen* screen_) : screen(screen_) { set_pos(std::make_shared<calvane::Vector>()); }

void Cursor::set_internal(const std::shared_ptr<calvane::Vector>& value) {
  // Cleared right after, so only this single assignment skips the window.
  ignore = true;
  set_pos(value);
  ignore = false;
}

bool Cursor::set_visible(bool value) {
  if (auto zerv = platform_of(screen); zerv && zerv->windowing)
    zerv->windowing->enable_cursor(value);
  return visible = value;
}

bool Cursor::set_grab(bool value) {
  if (auto zerv = platform_of(screen); zerv && zerv->window) zerv->window->set_grab(value);
  return grab = value;
}

bool Cursor::set_lock(bool value) {
  if (auto zerv = platform_of(screen); zerv && zerv->windowing)
    zerv->windowing->enable_cursor_lock(value);
  return lock = value;
}

std::shared_ptr<calvane::Vector> Cursor::set_pos(const std::shared_ptr<calvane::Vector>& value) {
  // A null new value also skips the window, yet the null is still stored as pos.
  if (pos && value && !ignore) {
    if (auto zerv = platform_of(screen); zerv && zerv->window)
      zerv->window->set_cursor_position(rt::to_int32_nan_min(value->x),
                                        rt::to_int32_nan_min(value->y));
  }
  return pos = value;
}

const rt::TypeInfo& Cursor::type_info() const {
  // Built once, on the first call, and shared by every cursor.
  static const rt::TypeInfo info =
      rt::TypeBuilder<Cursor>("vesk.Cursor")
          .field("ignore", &Cursor::ignore)
          .property("visible", &Cursor::get_visible, &Cursor::set_visible)
          .property("grab", &Cursor::get_grab, &Cursor::set_grab)
          .property("lock", &Cursor::get_lock, &Cursor::set_lock)
          .property("pos", &Cursor::get_pos, &Cursor::set_pos)
          .build();
  return info;
}

}  // namespace vesk
