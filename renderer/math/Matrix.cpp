/*
 * Implements a 4x4 matrix kept in column-major order. set takes its sixteen numbers row by row and
 * puts entry (r, c) at index 4c + r, so the translation lands in indices 12 to 14. Arithmetic
 * reads its operands into local arrays through load, works there, and writes back once through
 * store, which lets an argument be the matrix itself. Most builders replace the whole matrix
 * through set, but lookAt, extractRotation and makeRotationFromEuler keep parts of the current
 * elements. decompose splits the matrix into position, rotation and scale inside a MatrixTransform
 * that the matrix keeps and reuses. The lower half registers all of this by name in a type table
 * that is built once.
 */
#include "renderer/math/Matrix.h"

#include <cmath>
#include <cstring>

#include "renderer/math/Angles.h"
#include "renderer/math/ByName.h"
#include "renderer/math/MatrixTransform.h"
#include "renderer/math/Quaternion.h"
#include "renderer/math/Vector.h"
#include "runtime/Number.h"

namespace calvane {

namespace {
// Determinant of the 3x3 matrix left when row `skip_r` and column `skip_c` (0-based) are struck
// out of the column-major 4x4 `e`.
double minor3(const double* e, int skip_r, int skip_c) {
  double m[9];
  int k = 0;
  // Copies the surviving 3x3 column by column, so m stays column-major and the expansion below
  // runs along its first row.
  for (int c = 0; c < 4; ++c) {
    if (c == skip_c) continue;
    for (int r = 0; r < 4; ++r) {
      if (r == skip_r) continue;
      m[k++] = e[4 * c + r];
    }
  }
  // m is column-major 3x3
  return m[0] * (m[4] * m[8] - m[7] * m[5]) - m[3] * (m[1] * m[8] - m[7] * m[2]) +
         m[6] * (m[1] * m[5] - m[4] * m[2]);
}
// Signs the minor by (-1)^(r+c): cofactor(e, 0, 1) is the negated minor and cofactor(e, 1, 1) is
// the minor itself.
double cofactor(const double* e, int r, int c) {
  double minor = minor3(e, r, c);
  return ((r + c) % 2 == 0) ? minor : -minor;
}
// (A x B) for column-major 16-arrays; writes after reading everything.
void product(const double* a, const double* b, double* out) {
  // Column c of the result is A times column c of B. It is built in r and copied out last, so out
  // may be the same array as a or b without spoiling entries still to be read.
  double r[16];
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < 4; ++row) {
      r[4 * c + row] = a[row] * b[4 * c] + a[4 + row] * b[4 * c + 1] + a[8 + row] * b[4 * c + 2] +
                       a[12 + row] * b[4 * c + 3];
    }
  }
  std::memcpy(out, r, sizeof r);
}
double truncated3(double v) {
  // Scales by 1000, passes the result through an int32 conversion and divides back, leaving at
  // most three decimals for the text form: 1.5 gives 1500 and then 1.5 again.
  return rt::to_int32_nan_min(v * 1000) / 1000.0;
}
}  // namespace

Matrix::Matrix(double n11, double n12, double n13, double n14, double n21, double n22, double n23,
               double n24, double n31, double n32, double n33, double n34, double n41, double n42,
               double n43, double n44)
    : elements(16, 0.0) {
  set(n11, n12, n13, n14, n21, n22, n23, n24, n31, n32, n33, n34, n41, n42, n43, n44);
  // A matrix built as the identity defers its float array until constructed_floats first asks for
  // it; any other matrix converts now. memcmp compares bytes, so an entry of -0.0 counts as
  // different and takes the eager path, with the same result.
  static const double identity_elements[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  if (std::memcmp(elements.data(), identity_elements, sizeof identity_elements) == 0)
    _float32array_pending = true;
  else
    _float32array = float32array();
}

// Returns the floats captured at construction, or the last ones given to set_constructed_floats,
// not the current elements. For a matrix built as the identity it creates them on the first call,
// which the const signature allows only because these members are mutable.
const zerv::api::buffers::Float32Array& Matrix::constructed_floats() const {
  if (_float32array_pending) {
    _float32array = zerv::api::buffers::Float32Array(std::vector<double>{
        1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    _float32array_pending = false;
  }
  return _float32array;
}

// Setting the floats also clears the pending flag, so a later constructed_floats returns f instead
// of rebuilding the identity.
void Matrix::set_constructed_floats(zerv::api::buffers::Float32Array f) {
  _float32array = std::move(f);
  _float32array_pending = false;
}

Matrix::~Matrix() = default;

// r is row-major, in the constructor's order: r[3] is row 1, column 4, the x translation.
MatrixPtr Matrix::create(const std::array<double, 16>& r) {
  return std::make_shared<Matrix>(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9], r[10],
                                  r[11], r[12], r[13], r[14], r[15]);
}

// Grows elements with zeros when i lies past its end, since fromArray or the elements field can
// leave it shorter than 16. For example, put(12, x) on a four-entry array first resizes it to 13.
void Matrix::put(size_t i, double v) {
  if (i >= elements.size()) elements.resize(i + 1, 0.0);
  elements[i] = v;
}

void Matrix::load_short(double out[16]) const {
  // Goes through at for all 16 indices, whatever the current length of elements.
  for (size_t i = 0; i < 16; ++i) out[i] = at(i);
}

// ---- storage, copies, text ----

Matrix& Matrix::set(double n11, double n12, double n13, double n14, double n21, double n22,
                    double n23, double n24, double n31, double n32, double n33, double n34,
                    double n41, double n42, double n43, double n44) {
  // Transposes the row-major arguments into column-major order: n14, the x translation, goes to
  // e[12] and n41 goes to e[3].
  const double e[16] = {n11, n21, n31, n41, n12, n22, n32, n42,
                        n13, n23, n33, n43, n14, n24, n34, n44};
  store(e);
  return *this;
}

Matrix& Matrix::identity() {
  return set(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
}

Matrix& Matrix::copy(const Matrix& m) {
  double e[16];
  m.load(e);
  store(e);
  return *this;
}

MatrixPtr Matrix::clone() const {
  auto out = create();
  out->copy(*this);
  return out;
}

// Replaces elements with a exactly as given, of any length and with no check.
void Matrix::fromArray(const std::vector<double>& a) {
  elements = a;
}

std::vector<double> Matrix::toArray() const {
  std::vector<double> out(16);
  load(out.data());
  return out;
}

std::vector<double>& Matrix::flattenToArray(std::vector<double>& flat) const {
  // A shorter flat grows to 16; a longer one keeps its entries past index 15.
  if (flat.size() < 16) flat.resize(16, 0.0);
  load(flat.data());
  return flat;
}

std::vector<double> Matrix::flattenToArray() const {
  return toArray();
}

std::vector<double>& Matrix::flattenToArrayOffset(std::vector<double>& flat, int offset) const {
  for (int i = 0; i < 16; ++i) {
    // Element i goes to flat[offset + i]; negative positions are skipped and the vector grows with
    // zeros past its end. With offset -2, elements 0 and 1 are dropped and element 2 lands in
    // flat[0]. With offset 20 on an empty vector, it grows to 36 entries.
    long pos = static_cast<long>(offset) + i;
    if (pos < 0) continue;
    if (static_cast<size_t>(pos) >= flat.size()) flat.resize(pos + 1, 0.0);
    flat[pos] = at(i);
  }
  return flat;
}

std::string Matrix::toString() const {
  std::string out;
  // Prints row by row and labels each entry with its row digit then its column digit, so index 12,
  // the x translation, shows as 14:x inside the first braces.
  for (int r = 1; r <= 4; ++r) {
    out += "{ ";
    for (int c = 1; c <= 4; ++c) {
      if (c > 1) out += ", ";
      out += std::to_string(r) + std::to_string(c) + ":" +
             rt::number_to_string(truncated3(at(4 * (c - 1) + (r - 1))));
    }
    out += r < 4 ? " }, " : " }";
  }
  return out;
}

zerv::api::buffers::Float32Array Matrix::float32array() const {
  // Converts the current elements, however many there are, unlike constructed_floats.
  return zerv::api::buffers::Float32Array(elements.to_vector());
}

// ---- arithmetic ----

Matrix& Matrix::multiply(const Matrix& m) {
  // Post-multiplies: this becomes this x m, so m acts on a point before the old matrix does.
  return multiplyMatrices(*this, m);
}

Matrix& Matrix::multiplyMatrices(const Matrix& a, const Matrix& b) {
  double ea[16], eb[16], r[16];
  // Both operands are read into locals before the store, so a or b may be this matrix.
  a.load(ea);
  b.load(eb);
  product(ea, eb, r);
  store(r);
  return *this;
}

Matrix& Matrix::multiplyToArray(const Matrix& a, const Matrix& b, std::vector<double>& r) {
  // Leaves the product both in this matrix and in r, which grows to 16 entries if shorter.
  multiplyMatrices(a, b);
  flattenToArray(r);
  return *this;
}

Matrix& Matrix::multiplyScalar(double s) {
  double e[16];
  load(e);
  for (double& v : e) v *= s;
  store(e);
  return *this;
}

std::vector<double>& Matrix::multiplyVector3Array(std::vector<double>& a) const {
  const size_t n = a.size();
  Vector v;
  // Treats a as consecutive x, y, z triples and projects each through this matrix. A trailing
  // partial triple reads its missing components as 0, and the array is padded to a whole triple,
  // so five entries become six.
  for (size_t i = 0; i < n; i += 3) {
    auto get = [&a](size_t k) { return k < a.size() ? a[k] : 0.0; };
    v.x = get(i);
    v.y = get(i + 1);
    v.z = get(i + 2);
    v.applyProjection(*this);
    if (a.size() < i + 3) a.resize(i + 3, 0.0);
    a[i] = v.x;
    a[i + 1] = v.y;
    a[i + 2] = v.z;
  }
  return a;
}

double Matrix::determinant() const {
  double e[16];
  // The fourth row sits at e[3], e[7], e[11] and e[15] in column-major storage. For the identity
  // only e[15] is nonzero, and its cofactor is the determinant of the 3x3 identity, 1.
  load(e);
  // along the fourth row: m4c * K(4, c)
  return e[3] * cofactor(e, 3, 0) + e[7] * cofactor(e, 3, 1) + e[11] * cofactor(e, 3, 2) +
         e[15] * cofactor(e, 3, 3);
}

Matrix& Matrix::transpose() {
  double e[16];
  load(e);
  // Swaps each entry above the diagonal with its mirror; the diagonal stays as it is.
  for (int r = 0; r < 4; ++r)
    for (int c = r + 1; c < 4; ++c) std::swap(e[4 * c + r], e[4 * r + c]);
  store(e);
  return *this;
}

Matrix& Matrix::getInverse(const Matrix& m) {
  double e[16], t[16];
  m.load(e);
  // adjugate: t(r, c) = K(c, r) of m
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) t[4 * c + r] = cofactor(e, c, r);
  // m was already read into e before this store, so m may be this matrix.
  store(t);
  // Expands m along its first column, reusing the cofactors already in t's first row. For example,
  // t[4] holds K(1, 0), which pairs with e[1], m's entry at row 1, column 0.
  const double det = e[0] * t[0] + e[1] * t[4] + e[2] * t[8] + e[3] * t[12];
  // A singular matrix yields the identity, and the adjugate just stored is discarded.
  if (det == 0) return identity();
  return multiplyScalar(1 / det);
}

MatrixPtr Matrix::inverse() const {
  // Cloning only supplies a fresh matrix; getInverse then overwrites it from this one.
  auto out = clone();
  out->getInverse(*this);
  return out;
}

Matrix& Matrix::scale(const Vector& v) {
  double e[16];
  load(e);
  // Multiplies columns 0 to 2, all four rows, by x, y and z. This equals post-multiplying by a
  // scale matrix and leaves the translation column untouched.
  for (int r = 0; r < 4; ++r) {
    e[r] *= v.x;
    e[4 + r] *= v.y;
    e[8 + r] *= v.z;
  }
  store(e);
  return *this;
}

double Matrix::getMaxScaleOnAxis() const {
  double e[16];
  load(e);
  // Takes squared lengths of the upper three entries of the first three columns, then the root of
  // the largest: a matrix scaled by (2, 3, 1) gives 3.
  const double sx = e[0] * e[0] + e[1] * e[1] + e[2] * e[2];
  const double sy = e[4] * e[4] + e[5] * e[5] + e[6] * e[6];
  const double sz = e[8] * e[8] + e[9] * e[9] + e[10] * e[10];
  return std::sqrt(std::max(std::max(sx, sy), sz));
}

Matrix& Matrix::setPosition(const Vector& v) {
  // Writes the translation column directly into elements through put and leaves every other entry
  // as it is.
  put(12, v.x);
  put(13, v.y);
  put(14, v.z);
  return *this;
}

VectorPtr Matrix::getPosition() const {
  return Vector::create(at(12), at(13), at(14), 1);
}

Matrix& Matrix::copyPosition(const Matrix& m) {
  // All three of m's entries are read before any write, so m may be this matrix.
  const double x = m.at(12), y = m.at(13), z = m.at(14);
  put(12, x);
  put(13, y);
  put(14, z);
  return *this;
}

Matrix& Matrix::make2D(double x, double y, double scale, double rotation) {
  // rotation is in degrees, unlike the radians of makeRotationX/Y/Z. With rotation 90 and scale 2
  // (cos taken as 0), row 1 becomes (0, 2, 0, x) and row 2 becomes (-2, 0, 0, y); the z row and
  // the bottom row are the identity's.
  const double r = rotation * deg_to_rad;
  const double c = std::cos(r), s = std::sin(r);
  return set(scale * c, scale * s, 0, x, -scale * s, scale * c, 0, y, 0, 0, 1, 0, 0, 0, 0, 1);
}

// ---- builders ----

Matrix& Matrix::makeTranslation(double x, double y, double z) {
  return set(1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, z, 0, 0, 0, 1);
}

Matrix& Matrix::makeScale(double x, double y, double z) {
  return set(x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1);
}

// theta is in radians, and set replaces the whole matrix, clearing any translation.
Matrix& Matrix::makeRotationX(double theta) {
  const double c = std::cos(theta), s = std::sin(theta);
  return set(1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, 0, 0, 1);
}

Matrix& Matrix::makeRotationY(double theta) {
  const double c = std::cos(theta), s = std::sin(theta);
  return set(c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0, 0, 0, 0, 1);
}

Matrix& Matrix::makeRotationZ(double theta) {
  const double c = std::cos(theta), s = std::sin(theta);
  return set(c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
}

Matrix& Matrix::makeRotationAxis(const Vector& axis, double angle) {
  // Uses Rodrigues' form with t = 1 - cos. axis is not normalised here, so a pure rotation needs a
  // unit axis.
  const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
  const double x = axis.x, y = axis.y, z = axis.z;
  return set(t * x * x + c, t * x * y - s * z, t * x * z + s * y, 0, t * x * y + s * z,
             t * y * y + c, t * y * z - s * x, 0, t * x * z - s * y, t * y * z + s * x,
             t * z * z + c, 0, 0, 0, 0, 1);
}

Matrix& Matrix::makeRotationFromEuler(const Vector& v, int order) {
  // a and b are the cosine and sine of x, c and d those of y, e and f those of z. Cases 0 to 5
  // follow ComponentOrder's numbering, from 0 (XYZ) to 5 (XZY).
  const double a = std::cos(v.x), b = std::sin(v.x), c = std::cos(v.y), d = std::sin(v.y),
               e = std::cos(v.z), f = std::sin(v.z);
  double m[16];
  // The current elements are loaded first because an unknown order writes no rows and keeps the
  // old upper-left block.
  load(m);
  // rows of the upper-left block; m[4 * col + row]
  auto rows = [&m](double r11, double r12, double r13, double r21, double r22, double r23,
                   double r31, double r32, double r33) {
    m[0] = r11, m[4] = r12, m[8] = r13;
    m[1] = r21, m[5] = r22, m[9] = r23;
    m[2] = r31, m[6] = r32, m[10] = r33;
  };
  switch (order) {
    case 0:
      rows(c * e, -c * f, d, a * f + b * e * d, a * e - b * f * d, -b * c, b * f - a * e * d,
           b * e + a * f * d, a * c);
      break;
    case 1:
      rows(c * e + d * f * b, d * e * b - c * f, a * d, a * f, a * e, -b, c * f * b - d * e,
           d * f + c * e * b, a * c);
      break;
    case 2:
      rows(c * e - d * f * b, -a * f, d * e + c * f * b, c * f + d * e * b, a * e,
           d * f - c * e * b, -a * d, b, a * c);
      break;
    case 3:
      rows(c * e, b * e * d - a * f, a * e * d + b * f, c * f, b * f * d + a * e, a * f * d - b * e,
           -d, b * c, a * c);
      break;
    case 4:
      rows(c * e, b * d - a * c * f, b * c * f + a * d, f, a * e, -b * e, -d * e, a * d * f + b * c,
           a * c - b * d * f);
      break;
    case 5:
      rows(c * e, -f, d * e, a * c * f + b * d, a * e, a * d * f - b * c, b * c * f - a * d, b * e,
           b * d * f + a * c);
      break;
    default:
      break;
  }
  // Every order, including unknown ones, ends with zero translation and a bottom row of (0, 0, 0,
  // 1).
  m[3] = m[7] = m[11] = 0;
  m[12] = m[13] = m[14] = 0;
  m[15] = 1;
  store(m);
  return *this;
}

Matrix& Matrix::makeRotationFromQuaternion(const Quaternion& q) {
  const double x = q.x, y = q.y, z = q.z, w = q.w;
  // Doubled components make each entry a single product: xx here is 2x², so the first diagonal
  // entry 1 - (yy + zz) is 1 - 2(y² + z²). The quaternion is used as given, without normalising.
  const double x2 = x + x, y2 = y + y, z2 = z + z;
  const double xx = x * x2, xy = x * y2, xz = x * z2;
  const double yy = y * y2, yz = y * z2, zz = z * z2;
  const double wx = w * x2, wy = w * y2, wz = w * z2;
  return set(1 - (yy + zz), xy - wz, xz + wy, 0, xy + wz, 1 - (xx + zz), yz - wx, 0, xz - wy,
             yz + wx, 1 - (xx + yy), 0, 0, 0, 0, 1);
}

Matrix& Matrix::extractRotation(const Matrix& m) {
  double s[16], e[16];
  m.load(s);
  // This matrix's own fourth row and translation column are loaded and kept; only the upper-left
  // 3x3 comes from m.
  load(e);
  // These are the reciprocal lengths of m's first three columns, and dividing by them gives unit
  // columns: a matrix scaled by (2, 2, 2) yields the unscaled rotation.
  const double sx = 1 / std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
  const double sy = 1 / std::sqrt(s[4] * s[4] + s[5] * s[5] + s[6] * s[6]);
  const double sz = 1 / std::sqrt(s[8] * s[8] + s[9] * s[9] + s[10] * s[10]);
  for (int r = 0; r < 3; ++r) {
    e[r] = s[r] * sx;
    e[4 + r] = s[4 + r] * sy;
    e[8 + r] = s[8 + r] * sz;
  }
  store(e);
  return *this;
}

namespace {
// A plain local three-component vector used for lookAt's basis.
struct V3 {
  double x, y, z;
  double length() const { return std::sqrt(x * x + y * y + z * z); }
  V3 normalized() const {
    double l = length();
    // A zero vector normalises to zero, which lookAt then tests for.
    return l == 0 ? V3{0, 0, 0} : V3{x / l, y / l, z / l};
  }
};
V3 cross3(const V3& a, const V3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
}  // namespace

// Builds a rotation whose z axis points from target to eye, with x = up × z and y = z × x. Only
// the upper-left 3x3 is written; the translation and fourth row keep their values. For eye (0, 0,
// 5), target at the origin and up (0, 1, 0), z is (0, 0, 1), x is (1, 0, 0) and y is (0, 1, 0):
// the identity rotation.
Matrix& Matrix::lookAt(const Vector& target, const Vector& eye, const Vector& up) {
  const V3 u{up.x, up.y, up.z};
  V3 z = V3{eye.x - target.x, eye.y - target.y, eye.z - target.z}.normalized();
  // When eye and target coincide, z falls back to (0, 0, 1).
  if (z.length() == 0) z.z = 1;
  V3 x = cross3(u, z).normalized();
  // An up parallel to z gives a zero cross product; nudging z.x by 0.0001, without renormalising
  // z, breaks the tie.
  if (x.length() == 0) {
    z.x += 0.0001;
    x = cross3(u, z).normalized();
  }
  const V3 y = cross3(z, x);
  double e[16];
  load(e);
  e[0] = x.x, e[1] = x.y, e[2] = x.z;
  e[4] = y.x, e[5] = y.y, e[6] = y.z;
  e[8] = z.x, e[9] = z.y, e[10] = z.z;
  store(e);
  return *this;
}

Matrix& Matrix::compose(const Vector& position, const Quaternion& quaternion, const Vector& s) {
  // The result is T(position) × R × S. Scale multiplies the rotation's columns, and the
  // translation column is written last so the scale cannot touch it.
  makeRotationFromQuaternion(quaternion);
  scale(s);
  return setPosition(position);
}

Matrix& Matrix::compose_with_origin(const Vector& position, const Vector& origin,
                                    const Quaternion& quaternion, const Vector& s) {
  // Builds T(origin) × S × R × T(-origin) × T(position), so a point moves by position first and is
  // then rotated and scaled about origin. One scratch matrix serves every step, since multiply
  // reads it fully before the next make call overwrites it.
  makeTranslation(origin.x, origin.y, origin.z);
  scale(s);
  Matrix step;
  multiply(step.makeRotationFromQuaternion(quaternion));
  multiply(step.makeTranslation(-origin.x, -origin.y, -origin.z));
  return multiply(step.makeTranslation(position.x, position.y, position.z));
}

std::shared_ptr<MatrixTransform> Matrix::decompose(VectorPtr position, QuaternionPtr quaternion,
                                                   VectorPtr scale) {
  auto rotation = create();
  double e[16];
  load(e);
  // Scales are the lengths of the first three columns, so they are never negative.
  const double sx = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
  const double sy = std::sqrt(e[4] * e[4] + e[5] * e[5] + e[6] * e[6]);
  const double sz = std::sqrt(e[8] * e[8] + e[9] * e[9] + e[10] * e[10]);
  // Null arguments are replaced by new objects, while given ones are updated in place through
  // their setters, so the caller's own vectors receive the results.
  if (!quaternion) quaternion = Quaternion::create();
  if (!position) {
    position = Vector::create(e[12], e[13], e[14]);
  } else {
    position->set_x(e[12]);
    position->set_y(e[13]);
    position->set_z(e[14]);
  }
  if (!scale) {
    scale = Vector::create(sx, sy, sz);
  } else {
    scale->set_x(sx);
    scale->set_y(sy);
    scale->set_z(sz);
  }
  // Copies every element, then divides each of the first three columns by its scale, so the
  // quaternion is read from an unscaled block.
  rotation->elements = elements;
  for (int r = 0; r < 3; ++r) {
    rotation->put(r, rotation->at(r) / sx);
    rotation->put(4 + r, rotation->at(4 + r) / sy);
    rotation->put(8 + r, rotation->at(8 + r) / sz);
  }
  quaternion->setFromRotationMatrix(*rotation);
  // The MatrixTransform is created once and refilled afterwards, so every decompose returns the
  // same object, and a result kept from an earlier call changes with the next one.
  if (_transform) {
    _transform->pos = position;
    _transform->rotation = quaternion;
    _transform->scale = scale;
  } else {
    _transform = std::make_shared<MatrixTransform>(position, quaternion, scale);
  }
  return _transform;
}

Matrix& Matrix::makeFrustum(double left, double right, double bottom, double top, double near,
                            double far) {
  // The bottom row (0, 0, -1, 0) sets the output w to -z, and c and d send z = -near to -1 and z =
  // -far to 1 after the divide.
  const double x = 2 * near / (right - left);
  const double y = 2 * near / (top - bottom);
  const double a = (right + left) / (right - left);
  const double b = (top + bottom) / (top - bottom);
  const double c = -((near + far) / (far - near));
  const double d = near * (-2 * far) / (far - near);
  return set(x, 0, a, 0, 0, y, b, 0, 0, 0, c, d, 0, 0, -1, 0);
}

Matrix& Matrix::makePerspective(double fov, double aspect, double near, double far) {
  // fov is the full vertical angle in degrees: fov 90 with near 1 gives ymax = 1, and aspect 2
  // then spans x from -2 to 2.
  const double ymax = near * std::tan(fov * 0.5 * deg_to_rad);
  const double ymin = -ymax;
  return makeFrustum(ymin * aspect, ymax * aspect, ymin, ymax, near, far);
}

Matrix& Matrix::makeOrthographic(double left, double right, double top, double bottom, double near,
                                 double far) {
  // The argument order is left, right, top, bottom. The z row sends z = -near to -1 and z = -far
  // to 1, just as x and y map their bounds onto -1 and 1.
  const double w = right - left, h = top - bottom, p = far - near;
  return set(2 / w, 0, 0, -((right + left) / w), 0, 2 / h, 0, -((top + bottom) / h), 0, 0, -2 / p,
             -((far + near) / p), 0, 0, 0, 1);
}

// ---- direction vectors ----

VectorPtr Matrix::column(int c, double sign) const {
  // Returns a new vector built from column c's upper three entries, negated when sign is negative.
  // Nothing is normalised, so a scaled matrix gives longer directions.
  if (sign < 0) return Vector::create(-at(4 * c), -at(4 * c + 1), -at(4 * c + 2));
  return Vector::create(at(4 * c), at(4 * c + 1), at(4 * c + 2));
}
// right and left use column 0, up and down column 1; backward is column 2 and forward its
// negation.
VectorPtr Matrix::right() const {
  return column(0, 1);
}
VectorPtr Matrix::left() const {
  return column(0, -1);
}
VectorPtr Matrix::up() const {
  return column(1, 1);
}
VectorPtr Matrix::down() const {
  return column(1, -1);
}
VectorPtr Matrix::backward() const {
  return column(2, 1);
}
VectorPtr Matrix::forward() const {
  return column(2, -1);
}

// ---- access by name ----

namespace {
using namespace byname;
using rt::Args;
using rt::Value;
using Builder = rt::TypeBuilder<Matrix>;

// Fetches argument i as the wanted type through operand, passing "matrix", the operation name and
// the expected kind.
const Matrix& mat(const Args& a, size_t i, const char* op) {
  return operand<Matrix>(a, i, "matrix", op, "matrix");
}
const Vector& vec(const Args& a, size_t i, const char* op) {
  return operand<Vector>(a, i, "matrix", op, "vector");
}
const Quaternion& quat(const Args& a, size_t i, const char* op) {
  return operand<Quaternion>(a, i, "matrix", op, "quaternion");
}
// Reads up to sixteen arguments row by row, where argument 4r + c is row r, column c. Each missing
// one comes from the same entry of defaults, read column-major: with identity defaults and four
// arguments, rows 2 to 4 come out as the identity's.
std::array<double, 16> sixteen(const Args& a, const Matrix& defaults) {
  std::array<double, 16> rows{};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) rows[4 * r + c] = num(a, 4 * r + c, defaults.at(4 * c + r));
  return rows;
}

void add_element_names(Builder& b) {
  static const Matrix identity_matrix;
  for (int a = 1; a <= 4; ++a) {
    for (int r = 1; r <= 4; ++r) {
      // In each name M<a><r> the first digit is the column and the second the row, at index 4(a -
      // 1) + (r - 1). So M41 is index 12, the x translation, and M12 is row 2 of column 1, the
      // reverse of toString's labels.
      const std::string name = "M" + std::to_string(a) + std::to_string(r);
      const size_t index = 4 * (a - 1) + (r - 1);
      Get<Matrix> get = [index](Matrix& m) { return Value(m.at(index)); };
      Put<Matrix> put = [index](Matrix& m, const Value& v) { m.put(index, v.to_number()); };
      // The property and the get_/set_ methods read and write elements; set_ returns the number it
      // wrote.
      b.property(name, get, put);
      b.method("get_" + name, [index](Matrix& m, const Args&) { return Value(m.at(index)); });
      b.method("set_" + name, [index](Matrix& m, const Args& args) {
        double v = num(args, 0);
        m.put(index, v);
        return Value(v);
      });
      // the plain storage behind the name: a double of its own, the identity's until written
      b.field(
          name,
          [index](Matrix& m) {
            return Value(m._plain_m ? (*m._plain_m)[index] : identity_matrix.at(index));
          },
          [index](Matrix& m, const Value& v) {
            // The first write allocates all sixteen entries at once, copied from identity_matrix,
            // and it changes only _plain_m. elements, and so the property of the same name, is
            // left unchanged.
            if (!m._plain_m) {
              m._plain_m = std::make_unique<std::array<double, 16>>();
              for (size_t i = 0; i < 16; ++i) (*m._plain_m)[i] = identity_matrix.at(i);
            }
            (*m._plain_m)[index] = v.to_number();
          });
    }
  }
}

void add_operations(Builder& b) {
  using Plain = Matrix& (Matrix::*)();
  // Registers methods in groups that share one member-function signature; each returns self of the
  // call's result.
  for (auto [name, op] : {std::pair<const char*, Plain>{"identity", &Matrix::identity},
                          {"transpose", &Matrix::transpose}}) {
    b.method(name, [op](Matrix& m, const Args&) { return self((m.*op)()); });
  }
  using OneMatrix = Matrix& (Matrix::*)(const Matrix&);
  for (auto [name, op] : {std::pair<const char*, OneMatrix>{"copy", &Matrix::copy},
                          {"multiply", &Matrix::multiply},
                          {"getInverse", &Matrix::getInverse},
                          {"copyPosition", &Matrix::copyPosition},
                          {"extractRotation", &Matrix::extractRotation}}) {
    // name is captured so each operand lookup carries this operation's name.
    b.method(name, [name, op](Matrix& m, const Args& a) { return self((m.*op)(mat(a, 0, name))); });
  }
  using OneVector = Matrix& (Matrix::*)(const Vector&);
  for (auto [name, op] : {std::pair<const char*, OneVector>{"scale", &Matrix::scale},
                          {"setPosition", &Matrix::setPosition}}) {
    b.method(name, [name, op](Matrix& m, const Args& a) { return self((m.*op)(vec(a, 0, name))); });
  }
  using Xyz = Matrix& (Matrix::*)(double, double, double);
  for (auto [name, op] : {std::pair<const char*, Xyz>{"makeTranslation", &Matrix::makeTranslation},
                          {"makeScale", &Matrix::makeScale}}) {
    b.method(name, [op](Matrix& m, const Args& a) {
      return self((m.*op)(num(a, 0), num(a, 1), num(a, 2)));
    });
  }
  using Angle = Matrix& (Matrix::*)(double);
  for (auto [name, op] : {std::pair<const char*, Angle>{"makeRotationX", &Matrix::makeRotationX},
                          {"makeRotationY", &Matrix::makeRotationY},
                          {"makeRotationZ", &Matrix::makeRotationZ},
                          {"multiplyScalar", &Matrix::multiplyScalar}}) {
    b.method(name, [op](Matrix& m, const Args& a) { return self((m.*op)(num(a, 0))); });
  }
  using Six = Matrix& (Matrix::*)(double, double, double, double, double, double);
  for (auto [name, op] : {std::pair<const char*, Six>{"makeFrustum", &Matrix::makeFrustum},
                          {"makeOrthographic", &Matrix::makeOrthographic}}) {
    b.method(name, [op](Matrix& m, const Args& a) {
      return self((m.*op)(num(a, 0), num(a, 1), num(a, 2), num(a, 3), num(a, 4), num(a, 5)));
    });
  }
  using Direction = VectorPtr (Matrix::*)() const;
  for (auto [name, op] : {std::pair<const char*, Direction>{"up", &Matrix::up},
                          {"down", &Matrix::down},
                          {"left", &Matrix::left},
                          {"right", &Matrix::right},
                          {"backward", &Matrix::backward},
                          {"forward", &Matrix::forward},
                          {"getPosition", &Matrix::getPosition}}) {
    // These return new vectors rather than the matrix itself.
    b.method(name, [op](Matrix& m, const Args&) { return Value((m.*op)()); });
  }
  b.method("set",
           [](Matrix& m, const Args& a) {
             // The defaults are zeros, so set writes 0 for each missing argument, unlike the
             // factory, whose gaps come from identity_matrix.
             static const Matrix zeros(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
             auto r = sixteen(a, zeros);
             return self(m.set(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9], r[10],
                               r[11], r[12], r[13], r[14], r[15]));
           })
      .method("clone", [](Matrix& m, const Args&) { return Value(m.clone()); })
      .method("inverse", [](Matrix& m, const Args&) { return Value(m.inverse()); })
      .method("fromArray",
              [](Matrix& m, const Args& a) {
                // Returns nothing, and elements takes the numbers exactly as given, whatever their
                // length.
                m.fromArray(numbers(rt::arg(a, 0)));
                return Value();
              })
      .method("toArray", [](Matrix& m, const Args&) { return array_of(m.toArray()); })
      .method("flattenToArray",
              [](Matrix& m, const Args& a) {
                const Value& flat = rt::arg(a, 0);
                // Without an array argument, a new 16-entry array is returned. With one, the
                // numbers are written back into it and that same value is returned.
                if (!flat.is_array()) return array_of(m.flattenToArray());
                std::vector<double> list = numbers(flat);
                write_back(flat, m.flattenToArray(list));
                return flat;
              })
      .method("flattenToArrayOffset",
              [](Matrix& m, const Args& a) {
                const Value& flat = rt::arg(a, 0);
                std::vector<double> list = numbers(flat);
                // integer(a, 1) is the offset; the list grows as flattenToArrayOffset needs and is
                // then written back whole.
                write_back(flat, m.flattenToArrayOffset(list, integer(a, 1)));
                return flat;
              })
      .method("multiplyMatrices",
              [](Matrix& m, const Args& a) {
                return self(m.multiplyMatrices(mat(a, 0, "multiplyMatrices"),
                                               mat(a, 1, "multiplyMatrices")));
              })
      .method("multiplyToArray",
              [](Matrix& m, const Args& a) {
                // The third argument receives the product; the matrix itself also holds it and is
                // what the method returns.
                const Value& out = rt::arg(a, 2);
                std::vector<double> list = numbers(out);
                m.multiplyToArray(mat(a, 0, "multiplyToArray"), mat(a, 1, "multiplyToArray"), list);
                write_back(out, list);
                return self(m);
              })
      .method("multiplyVector3Array",
              [](Matrix& m, const Args& a) {
                const Value& list_value = rt::arg(a, 0);
                std::vector<double> list = numbers(list_value);
                // The projected triples replace the list's contents, padded to a whole triple.
                write_back(list_value, m.multiplyVector3Array(list));
                return list_value;
              })
      .method("determinant", [](Matrix& m, const Args&) { return Value(m.determinant()); })
      .method("getMaxScaleOnAxis",
              [](Matrix& m, const Args&) { return Value(m.getMaxScaleOnAxis()); })
      .method("make2D",
              [](Matrix& m, const Args& a) {
                // Scale defaults to 1 and rotation, in degrees, defaults to 0.
                return self(m.make2D(num(a, 0), num(a, 1), num(a, 2, 1), num(a, 3, 0)));
              })
      .method("makeRotationAxis",
              [](Matrix& m, const Args& a) {
                return self(m.makeRotationAxis(vec(a, 0, "makeRotationAxis"), num(a, 1)));
              })
      .method(
          "makeRotationFromEuler",
          [](Matrix& m, const Args& a) {
            // integer(a, 1) is the ComponentOrder number; an unknown number keeps the old rotation
            // block.
            return self(m.makeRotationFromEuler(vec(a, 0, "makeRotationFromEuler"), integer(a, 1)));
          })
      .method("makeRotationFromQuaternion",
              [](Matrix& m, const Args& a) {
                return self(m.makeRotationFromQuaternion(quat(a, 0, "makeRotationFromQuaternion")));
              })
      .method(
          "lookAt",
          [](Matrix& m, const Args& a) {
            // The arguments are target, eye and up, in that order.
            return self(m.lookAt(vec(a, 0, "lookAt"), vec(a, 1, "lookAt"), vec(a, 2, "lookAt")));
          })
      .method("compose",
              [](Matrix& m, const Args& a) {
                return self(
                    m.compose(vec(a, 0, "compose"), quat(a, 1, "compose"), vec(a, 2, "compose")));
              })
      .method("compose_with_origin",
              [](Matrix& m, const Args& a) {
                const char* op = "compose_with_origin";
                return self(m.compose_with_origin(vec(a, 0, op), vec(a, 1, op), quat(a, 2, op),
                                                  vec(a, 3, op)));
              })
      .method("decompose",
              [](Matrix& m, const Args& a) {
                // A null from object<> makes decompose create that part itself. The result is the
                // matrix's single shared MatrixTransform.
                return Value(m.decompose(object<Vector>(rt::arg(a, 0)),
                                         object<Quaternion>(rt::arg(a, 1)),
                                         object<Vector>(rt::arg(a, 2))));
              })
      .method("makePerspective",
              [](Matrix& m, const Args& a) {
                return self(m.makePerspective(num(a, 0), num(a, 1), num(a, 2), num(a, 3)));
              })
      .method("float32array", [](Matrix& m, const Args&) { return float_value(m.float32array()); })
      .method("toString", [](Matrix& m, const Args&) { return Value(m.toString()); });
}

rt::TypeInfo build_info() {
  Builder b("calvane.Matrix");
  b.factory([](const Args& a) {
     // Constructor arguments are row-major, with gaps filled from identity_matrix, so a call with
     // no arguments copies it.
     static const Matrix identity_matrix;
     return Matrix::create(sixteen(a, identity_matrix));
   })
      .field(
          "elements", [](Matrix& m) { return array_of(m.elements.to_vector()); },
          [](Matrix& m, const Value& v) { m.elements = numbers(v); })
      .field("_transform", &Matrix::_transform)
      .field("_float32array", Get<Matrix>([](Matrix& m) { return float_value(m.constructed_floats()); }),
             Put<Matrix>([](Matrix& m, const Value& v) { m.set_constructed_floats(float_handle(v)); }));
  add_element_names(b);
  add_operations(b);
  // The listing order is elements, then the float array, then the sixteen names in row-major
  // order, then _transform. M11, M21, M31 and M41 are indices 0, 4, 8 and 12, which make up row 1.
  std::vector<std::string> listed{"elements", "_float32array"};
  for (const char* n : {"M11", "M21", "M31", "M41", "M12", "M22", "M32", "M42", "M13", "M23", "M33",
                        "M43", "M14", "M24", "M34", "M44"})
    listed.push_back(n);
  listed.push_back("_transform");
  b.listed(std::move(listed));
  return b.build();
}
}  // namespace

const rt::TypeInfo& Matrix::info() {
  // Built on the first call and shared by every Matrix afterwards; the language runs this
  // initialisation only once.
  static const rt::TypeInfo table = build_info();
  return table;
}
const rt::TypeInfo& Matrix::type_info() const {
  return info();
}

}  // namespace calvane
