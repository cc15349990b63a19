/*
 * Declares Vec, whose only members are static operator functions plus the type-table hooks, and
 * the free C++ operators that forward to them. The operators take Vector references, so shared
 * pointers must be dereferenced first, as in *a + *b, and they return a new VectorPtr.
 */
#pragma once
// calvane::Vec: the operator forms over vectors. Each returns a new vector (w 0, no listeners)
// and leaves its operands untouched.
#include "renderer/math/Vector.h"

namespace calvane {

// Vec holds no state; it is an rt::Object only so that its statics can be published by name
// through info().
class Vec : public rt::Object {
 public:
  static VectorPtr _new(double x = 0, double y = 0, double z = 0, double w = 0);
  static VectorPtr _add(const Vector& a, const Vector& b);
  static VectorPtr _subtract(const Vector& a, const Vector& b);
  static VectorPtr _multiply(const Vector& a, const Vector& b);
  static VectorPtr _divide(const Vector& a, const Vector& b);
  static VectorPtr _add_scalar(const Vector& a, double s);
  static VectorPtr _add_scalar_int(const Vector& a, int s);
  static VectorPtr _subtract_scalar(const Vector& a, double s);
  static VectorPtr _subtract_scalar_int(const Vector& a, int s);
  static VectorPtr _multiply_scalar(const Vector& a, double s);
  static VectorPtr _multiply_scalar_int(const Vector& a, int s);
  static VectorPtr _divide_scalar(const Vector& a, double s);
  static VectorPtr _divide_scalar_int(const Vector& a, int s);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& info();
};

// The same operations as C++ operators over vectors (new vectors, w 0).
inline VectorPtr operator+(const Vector& a, const Vector& b) {
  // Both operands are read only; a and b may be the same vector.
  return Vec::_add(a, b);
}
inline VectorPtr operator-(const Vector& a, const Vector& b) {
  return Vec::_subtract(a, b);
}
inline VectorPtr operator*(const Vector& a, const Vector& b) {
  return Vec::_multiply(a, b);
}
inline VectorPtr operator/(const Vector& a, const Vector& b) {
  return Vec::_divide(a, b);
}
// Only double scalar overloads exist as operators. An int scalar converts to double at the call,
// because the Vector constructor is explicit and so cannot be chosen instead; the _int forms are
// reached by name.
inline VectorPtr operator+(const Vector& a, double s) {
  return Vec::_add_scalar(a, s);
}
inline VectorPtr operator-(const Vector& a, double s) {
  return Vec::_subtract_scalar(a, s);
}
inline VectorPtr operator*(const Vector& a, double s) {
  return Vec::_multiply_scalar(a, s);
}
inline VectorPtr operator/(const Vector& a, double s) {
  return Vec::_divide_scalar(a, s);
}

}  // namespace calvane
