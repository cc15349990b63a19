/*
 * Tests Euler angles stored in Vector's x, y and z against Quaternion and Matrix in all six
 * component orders, checking that angles survive the trip through a quaternion or a rotation
 * matrix. It also covers the identity, an order outside the six, the near-pole branch of the
 * matrix decomposition, and the vector operations that apply a quaternion, a matrix, a direction
 * transform or a projection. Those operations leave w alone, and the listener checks show that
 * component writes notify even when the result is unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "renderer/math/ComponentOrder.h"
#include "renderer/math/Matrix.h"
#include "renderer/math/Quaternion.h"
#include "renderer/math/Vector.h"

using calvane::ComponentOrder;
using calvane::Matrix;
using calvane::Quaternion;
using calvane::Vector;

namespace {
void expect_near(const Vector& v, double x, double y, double z, const std::string& what) {
  EXPECT_NEAR(v.x, x, 1e-12) << what;
  EXPECT_NEAR(v.y, y, 1e-12) << what;
  EXPECT_NEAR(v.z, z, 1e-12) << what;
}
}  // namespace

// Angles -> quaternion -> matrix -> angles, and the direct routes, agree in every order.
TEST(Euler, AllSixOrdersRoundTripThroughQuaternionAndMatrix) {
  const struct {
    int order;
    const char* name;
  } orders[] = {{ComponentOrder::XYZ, "XYZ"}, {ComponentOrder::YXZ, "YXZ"},
                {ComponentOrder::ZXY, "ZXY"}, {ComponentOrder::ZYX, "ZYX"},
                {ComponentOrder::YZX, "YZX"}, {ComponentOrder::XZY, "XZY"}};
  const Vector angles[] = {Vector(0.3, -0.5, 0.7), Vector(-1.1, 0.2, 1.3), Vector(0, 0, 0.4)};
  for (const auto& o : orders) {
    for (const Vector& a : angles) {
      const std::string what = std::string(o.name) + " " + a.toString();
      Quaternion q;
      q.setFromEuler(a, o.order);
      Matrix from_q, from_euler;
      from_q.makeRotationFromQuaternion(q);
      from_euler.makeRotationFromEuler(a, o.order);
      // Building the matrix from the quaternion and directly from the angles must give the same 16
      // entries.
      for (int i = 0; i < 16; ++i) EXPECT_NEAR(from_q.at(i), from_euler.at(i), 1e-12) << what;
      Vector back;
      back.setEulerFromRotationMatrix(from_q, o.order);
      expect_near(back, a.x, a.y, a.z, what + " via matrix");
      Vector direct;
      direct.setEulerFromQuaternion(q, o.order);
      expect_near(direct, a.x, a.y, a.z, what + " via quaternion");
    }
  }
}

TEST(Euler, IdentityGivesZeroInEveryOrderAndBadOrdersKeepButNotify) {
  for (int order = 0; order < 6; ++order) {
    Vector v(1, 2, 3);
    v.setEulerFromRotationMatrix(Matrix(), order);
    // The identity decomposes to zero angles in every order, replacing the 1, 2, 3 set before.
    expect_near(v, 0, 0, 0, "matrix " + std::to_string(order));
    v.set_xyz(1, 2, 3).setEulerFromQuaternion(Quaternion(), order);
    expect_near(v, 0, 0, 0, "quaternion " + std::to_string(order));
  }
  Vector v(1, 2, 3, 9);
  int calls = 0;
  Vector::Listen(v, [&](double) { ++calls; });
  v.setEulerFromRotationMatrix(Matrix(), 7);
  v.setEulerFromQuaternion(Quaternion(), 7);
  expect_near(v, 1, 2, 3, "order 7");
  // An unknown order keeps the values but each of the two calls still writes x, y and z through
  // their setters: 2 x 3 = 6 notifications.
  EXPECT_EQ(calls, 6);
  EXPECT_EQ(v.w, 9);
}

TEST(Euler, PoleThreshold) {
  // XYZ reads e[8]: 0.99999 is near the pole, 0.999989 is not.
  for (auto [entry, near_pole] : {std::pair{1.0, true}, {0.99999, true}, {0.999989, false}}) {
    Matrix m;
    m.put(8, entry);
    m.put(6, 0.25);
    m.put(4, 0.5);
    Vector v;
    v.setEulerFromRotationMatrix(m);
    if (near_pole) {
      // At the pole z is forced to 0 and x is taken from e[6] and the identity's 1.
      EXPECT_EQ(v.z, 0) << entry;
      EXPECT_DOUBLE_EQ(v.x, std::atan2(0.25, 1)) << entry;
    } else {
      EXPECT_DOUBLE_EQ(v.z, std::atan2(-0.5, 1)) << entry;
    }
  }
  Matrix y90;
  y90.makeRotationY(M_PI / 2);
  Vector v;
  v.setEulerFromRotationMatrix(y90, ComponentOrder::XYZ);
  // A quarter turn about y is exactly at the pole, so y is pi / 2 and z is 0.
  EXPECT_DOUBLE_EQ(v.y, M_PI / 2);
  EXPECT_EQ(v.z, 0);
}

TEST(Euler, QuaternionAndMatrixOperationsOnVectors) {
  Vector v(1, 2, 3, 7);
  v.applyQuaternion(Quaternion(0, 0, 1, 0));
  expect_near(v, -1, -2, 3, "half turn about z");
  Matrix t;
  t.makeTranslation(10, 20, 30);
  v.set_xyz(1, 2, 3).transform(t);
  expect_near(v, 11, 22, 33, "transform");
  v.set_xyz(3, 0, 4).transformDirection(t);
  // The translation is ignored and the result is normalised: (3, 0, 4) / 5.
  expect_near(v, 0.6, 0, 0.8, "direction only normalised");
  Matrix half;
  half.put(15, 2);
  v.set_xyz(2, 4, 6).applyProjection(half);
  // Entry 15 makes the fourth coordinate 2, and each of x, y and z is divided by it; w stays 7.
  expect_near(v, 1, 2, 3, "division by the fourth coordinate");
  EXPECT_EQ(v.w, 7);

  std::vector<double> told;
  v.listen_x = [&](double d) { told.push_back(d); };
  Matrix scale2;
  scale2.makeScale(2, 2, 2);
  v.set_xyz(1, 0, 0);
  told.clear();
  v.transformDirection(scale2);
  // x is written twice: 2 after the scale, then 1 after normalising.
  EXPECT_EQ(told, (std::vector<double>{2, 1}));
}
