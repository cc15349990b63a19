#pragma once
// calvane::Quaternion: a rotation (x, y, z vector part, w scalar part) with a listener per
// component and a cached XYZ Euler form in the vector `euler` (radians).
//
// Setter rule (set_x .. set_w): store; unless `_construct`, refresh `euler` (unless
// `ignore_euler`) and tell the component's listener (unless `ignore_listeners`).
// Bulk operations (set, copy, setFrom..., normalize, multiplyQuaternions, ...) store through the
// setters with the refresh switched off, refresh once, then tell each changed component's
// listener a second time. Per-component operations (add, addQuaternions, multiplyScalar) refresh
// and notify after each store.
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "renderer/math/Forward.h"
#include "renderer/math/Listener.h"
#include "renderer/math/PackMark.h"
#include "runtime/Object.h"

namespace calvane {

// A quaternion's numbers and the marks of whoever wants to know that they were written.
struct QuaternionParts {
  Channel<QuaternionParts, 0> x;
  Channel<QuaternionParts, 1> y;
  Channel<QuaternionParts, 2> z;
  Channel<QuaternionParts, 3> w{1};
  PackSlot pack_slot;

  QuaternionParts(double x, double y, double z, double w) : x(x), y(y), z(z), w(w) {}
};

class Quaternion : public rt::Object, public QuaternionParts {
 public:
  VectorPtr euler;
  bool ignore_listeners = false;
  Listener listen_x;
  Listener listen_y;
  Listener listen_z;
  Listener listen_w;
  bool _construct = false;
  bool ignore_euler = false;

  explicit Quaternion(double x = 0, double y = 0, double z = 0, double w = 1);
  static QuaternionPtr create(double x = 0, double y = 0, double z = 0, double w = 1) {
    return std::make_shared<Quaternion>(x, y, z, w);
  }

  Quaternion& set(double x, double y, double z, double w);
  void set_xyzw(double x, double y, double z, double w);
  void set_xyz(double x, double y, double z);
  double set_x(double v);
  double set_y(double v);
  double set_z(double v);
  double set_w(double v);
  Quaternion& copy(const Quaternion& q);
  // Elements past the end of a read as 0.
  Quaternion& fromArray(const std::vector<double>& a);
  std::vector<double> toArray() const;
  QuaternionPtr clone() const;

  Quaternion& setFromEuler(const Vector& v, int order = 0);
  Quaternion& setFromAxisAngle(const Vector& axis, double angle);
  Quaternion& setFromRotationMatrix(const Matrix& m);
  Quaternion& conjugate();
  Quaternion& inverse();
  Quaternion& normalize();
  double lengthSq() const;
  double length() const;
  double dot(const Quaternion& q) const;
  Quaternion& multiply(const Quaternion& q);
  Quaternion& multiplyQuaternions(const Quaternion& a, const Quaternion& b);
  Quaternion& add(const Quaternion& q);
  Quaternion& addQuaternions(const Quaternion& a, const Quaternion& b);
  Quaternion& multiplyScalar(double s);
  Quaternion& slerp(const Quaternion& qb, double t);
  bool equals(const Quaternion& q) const;
  // XYZ Euler angles in degrees, as a new vector.
  VectorPtr toeuler() const;
  void update_euler();
  std::string toString() const;

  static QuaternionPtr Add(const Quaternion& a, const Quaternion& b);
  static QuaternionPtr Multiply(const Quaternion& a, const Quaternion& b);
  static QuaternionPtr MultiplyScalar(const Quaternion& a, double s);
  // qm becomes qa slerped towards qb; qm is returned.
  static QuaternionPtr Slerp(const Quaternion& qa, const Quaternion& qb, const QuaternionPtr& qm,
                             double t);
  static double Dot(const Quaternion& a, const Quaternion& b);
  static void Listen(Quaternion& q, const Listener& listener);

  // Shared by reference: copies are made only on purpose (clone).
  Quaternion(const Quaternion&) = delete;
  Quaternion& operator=(const Quaternion&) = delete;

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& info();

 private:
  enum Parts { X = 1, Y = 2, Z = 4, W = 8 };
  // The bulk rule over the components named in `parts`.
  void bulk(double nx, double ny, double nz, double nw, int parts);
  template <class C>
  double set_one(C& c, const Listener& l, double v);
  void tell_changed(int parts);
};

static_assert(std::is_standard_layout_v<QuaternionParts> && offsetof(QuaternionParts, y) == 8 &&
              offsetof(QuaternionParts, z) == 16 && offsetof(QuaternionParts, w) == 24 &&
              offsetof(QuaternionParts, pack_slot) == 32);

}  // namespace calvane
