/*
 * Implements Vector: each mutating operation computes its new components and hands them to
 * store_xyz or store_xy, which store them and then tell the listeners. Queries read x, y and z (w
 * only in equals, toString's sibling copy paths and set), and statics build new vectors.
 * Notification has one shortcut: when x's listener is a placement record's position hook that
 * reports it ran only its own code, and y's and z's listeners hold that same hook, y and z are not
 * told. build_info registers fields, properties, methods and statics by name, and Vector::info
 * caches the result on first call.
 */
#include "renderer/math/Vector.h"

#include <cmath>

#include "renderer/math/Angles.h"
#include "renderer/math/ByName.h"
#include "renderer/math/Matrix.h"
#include "renderer/math/Quaternion.h"
#include "renderer/spatial/Spatial.h"
#include "runtime/Number.h"

namespace calvane {

// ---- notification ----

namespace {
// A placement record's position hook: what most vectors with listeners have on all three.
using RecordHook = Guarded<&Spatial::_pos_change, Spatial, double>;

// Tells the first listener of a row. True when it is a record's position hook and the call ran
// nobody's code but the record's own (see Spatial::_pos_change); `hook` is then the hook told.
bool tell_first(const Listener& l, double value, RecordHook& hook) {
  // Null unless the listener holds exactly a RecordHook.
  const RecordHook* found = l.target<RecordHook>();
  if (!found) {
    // Any other listener is told normally, and false makes the caller go on to y and z.
    tell(l, value);
    return false;
  }
  // Keeping the copy lets same_hook compare against this hook after the call, even if the call
  // reassigned listen_x.
  hook = *found;  // a copy, as tell calls one
  // When the hook's life check reports it not alive, nothing is called and true is returned, so y
  // and z holding the same dead hook are skipped as well.
  return !hook.life.alive() || hook.obj->_pos_change(value);
}

// Whether `l` holds the same hook: telling it again would repeat the first call to the bit.
bool same_hook(const Listener& l, const RecordHook& hook) {
  const RecordHook* found = l.target<RecordHook>();
  // The hook counts as the same only if object, slot and generation all match, so a reused slot
  // with a newer generation counts as a different hook.
  return found && found->obj == hook.obj && found->life.slot == hook.life.slot &&
         found->life.generation == hook.life.generation;
}
}  // namespace

template <class C>
double Vector::set_single(C& c, const Listener& l, double v) {
  // Only these single-component setters check _construct; store_xyz and store_xy check only
  // ignore_listeners.
  c = v;
  // The listener is passed c read back after the store, and the setter returns that same value.
  if (!_construct && l && !ignore_listeners) tell(l, c);
  return c;
}

double Vector::set_x(double v) {
  return set_single(x, listen_x, v);
}
double Vector::set_y(double v) {
  return set_single(y, listen_y, v);
}
double Vector::set_z(double v) {
  return set_single(z, listen_z, v);
}

void Vector::notify_xyz() {
  // Listener, flag and value are re-read before each call: a listener may silence the rest or
  // change another component. A record's hook that ran alone would only repeat itself on y
  // and z: it is told once.
  if (listen_x && !ignore_listeners) {
    // The hook stays empty unless tell_first finds a record hook, and the && below short-circuits
    // before it is read.
    RecordHook hook{};
    // Example: after Listen(v, hook) with one record's hook, set(1, 2, 3) calls the hook once with
    // 1; if it returns true, y and z are skipped.
    if (tell_first(listen_x, x, hook) && same_hook(listen_y, hook) && same_hook(listen_z, hook))
      return;
  }
  // listen_y and the flag are checked only after x's listener has run, so that listener may have
  // cleared them.
  if (listen_y && !ignore_listeners) tell(listen_y, y);
  if (listen_z && !ignore_listeners) tell(listen_z, z);
}

Vector& Vector::store_xyz(double nx, double ny, double nz) {
  // All components are stored before any listener runs, so x's listener already sees the new y and
  // z.
  x = nx;
  y = ny;
  z = nz;
  notify_xyz();
  return *this;
}

Vector& Vector::store_xy(double nx, double ny) {
  x = nx;
  y = ny;
  // Only x and y are touched: z keeps its value and listen_z is never told.
  if (listen_x && !ignore_listeners) {
    RecordHook hook{};
    if (tell_first(listen_x, x, hook) && same_hook(listen_y, hook)) return *this;
  }
  if (listen_y && !ignore_listeners) tell(listen_y, y);
  return *this;
}

// ---- setting and copying ----

Vector& Vector::copy_from(const Vector& o) {
  // w is copied as well, but it never notifies. The values are passed by copy, so o may be the
  // receiver.
  return set(o.x, o.y, o.z, o.w);
}

Vector& Vector::set(double nx, double ny, double nz, double nw) {
  // w is stored first and silently; only x, y and z go through the notifying store.
  w = nw;
  return store_xyz(nx, ny, nz);
}

Vector& Vector::set_xy(double nx, double ny) {
  return store_xy(nx, ny);
}
Vector& Vector::set_xyz(double nx, double ny, double nz) {
  return store_xyz(nx, ny, nz);
}

VectorPtr Vector::clone() const {
  return create(x, y, z, w);
}

// ---- interpolation ----

namespace {
double clamp_t(double t) {
  // Example: t = 1.5 becomes 1, so the target is reached exactly; t = -2 becomes 0, so nothing
  // moves. A NaN t fails both comparisons and passes through unchanged.
  return t < 0 ? 0 : (t > 1 ? 1 : t);
}
double weight_of(double weight) {
  // A zero weight becomes 1e-8 so the divisions in the weighted averages never divide by zero.
  return weight == 0 ? 1e-8 : weight;
}
}  // namespace

Vector& Vector::lerp_xy(double tx, double ty, double t) {
  t = clamp_t(t);
  // Example: x = 0, tx = 10, t = 0.25 gives 0 + 0.25 * 10 = 2.5.
  return store_xy(x + t * (tx - x), y + t * (ty - y));
}

Vector& Vector::lerp_xyz(double tx, double ty, double tz, double t) {
  t = clamp_t(t);
  return store_xyz(x + t * (tx - x), y + t * (ty - y), z + t * (tz - z));
}

Vector& Vector::lerp(const Vector& o, double t) {
  return lerp_xyz(o.x, o.y, o.z, t);
}

Vector& Vector::weighted_average_xy(double tx, double ty, double weight) {
  weight = weight_of(weight);
  // Moves 1/weight of the way to the target. Example: x = 0, tx = 8, weight 4 gives (3 * 0 + 8) /
  // 4 = 2; weight 1 lands on the target exactly.
  return store_xy(((weight - 1) * x + tx) / weight, ((weight - 1) * y + ty) / weight);
}

Vector& Vector::weighted_average_xyz(double tx, double ty, double tz, double weight) {
  weight = weight_of(weight);
  return store_xyz(((weight - 1) * x + tx) / weight, ((weight - 1) * y + ty) / weight,
                   ((weight - 1) * z + tz) / weight);
}

// ---- rounding ----

namespace {
double round_half_up(double c) {
  return static_cast<double>(rt::round_to_int32(c));
}
}  // namespace

Vector& Vector::int_() {
  // All three are rounded and then notified in one batch.
  return store_xyz(round_half_up(x), round_half_up(y), round_half_up(z));
}
Vector& Vector::int_x() {
  // Goes through set_x, so unlike int_ it stays silent while _construct is set.
  set_x(round_half_up(x));
  return *this;
}
Vector& Vector::int_y() {
  set_y(round_half_up(y));
  return *this;
}
Vector& Vector::int_z() {
  set_z(round_half_up(z));
  return *this;
}

// ---- queries ----

bool Vector::equals(const Vector& o) const {
  // Exact comparison of all four components, including w; no tolerance is applied.
  return x == o.x && y == o.y && z == o.z && w == o.w;
}
double Vector::dot(const Vector& o) const {
  // w takes no part in dot, length or lengthsq.
  return x * o.x + y * o.y + z * o.z;
}
double Vector::get_length() const {
  return std::sqrt(x * x + y * y + z * z);
}
double Vector::get_lengthsq() const {
  return x * x + y * y + z * z;
}
double Vector::get_angle2D() const {
  // Result in radians in (-pi, pi]. Example: (0, 1) gives pi/2.
  return std::atan2(y, x);
}

VectorPtr Vector::get_normalized() const {
  double len = get_length();
  // Returns a new vector with w 0 and leaves the receiver unchanged. Unlike normalize, there is no
  // zero-length branch here.
  return create(x / len, y / len, z / len);
}

VectorPtr Vector::get_inverted() const {
  return create(-x, -y, -z);
}

double Vector::rotationTo(const Vector& o) const {
  // The arguments are (dx, dy), so theta is measured from the +y axis toward +x. Example: o
  // straight above along +y gives theta 0, so the result is -180; o along +x gives 90 degrees, so
  // the result is -270.
  double theta = std::atan2(o.x - x, o.y - y);
  return -(theta * 180 / pi + 180);
}

std::string Vector::toString() const {
  // Only x, y and z appear in the text; w is left out.
  return "{ x:" + rt::number_to_string(x) + ", y:" + rt::number_to_string(y) +
         ", z:" + rt::number_to_string(z) + " }";
}

// ---- in-place arithmetic ----

Vector& Vector::normalize() {
  double len = get_length();
  // A zero-length vector stays at (0, 0, 0) rather than dividing by zero, but its listeners are
  // still told.
  if (len == 0) return store_xyz(0, 0, 0);
  return store_xyz(x / len, y / len, z / len);
}

Vector& Vector::cross(const Vector& a, const Vector& b) {
  // Example: a = (1, 0, 0) and b = (0, 1, 0) give (0, 0, 1).
  return store_xyz(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

Vector& Vector::invert() {
  return store_xyz(-x, -y, -z);
}
Vector& Vector::add(const Vector& o) {
  return store_xyz(x + o.x, y + o.y, z + o.z);
}
Vector& Vector::subtract(const Vector& o) {
  return store_xyz(x - o.x, y - o.y, z - o.z);
}
Vector& Vector::multiply(const Vector& o) {
  return store_xyz(x * o.x, y * o.y, z * o.z);
}
Vector& Vector::divide(const Vector& o) {
  // A zero component in o follows floating-point division and gives inf or NaN, unlike
  // divideScalar, which zeroes the vector.
  return store_xyz(x / o.x, y / o.y, z / o.z);
}
Vector& Vector::add_xyz(double ax, double ay, double az) {
  return store_xyz(x + ax, y + ay, z + az);
}
Vector& Vector::subtract_xyz(double ax, double ay, double az) {
  return store_xyz(x - ax, y - ay, z - az);
}
Vector& Vector::multiply_xyz(double ax, double ay, double az) {
  return store_xyz(x * ax, y * ay, z * az);
}
Vector& Vector::divide_xyz(double ax, double ay, double az) {
  return store_xyz(x / ax, y / ay, z / az);
}
Vector& Vector::addScalar(double v) {
  return store_xyz(x + v, y + v, z + v);
}
Vector& Vector::subtractScalar(double v) {
  return store_xyz(x - v, y - v, z - v);
}
Vector& Vector::multiplyScalar(double v) {
  return store_xyz(x * v, y * v, z * v);
}
Vector& Vector::divideScalar(double v) {
  // Dividing by zero yields (0, 0, 0).
  if (v == 0) return store_xyz(0, 0, 0);
  return store_xyz(x / v, y / v, z / v);
}

double Vector::set_length(double value) {
  // Runs two notification batches, normalize's and then multiplyScalar's, so listeners are told
  // twice. Example: (3, 4, 0) with value 10 becomes (0.6, 0.8, 0) and then (6, 8, 0). A zero
  // vector stays zero, and the return is value, not the resulting length.
  normalize();
  multiplyScalar(value);
  return value;
}

double Vector::set_angle2D(double angle) {
  // The length includes z, but only x and y are rewritten. Example: (3, 4, 0) at angle 0 becomes
  // (5, 0, 0); (0, 0, 5) at angle 0 becomes (5, 0, 5).
  double len = get_length();
  store_xy(std::cos(angle) * len, std::sin(angle) * len);
  return angle;
}

Vector& Vector::truncate(double max) {
  double len = get_length();
  // Uses max when the length exceeds it. A NaN max fails that comparison and is then chosen
  // explicitly; otherwise the length is kept. Example: (3, 4, 0) with max 2 becomes (1.2, 1.6, 0);
  // with max 10 the vector is unchanged in length. Two notification batches follow.
  double m = len > max ? max : (std::isnan(max) ? max : len);
  normalize();
  return multiplyScalar(m);
}

Vector& Vector::degrees() {
  // x, y and z are scaled while w is left unchanged; both conversions notify as one batch.
  return multiplyScalar(rad_to_deg);
}
Vector& Vector::radians() {
  return multiplyScalar(deg_to_rad);
}

// ---- rotations, matrices and Euler angles ----

Vector& Vector::applyQuaternion(const Quaternion& q) {
  const double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
  // Computes q times the vector, kept in ix to iw, and then multiplies by the conjugate of q,
  // which equals the inverse only when q is of unit length.
  const double ix = qw * x + qy * z - qz * y;
  const double iy = qw * y + qz * x - qx * z;
  const double iz = qw * z + qx * y - qy * x;
  const double iw = -qx * x - qy * y - qz * z;
  return store_xyz(ix * qw - iw * qx - iy * qz + iz * qy, iy * qw - iw * qy - iz * qx + ix * qz,
                   iz * qw - iw * qz - ix * qy + iy * qx);
}

Vector& Vector::applyProjection(const Matrix& m) {
  double e[16];
  m.load(e);
  // The indices read the matrix column-major: row r, column c sits at e[c * 4 + r], so e[12] to
  // e[14] are the translation. d is one over the projected w; a zero there gives an infinite d.
  const double d = 1 / (e[3] * x + e[7] * y + e[11] * z + e[15]);
  return store_xyz((e[0] * x + e[4] * y + e[8] * z + e[12]) * d,
                   (e[1] * x + e[5] * y + e[9] * z + e[13]) * d,
                   (e[2] * x + e[6] * y + e[10] * z + e[14]) * d);
}

Vector& Vector::transform(const Matrix& m) {
  double e[16];
  m.load(e);
  // The point is treated as having w 1 with no perspective divide; the vector's own w is not read.
  return store_xyz(e[0] * x + e[4] * y + e[8] * z + e[12], e[1] * x + e[5] * y + e[9] * z + e[13],
                   e[2] * x + e[6] * y + e[10] * z + e[14]);
}

Vector& Vector::transformDirection(const Matrix& m) {
  double e[16];
  m.load(e);
  // The translation column is skipped, and normalize then runs a second notification batch.
  store_xyz(e[0] * x + e[4] * y + e[8] * z, e[1] * x + e[5] * y + e[9] * z,
            e[2] * x + e[6] * y + e[10] * z);
  return normalize();
}

Vector& Vector::setEulerFromRotationMatrix(const Matrix& m, int order) {
  double e[16];
  m.load(e);
  // The order is passed through unchanged; the three angles are stored in one batch.
  EulerAngles a = euler_from_matrix(e, order, {x, y, z});
  return store_xyz(a.x, a.y, a.z);
}

Vector& Vector::setEulerFromQuaternion(const Quaternion& q, int order) {
  EulerAngles a = euler_from_quaternion(q.x, q.y, q.z, q.w, order, {x, y, z});
  return store_xyz(a.x, a.y, a.z);
}

// ---- statics ----

VectorPtr Vector::Add(const Vector& a, const Vector& b) {
  // Every static here builds its result with create, so w is 0 and the result has no listeners.
  return create(a.x + b.x, a.y + b.y, a.z + b.z);
}
VectorPtr Vector::Subtract(const Vector& a, const Vector& b) {
  return create(a.x - b.x, a.y - b.y, a.z - b.z);
}
VectorPtr Vector::MultiplyVector(const Vector& a, const Vector& b) {
  return create(a.x * b.x, a.y * b.y, a.z * b.z);
}
VectorPtr Vector::DivideVector(const Vector& a, const Vector& b) {
  return create(a.x / b.x, a.y / b.y, a.z / b.z);
}
VectorPtr Vector::Multiply(const Vector& v, double f) {
  return create(v.x * f, v.y * f, v.z * f);
}
VectorPtr Vector::Divide(const Vector& v, double f) {
  return create(v.x / f, v.y / f, v.z / f);
}
VectorPtr Vector::AddScalar(const Vector& v, double f) {
  return create(v.x + f, v.y + f, v.z + f);
}
VectorPtr Vector::SubtractScalar(const Vector& v, double f) {
  return create(v.x - f, v.y - f, v.z - f);
}
VectorPtr Vector::Cross(const Vector& a, const Vector& b) {
  auto out = create();
  // The fresh vector has no listeners, so the in-place cross notifies no one.
  out->cross(a, b);
  return out;
}
double Vector::RotationTo(const Vector& a, const Vector& b) {
  return a.rotationTo(b);
}
void Vector::Listen(Vector& v, const Listener& listener) {
  // Putting one listener on all three components is what lets notify_xyz's record-hook shortcut
  // skip y and z.
  v.listen_x = listener;
  v.listen_y = listener;
  v.listen_z = listener;
}
VectorPtr Vector::Degrees(const Vector& v) {
  // The clone keeps w, and the conversion runs on the clone only.
  auto out = v.clone();
  out->degrees();
  return out;
}
VectorPtr Vector::Radians(const Vector& v) {
  auto out = v.clone();
  out->radians();
  return out;
}

// ---- access by name ----

namespace {
using namespace byname;
using rt::Args;
using rt::Value;

// Operations other than the four that check (add, subtract, multiply, divide) raise the same
// kind of message rather than reading through a missing vector.
const Vector& vec(const Args& a, size_t i, const char* op) {
  return operand<Vector>(a, i, "vector", op, "other");
}
const Quaternion& quat(const Args& a, size_t i, const char* op) {
  return operand<Quaternion>(a, i, "vector", op, "quaternion");
}
const Matrix& mat(const Args& a, size_t i, const char* op) {
  return operand<Matrix>(a, i, "vector", op, "matrix");
}

using Builder = rt::TypeBuilder<Vector>;

// Binary operations taking one vector (in place) and one-vector statics.
void add_vector_ops(Builder& b) {
  using Op = Vector& (Vector::*)(const Vector&);
  for (auto [name, op] : {std::pair<const char*, Op>{"add", &Vector::add},
                          {"subtract", &Vector::subtract},
                          {"multiply", &Vector::multiply},
                          {"divide", &Vector::divide},
                          {"copy_from", &Vector::copy_from}}) {
    // copy_from shares the single-vector signature, so it is registered here too; name is captured
    // for the null-operand message.
    b.method(name, [name, op](Vector& v, const Args& a) { return self((v.*op)(vec(a, 0, name))); });
  }
  using Scalar = Vector& (Vector::*)(double);
  for (auto [name, op] : {std::pair<const char*, Scalar>{"addScalar", &Vector::addScalar},
                          {"subtractScalar", &Vector::subtractScalar},
                          {"multiplyScalar", &Vector::multiplyScalar},
                          {"divideScalar", &Vector::divideScalar},
                          {"truncate", &Vector::truncate}}) {
    b.method(name, [op](Vector& v, const Args& a) { return self((v.*op)(num(a, 0))); });
  }
  using Plain = Vector& (Vector::*)();
  for (auto [name, op] : {std::pair<const char*, Plain>{"int", &Vector::int_},
                          {"int_x", &Vector::int_x},
                          {"int_y", &Vector::int_y},
                          {"int_z", &Vector::int_z},
                          {"normalize", &Vector::normalize},
                          {"invert", &Vector::invert},
                          {"degrees", &Vector::degrees},
                          {"radians", &Vector::radians}}) {
    b.method(name, [op](Vector& v, const Args&) { return self((v.*op)()); });
  }
  using Xyz = Vector& (Vector::*)(double, double, double);
  // The defaults are each operation's identity, so missing arguments leave their component
  // unchanged. Example: multiply_xyz(2) doubles x and keeps y and z.
  for (auto [name, op, def] : {std::tuple<const char*, Xyz, double>{"add_xyz", &Vector::add_xyz, 0},
                               {"subtract_xyz", &Vector::subtract_xyz, 0},
                               {"multiply_xyz", &Vector::multiply_xyz, 1},
                               {"divide_xyz", &Vector::divide_xyz, 1}}) {
    b.method(name, [op, def](Vector& v, const Args& a) {
      return self((v.*op)(num(a, 0, def), num(a, 1, def), num(a, 2, def)));
    });
  }
  using Two = VectorPtr (*)(const Vector&, const Vector&);
  for (auto [name, fn] : {std::pair<const char*, Two>{"Add", &Vector::Add},
                          {"Subtract", &Vector::Subtract},
                          {"MultiplyVector", &Vector::MultiplyVector},
                          {"DivideVector", &Vector::DivideVector},
                          {"Cross", &Vector::Cross}}) {
    b.static_fn(name,
                [name, fn](const Args& a) { return Value(fn(vec(a, 0, name), vec(a, 1, name))); });
  }
  using WithScalar = VectorPtr (*)(const Vector&, double);
  for (auto [name, fn] : {std::pair<const char*, WithScalar>{"Multiply", &Vector::Multiply},
                          {"Divide", &Vector::Divide},
                          {"AddScalar", &Vector::AddScalar},
                          {"SubtractScalar", &Vector::SubtractScalar}}) {
    b.static_fn(name, [name, fn](const Args& a) { return Value(fn(vec(a, 0, name), num(a, 1))); });
  }
  using One = VectorPtr (*)(const Vector&);
  for (auto [name, fn] :
       {std::pair<const char*, One>{"Degrees", &Vector::Degrees}, {"Radians", &Vector::Radians}}) {
    b.static_fn(name, [name, fn](const Args& a) { return Value(fn(vec(a, 0, name))); });
  }
}

rt::TypeInfo build_info() {
  Builder b("calvane.Vector");
  b.factory(
       [](const Args& a) { return Vector::create(num(a, 0), num(a, 1), num(a, 2), num(a, 3)); });
  channel_field(b, "x", &Vector::x);
  channel_field(b, "y", &Vector::y);
  channel_field(b, "z", &Vector::z);
  channel_field(b, "w", &Vector::w);
  // _construct is exposed by name so runtime code can silence the single-component setters.
  b.field("ignore_listeners", &Vector::ignore_listeners)
      .field("_construct", &Vector::_construct);
  for (auto [name, l] : {std::pair<const char*, Listener Vector::*>{"listen_x", &Vector::listen_x},
                         {"listen_y", &Vector::listen_y},
                         {"listen_z", &Vector::listen_z}}) {
    // The listener fields convert between runtime values and handlers in both directions.
    b.field(
        name, [l](Vector& v) { return handler_to_value(v.*l); },
        [l](Vector& v, const Value& f) { v.*l = handler_from_value<double>(f); });
  }
  using Setter = double (Vector::*)(double);
  using Read = double (*)(const Vector&);
  for (auto [name, field, setter] :
       {std::tuple<const char*, Read, Setter>{"x", [](const Vector& v) -> double { return v.x; },
                                              &Vector::set_x},
        {"y", [](const Vector& v) -> double { return v.y; }, &Vector::set_y},
        {"z", [](const Vector& v) -> double { return v.z; }, &Vector::set_z}}) {
    // Assignment by name goes through set_x, set_y or set_z, so it notifies the component's
    // listener.
    b.property(name, Get<Vector>([field](Vector& v) { return Value(field(v)); }),
               Put<Vector>([setter](Vector& v, const Value& n) { (v.*setter)(n.to_number()); }));
  }
  // lengthsq, normalized and inverted have no setter and so are read-only.
  b.property("length", &Vector::get_length, &Vector::set_length)
      .property("lengthsq", &Vector::get_lengthsq, nullptr)
      .property("angle2D", &Vector::get_angle2D, &Vector::set_angle2D)
      .property("normalized", &Vector::get_normalized, nullptr)
      .property("inverted", &Vector::get_inverted, nullptr);
  add_vector_ops(b);
  b.method("set",
           [](Vector& v, const Args& a) {
             return self(v.set(num(a, 0), num(a, 1), num(a, 2), num(a, 3)));
           })
      .method("set_xy",
              [](Vector& v, const Args& a) { return self(v.set_xy(num(a, 0), num(a, 1))); })
      .method(
          "set_xyz",
          [](Vector& v, const Args& a) { return self(v.set_xyz(num(a, 0), num(a, 1), num(a, 2))); })
      .method(
          "lerp_xy",
          [](Vector& v, const Args& a) { return self(v.lerp_xy(num(a, 0), num(a, 1), num(a, 2))); })
      .method("lerp_xyz",
              [](Vector& v, const Args& a) {
                return self(v.lerp_xyz(num(a, 0), num(a, 1), num(a, 2), num(a, 3)));
              })
      .method("lerp",
              [](Vector& v, const Args& a) { return self(v.lerp(vec(a, 0, "lerp"), num(a, 1))); })
      .method("weighted_average_xy",
              [](Vector& v, const Args& a) {
                return self(v.weighted_average_xy(num(a, 0), num(a, 1), num(a, 2)));
              })
      .method("weighted_average_xyz",
              [](Vector& v, const Args& a) {
                return self(v.weighted_average_xyz(num(a, 0), num(a, 1), num(a, 2), num(a, 3)));
              })
      .method("equals",
              [](Vector& v, const Args& a) { return Value(v.equals(vec(a, 0, "equals"))); })
      .method("clone", [](Vector& v, const Args&) { return Value(v.clone()); })
      .method("dot", [](Vector& v, const Args& a) { return Value(v.dot(vec(a, 0, "dot"))); })
      .method("cross",
              [](Vector& v, const Args& a) {
                return self(v.cross(vec(a, 0, "cross"), vec(a, 1, "cross")));
              })
      .method("set_length", [](Vector& v, const Args& a) { return Value(v.set_length(num(a, 0))); })
      .method("get_length", [](Vector& v, const Args&) { return Value(v.get_length()); })
      .method("get_lengthsq", [](Vector& v, const Args&) { return Value(v.get_lengthsq()); })
      .method("get_normalized", [](Vector& v, const Args&) { return Value(v.get_normalized()); })
      .method("get_inverted", [](Vector& v, const Args&) { return Value(v.get_inverted()); })
      .method("set_x", [](Vector& v, const Args& a) { return Value(v.set_x(num(a, 0))); })
      .method("set_y", [](Vector& v, const Args& a) { return Value(v.set_y(num(a, 0))); })
      .method("set_z", [](Vector& v, const Args& a) { return Value(v.set_z(num(a, 0))); })
      .method("set_angle2D",
              [](Vector& v, const Args& a) { return Value(v.set_angle2D(num(a, 0))); })
      .method("get_angle2D", [](Vector& v, const Args&) { return Value(v.get_angle2D()); })
      .method("rotationTo",
              [](Vector& v, const Args& a) { return Value(v.rotationTo(vec(a, 0, "rotationTo"))); })
      .method("applyQuaternion",
              [](Vector& v, const Args& a) {
                return self(v.applyQuaternion(quat(a, 0, "applyQuaternion")));
              })
      .method("applyProjection",
              [](Vector& v, const Args& a) {
                return self(v.applyProjection(mat(a, 0, "applyProjection")));
              })
      .method("transform",
              [](Vector& v, const Args& a) { return self(v.transform(mat(a, 0, "transform"))); })
      .method("transformDirection",
              [](Vector& v, const Args& a) {
                return self(v.transformDirection(mat(a, 0, "transformDirection")));
              })
      .method("setEulerFromRotationMatrix",
              [](Vector& v, const Args& a) {
                return self(v.setEulerFromRotationMatrix(mat(a, 0, "setEulerFromRotationMatrix"),
                                                         integer(a, 1)));
              })
      .method("setEulerFromQuaternion",
              [](Vector& v, const Args& a) {
                return self(
                    v.setEulerFromQuaternion(quat(a, 0, "setEulerFromQuaternion"), integer(a, 1)));
              })
      .method("toString", [](Vector& v, const Args&) { return Value(v.toString()); })
      .static_fn(
          "RotationTo",
          [](const Args& a) {
            return Value(Vector::RotationTo(vec(a, 0, "RotationTo"), vec(a, 1, "RotationTo")));
          })
      .static_fn("Listen",
                 [](const Args& a) {
                   auto v = rt::arg(a, 0).object_as<Vector>();
                   // When the first argument yields no Vector, nothing is installed and an empty
                   // Value is returned.
                   if (v) Vector::Listen(*v, handler_from_value<double>(rt::arg(a, 1)));
                   return Value();
                 })
      .listed({"x", "y", "z", "w", "length", "lengthsq", "angle2D", "normalized", "inverted",
               "ignore_listeners", "_construct"});
  return b.build();
}
}  // namespace

const rt::TypeInfo& Vector::info() {
  // Built once, on the first call, and shared by every Vector's type_info.
  static const rt::TypeInfo table = build_info();
  return table;
}
const rt::TypeInfo& Vector::type_info() const {
  return info();
}

}  // namespace calvane
