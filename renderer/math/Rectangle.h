#pragma once
// calvane::Rectangle: an axis-aligned rectangle (origin x, y; size w, h) with a listener per
// component. Each setter stores, then tells its own listener unless ignore_listeners; there is
// no batching (set and copy_from run the four setters in turn).
#include <memory>
#include <optional>
#include <string>

#include "renderer/math/Forward.h"
#include "renderer/math/Listener.h"
#include "runtime/Object.h"

namespace calvane {

class Rectangle : public rt::Object {
 public:
  double x = 0;
  double y = 0;
  double w = 0;
  double h = 0;
  bool ignore_listeners = false;
  Listener listen_x;
  Listener listen_y;
  Listener listen_w;
  Listener listen_h;

  explicit Rectangle(double x = 0, double y = 0, double w = 0, double h = 0);
  static RectanglePtr create(double x = 0, double y = 0, double w = 0, double h = 0) {
    return std::make_shared<Rectangle>(x, y, w, h);
  }
  Rectangle(const Rectangle&) = delete;
  Rectangle& operator=(const Rectangle&) = delete;

  // Edges included; p.z and p.w are not read.
  bool point_inside(const Vector& p) const;
  // Shared interior area; touching edges do not overlap. An absent rectangle never overlaps.
  bool overlaps(const Rectangle* other) const;
  RectanglePtr clone() const;
  bool equal(const Rectangle* other) const {
    return other && x == other->x && y == other->y && w == other->w && h == other->h;
  }
  // The batcher copies its clip rectangle once per geometry it walks: with nobody listening the
  // four setters come down to their stores.
  void copy_from(const Rectangle& other) {
    if (ignore_listeners || !(listen_x || listen_y || listen_w || listen_h)) {
      x = other.x;
      y = other.y;
      w = other.w;
      h = other.h;
      return;
    }
    copy_through_setters(other);
  }
  // Absent components keep their value; all four setters run either way.
  Rectangle& set(std::optional<double> x = {}, std::optional<double> y = {},
                 std::optional<double> w = {}, std::optional<double> h = {});
  double set_x(double v);
  double set_y(double v);
  double set_w(double v);
  double set_h(double v);
  std::string toString() const;
  static void listen(Rectangle& r, const Listener& listener);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& info();

 private:
  void copy_through_setters(const Rectangle& other);
  double set_one(double Rectangle::*c, Listener Rectangle::*l, double v);
};

}  // namespace calvane
