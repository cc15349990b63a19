/*
 * Implements a quaternion whose component stores all run through one setter rule, which refreshes
 * a cached Euler vector and calls per-component listeners, and registers its operations for access
 * by name through a type builder. Single stores use set_one directly. Whole-value operations go
 * through bulk or copy, which switch off the Euler refresh while storing, refresh once, then
 * notify again through tell_changed. Rotation builders and most arithmetic compute every new
 * number first and hand them to set, while add, addQuaternions, multiplyScalar and slerp's sign
 * flip store component by component. The name table is built on the first call to info() and
 * shared by every instance.
 */
#include "renderer/math/Quaternion.h"

#include <cmath>

#include "renderer/math/Angles.h"
#include "renderer/math/ByName.h"
#include "renderer/math/Matrix.h"
#include "renderer/math/Vector.h"
#include "runtime/Number.h"

namespace calvane {

// `euler` starts at zero whatever the components: it is refreshed by the first change.
Quaternion::Quaternion(double nx, double ny, double nz, double nw)
    : QuaternionParts(nx, ny, nz, nw), euler(Vector::create()) {}

// ---- the setter rule ----

template <class C>
double Quaternion::set_one(C& c, const Listener& l, double v) {
  // The store happens even under _construct; only the refresh and the listener are skipped then.
  c = v;
  if (_construct) return v;
  // Refreshing before telling means a listener called here already sees euler matching the new
  // component.
  if (euler && !ignore_euler) update_euler();
  if (l && !ignore_listeners) tell(l, c);
  // c is read again after the listener ran, so a value the listener writes back into this
  // component is what the caller gets.
  return c;
}

double Quaternion::set_x(double v) {
  return set_one(x, listen_x, v);
}
double Quaternion::set_y(double v) {
  return set_one(y, listen_y, v);
}
double Quaternion::set_z(double v) {
  return set_one(z, listen_z, v);
}
double Quaternion::set_w(double v) {
  return set_one(w, listen_w, v);
}

void Quaternion::update_euler() {
  // These tests repeat the setter's, so a direct call by name obeys the same switches; the angles
  // stored here stay in radians, unlike those from toeuler.
  if (!euler || ignore_euler || _construct) return;
  EulerAngles a = euler_from_quaternion(x, y, z, w, 0, {0, 0, 0});
  VectorPtr target = euler;  // a listener of the vector may replace the field
  // Holding target keeps the old vector alive until set_xyz returns, even if euler is reassigned
  // meanwhile.
  target->set_xyz(a.x, a.y, a.z);
}

// ---- the bulk rule ----

void Quaternion::tell_changed(int parts) {
  // This does not look at _construct, so under _construct the setters stay silent but each named
  // listener is still told here; the values passed are read now, after every store and the Euler
  // refresh.
  if ((parts & X) && listen_x && !ignore_listeners) tell(listen_x, x);
  if ((parts & Y) && listen_y && !ignore_listeners) tell(listen_y, y);
  if ((parts & Z) && listen_z && !ignore_listeners) tell(listen_z, z);
  if ((parts & W) && listen_w && !ignore_listeners) tell(listen_w, w);
}

void Quaternion::bulk(double nx, double ny, double nz, double nw, int parts) {
  // Setters run under this flag still tell their listeners, so with one listener on all four
  // parts, set calls it eight times: four during the stores, while euler is stale, and four from
  // tell_changed once euler is current.
  ignore_euler = true;
  if (parts & X) set_x(nx);
  if (parts & Y) set_y(ny);
  if (parts & Z) set_z(nz);
  if (parts & W) set_w(nw);
  ignore_euler = false;
  update_euler();
  tell_changed(parts);
}

Quaternion& Quaternion::set(double nx, double ny, double nz, double nw) {
  bulk(nx, ny, nz, nw, X | Y | Z | W);
  return *this;
}
void Quaternion::set_xyzw(double nx, double ny, double nz, double nw) {
  set(nx, ny, nz, nw);
}
void Quaternion::set_xyz(double nx, double ny, double nz) {
  // The 0 for w is never stored because W is absent from the mask, so w keeps its value.
  bulk(nx, ny, nz, 0, X | Y | Z);
}

Quaternion& Quaternion::copy(const Quaternion& q) {
  // each component is read from q just before it is stored
  ignore_euler = true;
  set_x(q.x);
  set_y(q.y);
  set_z(q.z);
  set_w(q.w);
  ignore_euler = false;
  update_euler();
  tell_changed(X | Y | Z | W);
  return *this;
}

Quaternion& Quaternion::fromArray(const std::vector<double>& a) {
  // A short array fills with 0, so an empty one gives (0, 0, 0, 0) rather than the identity, and
  // {1, 2} gives (1, 2, 0, 0).
  auto at = [&a](size_t i) { return i < a.size() ? a[i] : 0.0; };
  return set(at(0), at(1), at(2), at(3));
}

std::vector<double> Quaternion::toArray() const {
  return {x, y, z, w};
}
QuaternionPtr Quaternion::clone() const {
  return create(x, y, z, w);
}

// ---- building rotations ----

Quaternion& Quaternion::setFromEuler(const Vector& v, int order) {
  // Half-angle cosines and sines, one pair per axis; v = (pi, 0, 0) with order 0 gives c1 = 0, s1
  // = 1, c2 = c3 = 1, s2 = s3 = 0, so the result is (1, 0, 0, 0).
  const double c1 = std::cos(v.x * 0.5), c2 = std::cos(v.y * 0.5), c3 = std::cos(v.z * 0.5);
  const double s1 = std::sin(v.x * 0.5), s2 = std::sin(v.y * 0.5), s3 = std::sin(v.z * 0.5);
  // sign of the second term of x, y, z, w by order
  static constexpr int signs[6][4] = {{1, -1, 1, -1}, {1, -1, -1, 1}, {-1, 1, 1, -1},
                                      {-1, 1, -1, 1}, {1, 1, -1, -1}, {-1, -1, 1, 1}};
  // Starting from the current numbers means an order outside 0 to 5 re-stores the same values,
  // which still refreshes euler and tells every listener.
  double nx = x, ny = y, nz = z, nw = w;
  if (order >= 0 && order < 6) {
    // Each row differs only in the sign of the second product of each component.
    const int* s = signs[order];
    nx = s1 * c2 * c3 + s[0] * (c1 * s2 * s3);
    ny = c1 * s2 * c3 + s[1] * (s1 * c2 * s3);
    nz = c1 * c2 * s3 + s[2] * (s1 * s2 * c3);
    nw = c1 * c2 * c3 + s[3] * (s1 * s2 * s3);
  }
  return set(nx, ny, nz, nw);
}

Quaternion& Quaternion::setFromAxisAngle(const Vector& axis, double angle) {
  // The axis is used as given, so the result has unit length only when the axis does; axis (0, 0,
  // 1) with angle pi gives about (0, 0, 1, 0).
  const double h = angle * 0.5, s = std::sin(h);
  return set(axis.x * s, axis.y * s, axis.z * s, std::cos(h));
}

Quaternion& Quaternion::setFromRotationMatrix(const Matrix& m) {
  // Element (r, c) of the rotation is read at index 4(c - 1) + (r - 1), so the matrix's numbers
  // are taken column by column.
  const double m11 = m.at(0), m12 = m.at(4), m13 = m.at(8);
  const double m21 = m.at(1), m22 = m.at(5), m23 = m.at(9);
  const double m31 = m.at(2), m32 = m.at(6), m33 = m.at(10);
  const double trace = m11 + m22 + m33;
  double nx, ny, nz, nw;
  // With a positive trace, w is the largest part and dividing by s is stable; for the identity,
  // trace = 3, s = 0.25, w = 1 and x = y = z = 0.
  if (trace > 0) {
    const double s = 0.5 / std::sqrt(trace + 1);
    nw = 0.25 / s;
    nx = (m32 - m23) * s;
    ny = (m13 - m31) * s;
    nz = (m21 - m12) * s;
  } else if (m11 > m22 && m11 > m33) {
    const double s = 2 * std::sqrt(m11 + 1 - m22 - m33);
    nw = (m32 - m23) / s;
    nx = 0.25 * s;
    ny = (m21 + m12) / s;
    nz = (m13 + m31) / s;
  } else if (m22 > m33) {
    const double s = 2 * std::sqrt(m22 + 1 - m11 - m33);
    nw = (m13 - m31) / s;
    nx = (m21 + m12) / s;
    ny = 0.25 * s;
    nz = (m32 + m23) / s;
  } else {
    const double s = 2 * std::sqrt(m33 + 1 - m11 - m22);
    nw = (m21 - m12) / s;
    nx = (m13 + m31) / s;
    ny = (m32 + m23) / s;
    nz = 0.25 * s;
  }
  return set(nx, ny, nz, nw);
}

// ---- arithmetic ----

Quaternion& Quaternion::conjugate() {
  // Only the vector part is negated, through bulk; w is outside the mask and untouched.
  bulk(x * -1, y * -1, z * -1, 0, X | Y | Z);
  return *this;
}

Quaternion& Quaternion::inverse() {
  // Two separate bulk passes, each with its own Euler refresh and notifications; the result is the
  // conjugate scaled to unit length, which equals the inverse when the quaternion already had unit
  // length.
  conjugate();
  return normalize();
}

double Quaternion::lengthSq() const {
  return x * x + y * y + z * z + w * w;
}
double Quaternion::length() const {
  return std::sqrt(lengthSq());
}

Quaternion& Quaternion::normalize() {
  const double l = length();
  // A zero-length quaternion becomes the identity instead of dividing by zero; (0, 0, 3, 4) has
  // length 5 and becomes (0, 0, 0.6, 0.8).
  if (l == 0) return set(0, 0, 0, 1);
  const double k = 1 / l;
  return set(x * k, y * k, z * k, w * k);
}

double Quaternion::dot(const Quaternion& q) const {
  return x * q.x + y * q.y + z * q.z + w * q.w;
}

Quaternion& Quaternion::multiply(const Quaternion& q) {
  return multiplyQuaternions(*this, q);
}

Quaternion& Quaternion::multiplyQuaternions(const Quaternion& a, const Quaternion& b) {
  // Every input is copied before set runs, so a or b may be this object, as multiply passes it.
  const double ax = a.x, ay = a.y, az = a.z, aw = a.w;
  const double bx = b.x, by = b.y, bz = b.z, bw = b.w;
  // Hamilton product a times b: a = (1, 0, 0, 0) and b = (0, 1, 0, 0) give (0, 0, 1, 0).
  return set(ax * bw + aw * bx + ay * bz - az * by, ay * bw + aw * by + az * bx - ax * bz,
             az * bw + aw * bz + ax * by - ay * bx, aw * bw - ax * bx - ay * by - az * bz);
}

Quaternion& Quaternion::add(const Quaternion& q) {
  return addQuaternions(*this, q);
}

Quaternion& Quaternion::addQuaternions(const Quaternion& a, const Quaternion& b) {
  // Each store runs the full setter rule, so euler is refreshed and listeners told after every
  // component; each sum reads only its own component, so a or b may be this object.
  set_x(a.x + b.x);
  set_y(a.y + b.y);
  set_z(a.z + b.z);
  set_w(a.w + b.w);
  return *this;
}

Quaternion& Quaternion::multiplyScalar(double s) {
  // Same per-component rule as addQuaternions: four Euler refreshes and four separate
  // notifications.
  set_x(x * s);
  set_y(y * s);
  set_z(z * s);
  set_w(w * s);
  return *this;
}

Quaternion& Quaternion::slerp(const Quaternion& qb, double t) {
  const double x0 = x, y0 = y, z0 = z, w0 = w;
  // The cosine of the angle between the start rotation and qb.
  double c = w0 * qb.w + x0 * qb.x + y0 * qb.y + z0 * qb.z;
  // q and -q are the same rotation, so flipping qb when the cosine is negative takes the shorter
  // arc; these stores and copy below write qb, or its negation, into this object, so listeners see
  // that before the final result.
  if (c < 0) {
    set_w(-qb.w);
    set_x(-qb.x);
    set_y(-qb.y);
    set_z(-qb.z);
    c = -c;
  } else {
    copy(qb);
  }
  // x1 to w1 are the target after any flip; x0 to w0 are the start, saved before any store.
  const double x1 = x, y1 = y, z1 = z, w1 = w;
  // A cosine of 1 or more means the same rotation, so the start is restored unchanged.
  if (c >= 1) return set(x0, y0, z0, w0);
  const double half = std::acos(c);
  const double sh = std::sqrt(1 - c * c);
  // Near an angle of 0 or pi the weights would divide by almost zero, so t is ignored and the
  // halfway average is returned.
  if (std::fabs(sh) < 0.001) {
    return set(0.5 * (x0 + x1), 0.5 * (y0 + y1), 0.5 * (z0 + z1), 0.5 * (w0 + w1));
  }
  // Worked case: from (0, 0, 0, 1) to about (0, 0, 0.7071, 0.7071) at t = 0.5, half = pi/4, sh =
  // 0.7071 and r0 = r1 = 0.5412, giving about (0, 0, 0.3827, 0.9239).
  const double r0 = std::sin((1 - t) * half) / sh;
  const double r1 = std::sin(t * half) / sh;
  return set(x0 * r0 + x1 * r1, y0 * r0 + y1 * r1, z0 * r0 + z1 * r1, w0 * r0 + w1 * r1);
}

bool Quaternion::equals(const Quaternion& q) const {
  // Exact comparison: components differing only by rounding, or any NaN, make it false.
  return x == q.x && y == q.y && z == q.z && w == q.w;
}

VectorPtr Quaternion::toeuler() const {
  // A fresh vector, so the cached euler field is not touched.
  auto out = Vector::create();
  EulerAngles a = euler_from_quaternion(x, y, z, w, 0, {0, 0, 0});
  out->set_xyz(a.x, a.y, a.z);
  out->degrees();
  return out;
}

std::string Quaternion::toString() const {
  return "{ x:" + rt::number_to_string(x) + ", y:" + rt::number_to_string(y) +
         ", z:" + rt::number_to_string(z) + ", w:" + rt::number_to_string(w) + " }";
}

// ---- statics ----

QuaternionPtr Quaternion::Add(const Quaternion& a, const Quaternion& b) {
  // The clone is what add changes, so a keeps its value; Multiply and MultiplyScalar work the same
  // way.
  auto out = a.clone();
  out->add(b);
  return out;
}
QuaternionPtr Quaternion::Multiply(const Quaternion& a, const Quaternion& b) {
  auto out = a.clone();
  out->multiply(b);
  return out;
}
QuaternionPtr Quaternion::MultiplyScalar(const Quaternion& a, double s) {
  auto out = a.clone();
  out->multiplyScalar(s);
  return out;
}
QuaternionPtr Quaternion::Slerp(const Quaternion& qa, const Quaternion& qb, const QuaternionPtr& qm,
                                double t) {
  // qm is overwritten with qa, then moved toward qb in place, so its listeners are told by both
  // steps.
  qm->copy(qa);
  qm->slerp(qb, t);
  return qm;
}
double Quaternion::Dot(const Quaternion& a, const Quaternion& b) {
  return a.dot(b);
}
void Quaternion::Listen(Quaternion& q, const Listener& listener) {
  // One listener replaces whatever each component had.
  q.listen_x = listener;
  q.listen_y = listener;
  q.listen_z = listener;
  q.listen_w = listener;
}

// ---- access by name ----

namespace {
using namespace byname;
using rt::Args;
using rt::Value;
using Builder = rt::TypeBuilder<Quaternion>;

const Quaternion& quat(const Args& a, size_t i, const char* op) {
  return operand<Quaternion>(a, i, "quaternion", op, "other");
}
const Vector& vec(const Args& a, size_t i, const char* op) {
  return operand<Vector>(a, i, "quaternion", op, "vector");
}

void add_components(Builder& b) {
  using Setter = double (Quaternion::*)(double);
  using Read = double (*)(const Quaternion&);
  using Store = void (*)(Quaternion&, double);
  // Each number's field (a plain store into its channel, which marks), property, setter and
  // listener, one number after another.
  struct Row {
    const char* name;
    // The components are channels, not plain doubles, so a double member pointer cannot name them;
    // captureless lambdas for read and store stand in, since they convert to plain function
    // pointers.
    Read read;
    Store store;
    Setter setter;
    Listener Quaternion::*listener;
  };
  for (const Row& r :
       {Row{"x", [](const Quaternion& q) -> double { return q.x; },
            [](Quaternion& q, double v) { q.x = v; }, &Quaternion::set_x, &Quaternion::listen_x},
        Row{"y", [](const Quaternion& q) -> double { return q.y; },
            [](Quaternion& q, double v) { q.y = v; }, &Quaternion::set_y, &Quaternion::listen_y},
        Row{"z", [](const Quaternion& q) -> double { return q.z; },
            [](Quaternion& q, double v) { q.z = v; }, &Quaternion::set_z, &Quaternion::listen_z},
        Row{"w", [](const Quaternion& q) -> double { return q.w; },
            [](Quaternion& q, double v) { q.w = v; }, &Quaternion::set_w, &Quaternion::listen_w}}) {
    // The field and the property share a name: a field write stores plainly, skipping the Euler
    // refresh and listeners, while a property write goes through the setter rule.
    b.field(
        r.name, [r](Quaternion& q) { return Value(r.read(q)); },
        [r](Quaternion& q, const Value& v) { r.store(q, v.to_number()); });
    b.property(
        r.name, Get<Quaternion>([r](Quaternion& q) { return Value(r.read(q)); }),
        Put<Quaternion>([r](Quaternion& q, const Value& v) { (q.*r.setter)(v.to_number()); }));
    // set_x and its siblings return what the setter returns, the value read after listeners ran.
    b.method(std::string("set_") + r.name,
             [r](Quaternion& q, const Args& a) { return Value((q.*r.setter)(num(a, 0))); });
    b.field(
        std::string("listen_") + r.name,
        [r](Quaternion& q) { return handler_to_value(q.*r.listener); },
        [r](Quaternion& q, const Value& f) { q.*r.listener = handler_from_value<double>(f); });
  }
}

void add_operations(Builder& b) {
  using OneQ = Quaternion& (Quaternion::*)(const Quaternion&);
  // Member-pointer tables grouped by signature let operations with the same calling shape share
  // one lambda; the name is captured to pass to the argument lookup.
  for (auto [name, op] : {std::pair<const char*, OneQ>{"copy", &Quaternion::copy},
                          {"multiply", &Quaternion::multiply},
                          {"add", &Quaternion::add}}) {
    b.method(name,
             [name, op](Quaternion& q, const Args& a) { return self((q.*op)(quat(a, 0, name))); });
  }
  using TwoQ = Quaternion& (Quaternion::*)(const Quaternion&, const Quaternion&);
  for (auto [name, op] :
       {std::pair<const char*, TwoQ>{"multiplyQuaternions", &Quaternion::multiplyQuaternions},
        {"addQuaternions", &Quaternion::addQuaternions}}) {
    b.method(name, [name, op](Quaternion& q, const Args& a) {
      return self((q.*op)(quat(a, 0, name), quat(a, 1, name)));
    });
  }
  using Plain = Quaternion& (Quaternion::*)();
  for (auto [name, op] : {std::pair<const char*, Plain>{"inverse", &Quaternion::inverse},
                          {"conjugate", &Quaternion::conjugate},
                          {"normalize", &Quaternion::normalize}}) {
    // These take no arguments and return the object itself.
    b.method(name, [op](Quaternion& q, const Args&) { return self((q.*op)()); });
  }
  // set returns the object, while set_xyzw and set_xyz return an empty value, as their C++ methods
  // return nothing.
  b.method("set",
           [](Quaternion& q, const Args& a) {
             return self(q.set(num(a, 0), num(a, 1), num(a, 2), num(a, 3)));
           })
      .method("set_xyzw",
              [](Quaternion& q, const Args& a) {
                q.set_xyzw(num(a, 0), num(a, 1), num(a, 2), num(a, 3));
                return Value();
              })
      .method("set_xyz",
              [](Quaternion& q, const Args& a) {
                q.set_xyz(num(a, 0), num(a, 1), num(a, 2));
                return Value();
              })
      .method("dot", [](Quaternion& q, const Args& a) { return Value(q.dot(quat(a, 0, "dot"))); })
      .method("setFromEuler",
              [](Quaternion& q, const Args& a) {
                return self(q.setFromEuler(vec(a, 0, "setFromEuler"), integer(a, 1)));
              })
      .method("setFromAxisAngle",
              [](Quaternion& q, const Args& a) {
                return self(q.setFromAxisAngle(vec(a, 0, "setFromAxisAngle"), num(a, 1)));
              })
      .method("setFromRotationMatrix",
              [](Quaternion& q, const Args& a) {
                return self(q.setFromRotationMatrix(need<Matrix>(
                    a, 0, "quaternion.setFromRotationMatrix matrix was handed in as null")));
              })
      .method("lengthSq", [](Quaternion& q, const Args&) { return Value(q.lengthSq()); })
      .method("length", [](Quaternion& q, const Args&) { return Value(q.length()); })
      .method("multiplyScalar",
              [](Quaternion& q, const Args& a) { return self(q.multiplyScalar(num(a, 0))); })
      .method("slerp", [](Quaternion& q,
                          const Args& a) { return self(q.slerp(quat(a, 0, "slerp"), num(a, 1))); })
      .method("equals",
              [](Quaternion& q, const Args& a) { return Value(q.equals(quat(a, 0, "equals"))); })
      .method("fromArray", [](Quaternion& q,
                              const Args& a) { return self(q.fromArray(numbers(rt::arg(a, 0)))); })
      .method("toArray", [](Quaternion& q, const Args&) { return array_of(q.toArray()); })
      .method("clone", [](Quaternion& q, const Args&) { return Value(q.clone()); })
      .method("toeuler", [](Quaternion& q, const Args&) { return Value(q.toeuler()); })
      .method("update_euler",
              [](Quaternion& q, const Args&) {
                q.update_euler();
                return Value();
              })
      .method("toString", [](Quaternion& q, const Args&) { return Value(q.toString()); })
      .static_fn("Add",
                 [](const Args& a) {
                   return Value(Quaternion::Add(quat(a, 0, "Add"), quat(a, 1, "Add")));
                 })
      .static_fn(
          "Multiply",
          [](const Args& a) {
            return Value(Quaternion::Multiply(quat(a, 0, "Multiply"), quat(a, 1, "Multiply")));
          })
      .static_fn(
          "MultiplyScalar",
          [](const Args& a) {
            return Value(Quaternion::MultiplyScalar(quat(a, 0, "MultiplyScalar"), num(a, 1)));
          })
      .static_fn("Slerp",
                 [](const Args& a) {
                   // Slerp writes into its third argument, so unlike the other statics it needs an
                   // existing quaternion and throws when there is none.
                   auto qm = rt::arg(a, 2).object_as<Quaternion>();
                   if (!qm) throw Error("quaternion.Slerp qm was handed in as null");
                   return Value(
                       Quaternion::Slerp(quat(a, 0, "Slerp"), quat(a, 1, "Slerp"), qm, num(a, 3)));
                 })
      .static_fn("Dot",
                 [](const Args& a) {
                   return Value(Quaternion::Dot(quat(a, 0, "Dot"), quat(a, 1, "Dot")));
                 })
      .static_fn("Listen", [](const Args& a) {
        // Listen does nothing when the first argument is not a quaternion.
        if (auto q = rt::arg(a, 0).object_as<Quaternion>())
          Quaternion::Listen(*q, handler_from_value<double>(rt::arg(a, 1)));
        return Value();
      });
}

rt::TypeInfo build_info() {
  Builder b("calvane.Quaternion");
  b.factory([](const Args& a) {
    // Only w is read with a default of 1, matching the constructor's own default.
    return Quaternion::create(num(a, 0), num(a, 1), num(a, 2), num(a, 3, 1));
  });
  add_components(b);
  // The switches are exposed as plain fields so code using the names can turn listeners or Euler
  // refreshes off around its own stores.
  b.field("euler", &Quaternion::euler)
      .field("ignore_listeners", &Quaternion::ignore_listeners)
      .field("_construct", &Quaternion::_construct)
      .field("ignore_euler", &Quaternion::ignore_euler);
  add_operations(b);
  b.listed({"x", "y", "z", "w", "euler", "ignore_listeners", "_construct", "ignore_euler"});
  return b.build();
}
}  // namespace

const rt::TypeInfo& Quaternion::info() {
  // Built on the first call only; the language initializes this static once even when first calls
  // race.
  static const rt::TypeInfo table = build_info();
  return table;
}
const rt::TypeInfo& Quaternion::type_info() const {
  return info();
}

}  // namespace calvane
