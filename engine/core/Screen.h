#pragma once
// The drawable area of the main window: its size, middle and bounds, and whether a point lies
// inside; it owns the cursor. Only `width` and `height` are stored; everything else is derived
// anew on each read.
#include <memory>
#include <string>

#include "runtime/Object.h"

namespace calvane {
class Vector;
class Rectangle;
}  // namespace calvane

namespace vesk {

class Core;
class Cursor;

class Screen : public rt::Object {
 public:
  static std::shared_ptr<Screen> create(Core* core, int width, int height);

  double width = 0;
  double height = 0;
  std::shared_ptr<Cursor> cursor;
  Core* core = nullptr;

  virtual bool point_inside(const calvane::Vector& point) const;
  virtual bool point_inside_xy(double x, double y) const;
  virtual void internal_resized(double width, double height);
  virtual std::shared_ptr<calvane::Vector> get_mid() const;
  virtual std::shared_ptr<calvane::Vector> get_size() const;
  virtual std::shared_ptr<calvane::Rectangle> get_bounds() const;
  virtual int get_w() const;
  virtual int get_h() const;
  std::string toString() const;

  const rt::TypeInfo& type_info() const override;

 protected:
  Screen(Core* core, int width, int height);
};

}  // namespace vesk
