#pragma once
// The engine's handle on the system mouse cursor: its last known position and its visible,
// grab and lock settings, passed on to the platform's window services. Without a window the
// settings are only recorded.
#include <memory>

#include "runtime/Object.h"

namespace calvane {
class Vector;
}

namespace vesk {

class Screen;

class Cursor : public rt::Object {
 public:
  explicit Cursor(Screen* screen);

  bool visible = true;
  bool grab = false;
  bool lock = false;
  std::shared_ptr<calvane::Vector> pos;
  Screen* screen = nullptr;
  // While true, setting `pos` records it without moving the system cursor.
  bool ignore = false;

  // Records a position without moving the system cursor.
  virtual void set_internal(const std::shared_ptr<calvane::Vector>& pos);
  virtual bool get_visible() const { return visible; }
  virtual bool set_visible(bool value);
  virtual bool get_grab() const { return grab; }
  virtual bool get_lock() const { return lock; }
  virtual bool set_grab(bool value);
  virtual bool set_lock(bool value);
  virtual std::shared_ptr<calvane::Vector> get_pos() const { return pos; }
  virtual std::shared_ptr<calvane::Vector> set_pos(const std::shared_ptr<calvane::Vector>& pos);

  const rt::TypeInfo& type_info() const override;
};

}  // namespace vesk
