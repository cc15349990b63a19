#pragma once
// calvane::Vector: the one vector type (positions, sizes, scales, origins, directions, Euler
// angles). Shared by reference: hold it by VectorPtr; only clone, the statics and the
// `normalized`/`inverted` reads make new vectors.
//
// Change listeners: a store into x, y or z is announced to that component's listener.
//  - Single-component setters (set_x, set_y, set_z, int_x, int_y, int_z) notify right after
//    their store, unless `_construct` or `ignore_listeners` is set.
//  - Every other mutating operation stores all its components first, then tells the listeners
//    of x, y and z in that order, re-reading listener, flag and value before each call.
//  - w never notifies.
// Mutating operations return the receiver for chaining; arguments are read by const reference
// (all inputs are read before anything is stored, so an argument may be the receiver).
#include <cstddef>
#include <memory>
#include <type_traits>
#include <string>

#include "renderer/math/Forward.h"
#include "renderer/math/Listener.h"
#include "renderer/math/PackMark.h"
#include "runtime/Object.h"

namespace calvane {

// A vector's numbers and the marks of the geometries that packed it as a vertex position.
struct VectorParts {
  Channel<VectorParts, 0> x;
  Channel<VectorParts, 1> y;
  Channel<VectorParts, 2> z;
  Channel<VectorParts, 3> w;
  PackSlot pack_slot;

  VectorParts(double x, double y, double z, double w) : x(x), y(y), z(z), w(w) {}
};

class Vector : public rt::Object, public VectorParts {
 public:
  bool ignore_listeners = false;
  Listener listen_x;
  Listener listen_y;
  Listener listen_z;
  // While true the single-component setters only store.
  bool _construct = false;

  explicit Vector(double x = 0, double y = 0, double z = 0, double w = 0)
      : VectorParts(x, y, z, w) {}
  static VectorPtr create(double x = 0, double y = 0, double z = 0, double w = 0) {
    return std::make_shared<Vector>(x, y, z, w);
  }

  // ---- setting and copying ----
  Vector& copy_from(const Vector& other);
  Vector& set(double x, double y, double z, double w);
  Vector& set_xy(double x, double y);
  Vector& set_xyz(double x, double y, double z);
  double set_x(double v);
  double set_y(double v);
  double set_z(double v);
  VectorPtr clone() const;

  // ---- interpolation ----
  Vector& lerp_xy(double x, double y, double t);
  Vector& lerp_xyz(double x, double y, double z, double t);
  Vector& lerp(const Vector& other, double t);
  Vector& weighted_average_xy(double x, double y, double weight);
  Vector& weighted_average_xyz(double x, double y, double z, double weight);

  // ---- rounding: floor(c + 0.5) through the 32-bit conversion ("int" by name) ----
  Vector& int_();
  Vector& int_x();
  Vector& int_y();
  Vector& int_z();

  // ---- queries ----
  bool equals(const Vector& other) const;
  double dot(const Vector& other) const;
  double get_length() const;
  double get_lengthsq() const;
  double get_angle2D() const;
  VectorPtr get_normalized() const;
  VectorPtr get_inverted() const;
  double rotationTo(const Vector& other) const;
  std::string toString() const;

  // ---- in-place arithmetic ----
  Vector& normalize();
  Vector& cross(const Vector& a, const Vector& b);
  Vector& invert();
  Vector& add(const Vector& other);
  Vector& subtract(const Vector& other);
  Vector& multiply(const Vector& other);
  Vector& divide(const Vector& other);
  Vector& add_xyz(double x = 0, double y = 0, double z = 0);
  Vector& subtract_xyz(double x = 0, double y = 0, double z = 0);
  Vector& multiply_xyz(double x = 1, double y = 1, double z = 1);
  Vector& divide_xyz(double x = 1, double y = 1, double z = 1);
  Vector& addScalar(double value);
  Vector& subtractScalar(double value);
  Vector& multiplyScalar(double value);
  Vector& divideScalar(double value);
  double set_length(double value);
  double set_angle2D(double angle);
  Vector& truncate(double max);
  Vector& degrees();
  Vector& radians();

  // ---- rotations, matrices and Euler angles ----
  Vector& applyQuaternion(const Quaternion& q);
  Vector& applyProjection(const Matrix& m);
  Vector& transform(const Matrix& m);
  Vector& transformDirection(const Matrix& m);
  Vector& setEulerFromRotationMatrix(const Matrix& m, int order = 0);
  Vector& setEulerFromQuaternion(const Quaternion& q, int order = 0);

  // ---- statics: new vectors (w 0 unless stated), operands untouched ----
  static VectorPtr Add(const Vector& a, const Vector& b);
  static VectorPtr Subtract(const Vector& a, const Vector& b);
  static VectorPtr MultiplyVector(const Vector& a, const Vector& b);
  static VectorPtr DivideVector(const Vector& a, const Vector& b);
  static VectorPtr Multiply(const Vector& v, double f);
  static VectorPtr Divide(const Vector& v, double f);
  static VectorPtr AddScalar(const Vector& v, double f);
  static VectorPtr SubtractScalar(const Vector& v, double f);
  static VectorPtr Cross(const Vector& a, const Vector& b);
  static double RotationTo(const Vector& a, const Vector& b);
  static void Listen(Vector& v, const Listener& listener);
  static VectorPtr Degrees(const Vector& v);  // keeps w
  static VectorPtr Radians(const Vector& v);  // keeps w

  // Shared by reference: copies are made only on purpose (clone).
  Vector(const Vector&) = delete;
  Vector& operator=(const Vector&) = delete;

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& info();

 private:
  // Stores the given components, then notifies x, y and z (or x and y) by the batch rule.
  Vector& store_xyz(double nx, double ny, double nz);
  Vector& store_xy(double nx, double ny);
  void notify_xyz();
  template <class C>
  double set_single(C& c, const Listener& l, double v);
};

static_assert(std::is_standard_layout_v<VectorParts> && offsetof(VectorParts, y) == 8 &&
              offsetof(VectorParts, z) == 16 && offsetof(VectorParts, w) == 24 &&
              offsetof(VectorParts, pack_slot) == 32);

}  // namespace calvane
