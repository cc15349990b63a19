#pragma once
// calvane::Matrix: a 4x4 matrix of doubles stored by columns: entry (row r, column c), counted
// from 1, is elements[4(c-1) + (r-1)]; the translation sits in elements 12, 13, 14 and points
// are column vectors (p maps to M p). The constructor and `set` take entries row first.
// `elements` normally holds 16 entries; a shorter list (from fromArray or a write by name) reads
// as 0 past its end and grows when written past its end.
// Matrices have no listeners. Operations change the receiver and return it for chaining; the
// products read every operand entry before writing, so an operand may be the receiver.
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/api/buffers/Float32Array.h"
#include "renderer/math/Forward.h"
#include "renderer/math/HotPool.h"
#include "renderer/math/MatrixElements.h"
#include "runtime/Object.h"

namespace calvane {

// The M-properties: the first digit is the column, the second the row (M12 is elements[1]).
#define CALVANE_MATRIX_PROPERTY(a, b) \
  double get_M##a##b() const {        \
    return at(4 * (a - 1) + (b - 1)); \
  }                                   \
  double set_M##a##b(double v) {      \
    put(4 * (a - 1) + (b - 1), v);    \
    return v;                         \
  }

class Matrix : public rt::Object {
 public:
  MatrixElements elements;
  std::shared_ptr<MatrixTransform> _transform;

  // A 32-bit copy of the elements as the constructor left them; nothing refreshes it.
  const zerv::api::buffers::Float32Array& constructed_floats() const;
  void set_constructed_floats(zerv::api::buffers::Float32Array f);

  // Entries in row order; the defaults make the identity.
  explicit Matrix(double n11 = 1, double n12 = 0, double n13 = 0, double n14 = 0, double n21 = 0,
                  double n22 = 1, double n23 = 0, double n24 = 0, double n31 = 0, double n32 = 0,
                  double n33 = 1, double n34 = 0, double n41 = 0, double n42 = 0, double n43 = 0,
                  double n44 = 1);
  ~Matrix() override;
  static MatrixPtr create() { return make_hot<Matrix>(); }
  // Row-order entries.
  static MatrixPtr create(const std::array<double, 16>& rows);

  // Element i (0..15 by columns); 0 past the end of the list.
  double at(size_t i) const { return i < elements.size() ? elements[i] : 0.0; }
  // Writes element i, growing the list with zeros when it is short.
  void put(size_t i, double v);
  // All sixteen elements into/out of a plain array. Inline: a cleaning moves five matrices'
  // numbers for every moved sprite, and a full list is a fixed 128-byte copy.
  [[gnu::always_inline]] void load(double out[16]) const {
    if (elements.size() >= 16) [[likely]] {
      std::memcpy(out, elements.data(), 16 * sizeof(double));
      return;
    }
    load_short(out);
  }
  [[gnu::always_inline]] void store(const double in[16]) {
    if (elements.size() < 16) [[unlikely]]
      elements.resize(16, 0.0);
    std::memcpy(elements.data(), in, 16 * sizeof(double));
  }

  CALVANE_MATRIX_PROPERTY(1, 1)
  CALVANE_MATRIX_PROPERTY(1, 2)
  CALVANE_MATRIX_PROPERTY(1, 3)
  CALVANE_MATRIX_PROPERTY(1, 4)
  CALVANE_MATRIX_PROPERTY(2, 1)
  CALVANE_MATRIX_PROPERTY(2, 2)
  CALVANE_MATRIX_PROPERTY(2, 3)
  CALVANE_MATRIX_PROPERTY(2, 4)
  CALVANE_MATRIX_PROPERTY(3, 1)
  CALVANE_MATRIX_PROPERTY(3, 2)
  CALVANE_MATRIX_PROPERTY(3, 3)
  CALVANE_MATRIX_PROPERTY(3, 4)
  CALVANE_MATRIX_PROPERTY(4, 1)
  CALVANE_MATRIX_PROPERTY(4, 2)
  CALVANE_MATRIX_PROPERTY(4, 3)
  CALVANE_MATRIX_PROPERTY(4, 4)

  // ---- storage, copies, text ----
  Matrix& set(double n11, double n12, double n13, double n14, double n21, double n22, double n23,
              double n24, double n31, double n32, double n33, double n34, double n41, double n42,
              double n43, double n44);
  Matrix& identity();
  Matrix& copy(const Matrix& m);
  MatrixPtr clone() const;
  void fromArray(const std::vector<double>& a);
  std::vector<double> toArray() const;
  std::vector<double>& flattenToArray(std::vector<double>& flat) const;
  std::vector<double> flattenToArray() const;
  std::vector<double>& flattenToArrayOffset(std::vector<double>& flat, int offset) const;
  std::string toString() const;
  // A new 32-bit float array of the elements as they are now.
  zerv::api::buffers::Float32Array float32array() const;

  // ---- arithmetic ----
  Matrix& multiply(const Matrix& m);
  Matrix& multiplyMatrices(const Matrix& a, const Matrix& b);
  Matrix& multiplyToArray(const Matrix& a, const Matrix& b, std::vector<double>& r);
  Matrix& multiplyScalar(double s);
  std::vector<double>& multiplyVector3Array(std::vector<double>& a) const;
  double determinant() const;
  Matrix& transpose();
  // The inverse of m, or the identity when m is singular (no error).
  Matrix& getInverse(const Matrix& m);
  MatrixPtr inverse() const;
  Matrix& scale(const Vector& v);
  double getMaxScaleOnAxis() const;
  Matrix& setPosition(const Vector& v);
  VectorPtr getPosition() const;
  Matrix& copyPosition(const Matrix& m);
  // rotation in degrees
  Matrix& make2D(double x, double y, double scale = 1, double rotation = 0);

  // ---- builders ----
  Matrix& makeTranslation(double x, double y, double z);
  Matrix& makeScale(double x, double y, double z);
  Matrix& makeRotationX(double theta);
  Matrix& makeRotationY(double theta);
  Matrix& makeRotationZ(double theta);
  Matrix& makeRotationAxis(const Vector& axis, double angle);
  Matrix& makeRotationFromEuler(const Vector& v, int order = 0);
  Matrix& makeRotationFromQuaternion(const Quaternion& q);
  Matrix& extractRotation(const Matrix& m);
  Matrix& lookAt(const Vector& target, const Vector& eye, const Vector& up);
  Matrix& compose(const Vector& position, const Quaternion& quaternion, const Vector& scale);
  Matrix& compose_with_origin(const Vector& position, const Vector& origin,
                              const Quaternion& quaternion, const Vector& scale);
  // Fills (or creates, for a null argument) position, rotation and scale from this matrix and
  // returns this matrix's reused MatrixTransform record.
  std::shared_ptr<MatrixTransform> decompose(VectorPtr position = nullptr,
                                             QuaternionPtr quaternion = nullptr,
                                             VectorPtr scale = nullptr);
  Matrix& makeFrustum(double left, double right, double bottom, double top, double near,
                      double far);
  // fov in degrees
  Matrix& makePerspective(double fov, double aspect, double near, double far);
  // note: top before bottom
  Matrix& makeOrthographic(double left, double right, double top, double bottom, double near,
                           double far);

  // ---- direction vectors: raw columns (not normalised), w 0 ----
  VectorPtr right() const;
  VectorPtr left() const;
  VectorPtr up() const;
  VectorPtr down() const;
  VectorPtr backward() const;
  VectorPtr forward() const;

  // Shared by reference: copies are made only on purpose (clone).
  Matrix(const Matrix&) = delete;
  Matrix& operator=(const Matrix&) = delete;

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& info();

  // Plain-field storage of the M-names by name: separate doubles that no operation reads,
  // made only when first written.
  std::unique_ptr<std::array<double, 16>> _plain_m;

 private:
  VectorPtr column(int c, double sign) const;
  // load for a list shorter than sixteen: 0 past its end.
  void load_short(double out[16]) const;

  // Most matrices are made as the identity and never asked for this copy: theirs is made when
  // first asked for (an array of its own for each matrix, as before).
  mutable zerv::api::buffers::Float32Array _float32array;
  mutable bool _float32array_pending = false;
};

#undef CALVANE_MATRIX_PROPERTY

}  // namespace calvane
