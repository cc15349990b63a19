#pragma once
// calvane::Circle: a plain circle value (centre x, y; radius r) with a point test. No listeners.
#include <memory>
#include <optional>
#include <string>

#include "runtime/Object.h"

namespace calvane {

class Vector;
class Circle;
using CirclePtr = std::shared_ptr<Circle>;

class Circle : public rt::Object {
 public:
  double x = 0;
  double y = 0;
  double r = 0;

  explicit Circle(double x = 0, double y = 0, double r = 0) : x(x), y(y), r(r) {}
  static CirclePtr create(double x = 0, double y = 0, double r = 0) {
    return std::make_shared<Circle>(x, y, r);
  }
  Circle(const Circle&) = delete;
  Circle& operator=(const Circle&) = delete;

  // A true distance compared with r: a point on the circle is inside.
  bool point_inside(const Vector& p) const;
  CirclePtr clone() const;
  Circle& set(std::optional<double> x = {}, std::optional<double> y = {},
              std::optional<double> r = {});
  std::string toString() const;

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& info();
};

}  // namespace calvane
