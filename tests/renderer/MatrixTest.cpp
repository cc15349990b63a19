/*
 * Checks the matrix type against hand-worked numbers: storage order and text, products whose
 * operands alias the result, inverse and determinant, short element lists, float copies,
 * point-mapping builders, compose and decompose, look-at, projections, and access by name through
 * the runtime registry. A small helper reads entries by row and column from the flat element list.
 * A counting matrix gives every entry a distinct value and a singular whole. A point helper
 * transforms a vector in place and compares each coordinate within 1e-12.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "renderer/RegisterTypes.h"
#include "renderer/math/Matrix.h"
#include "renderer/math/MatrixTransform.h"
#include "renderer/math/Quaternion.h"
#include "renderer/math/Vector.h"
#include "runtime/Reflect.h"

using calvane::Matrix;
using calvane::Quaternion;
using calvane::Vector;

namespace {
// Entry (row r, column c), counted from 1.
double entry(const Matrix& m, int r, int c) {
  // Elements are stored column by column, so row 2, column 1 is index 1 and row 1, column 4 is
  // index 12.
  return m.at(4 * (c - 1) + (r - 1));
}
Matrix counting() {
  // Its rows step evenly (each is the previous plus 4), so they are linearly dependent and the
  // determinant is 0.
  return Matrix(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
}
void expect_point(const Matrix& m, Vector&& p, double x, double y, double z) {
  p.transform(m);
  EXPECT_NEAR(p.x, x, 1e-12);
  EXPECT_NEAR(p.y, y, 1e-12);
  EXPECT_NEAR(p.z, z, 1e-12);
}
}  // namespace

TEST(Matrix, IdentityTextAndElementOrder) {
  EXPECT_EQ(Matrix().toString(),
            "{ 11:1, 12:0, 13:0, 14:0 }, { 21:0, 22:1, 23:0, 24:0 }, "
            "{ 31:0, 32:0, 33:1, 34:0 }, { 41:0, 42:0, 43:0, 44:1 }");
  // The constructor reads its arguments row by row while elements hold them column by column. The
  // second argument, 2, sits at index 4, and index 1 holds 5, which get_M12 returns, though the
  // text labels 2 as 12.
  Matrix m = counting();
  EXPECT_EQ(m.get_M12(), 5);
  EXPECT_EQ(m.toString().substr(0, 14), "{ 11:1, 12:2, ");
  EXPECT_EQ(m.toArray(),
            (std::vector<double>{1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16}));
  // getPosition reads indices 12 to 14, the fourth column's 4, 8 and 12, with w 1.
  auto p = m.getPosition();
  EXPECT_EQ(p->x, 4);
  EXPECT_EQ(p->y, 8);
  EXPECT_EQ(p->z, 12);
  EXPECT_EQ(p->w, 1);
}

TEST(Matrix, TextKeepsThreeDecimalsByTruncation) {
  Matrix m;
  m.set_M11(0.12345);
  m.set_M21(-0.0009);
  m.set_M31(2.5);
  // Values are cut, not rounded, to three decimals: 0.12345 prints 0.123 and -0.0009 prints 0.
  // set_M21 and set_M31 land in the text's 12 and 13 slots.
  EXPECT_EQ(m.toString().substr(0, 32), "{ 11:0.123, 12:0, 13:2.5, 14:0 }");
}

TEST(Matrix, ProductsReadBeforeWriting) {
  Matrix m = counting();
  Matrix expected;
  expected.multiplyMatrices(counting(), counting());
  // Squaring in place must match the product of two separate copies, which holds only if every
  // operand entry is read before any is written.
  m.multiply(m);
  EXPECT_EQ(m.elements, expected.elements);
  Matrix a, b;
  a.makeRotationZ(0.5);
  b.makeTranslation(3, 0, 0);
  Matrix ab, ba;
  ab.multiplyMatrices(a, b);
  ba.multiplyMatrices(b, a);
  EXPECT_NE(ab.elements, ba.elements);
  // The origin passed through a x b ends on the circle of radius 3 at angle 0.5, so b's
  // translation applies first and a's rotation after it.
  expect_point(ab, Vector(0, 0, 0), 3 * std::cos(0.5), 3 * std::sin(0.5), 0);
  std::vector<double> flat{9};
  Matrix out;
  // flat starts with one element, 9, and ends holding exactly the sixteen entries of a x b.
  out.multiplyToArray(a, b, flat);
  EXPECT_EQ(flat, ab.elements);
  b.multiplyMatrices(a, b);  // this = a x this
  EXPECT_EQ(b.elements, ab.elements);
}

TEST(Matrix, InverseOfSingularIsIdentityAndInPlaceWorks) {
  Matrix zero(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  Matrix out = counting();
  // A singular argument leaves out set to the identity rather than keeping counting's entries.
  out.getInverse(zero);
  EXPECT_EQ(out.elements, Matrix().elements);
  EXPECT_EQ(counting().determinant(), 0);
  Matrix m;
  m.makeRotationZ(0.3).scale(Vector(2, 3, 4)).setPosition(Vector(5, 6, 7));
  auto original_ptr = m.clone();
  const Matrix& original = *original_ptr;
  auto inv = m.inverse();
  EXPECT_EQ(m.elements, original.elements) << "inverse leaves the receiver";
  Matrix check;
  check.multiplyMatrices(original, *inv);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(check.at(i), Matrix().at(i), 1e-12);
  // Inverting in place, with the receiver as argument, gives the same entries as inverse().
  m.getInverse(m);
  EXPECT_EQ(m.elements, inv->elements);
  // The rotation contributes a factor of 1, so the scale alone sets the determinant: 2 x 3 x 4 =
  // 24.
  EXPECT_NEAR(original.determinant(), 24, 1e-12);
}

TEST(Matrix, ShortElementListsReadZeroAndGrow) {
  Matrix m;
  // Missing entries read zero, so M44 of a four-entry list is 0, not the identity's 1. toArray
  // pads to 16, and a write grows the list to 16.
  m.fromArray({1, 2, 3, 4});
  EXPECT_EQ(m.get_M44(), 0);
  EXPECT_EQ(m.toArray().size(), 16u);
  m.set_M44(1);
  EXPECT_EQ(m.elements.size(), 16u);

  // An empty list is a list too: every entry reads zero, and a write grows it.
  Matrix empty;
  empty.fromArray({});
  EXPECT_EQ(empty.elements.size(), 0u);
  EXPECT_EQ(empty.toArray(), std::vector<double>(16, 0.0));
  empty.set_M11(5);
  EXPECT_EQ(empty.get_M11(), 5);

  Matrix t;
  t.makeTranslation(1, 2, 3);
  std::vector<double> list{10, 20, 30, 40};
  // Each triple moves by (1, 2, 3): 10, 20, 30 becomes 11, 22, 33. The lone 40, with two missing
  // entries read as 0, becomes 41, 2, 3, growing the list to six.
  t.multiplyVector3Array(list);
  EXPECT_EQ(list, (std::vector<double>{11, 22, 33, 41, 2, 3}));

  std::vector<double> flat{7, 8, 9};
  // Sixteen entries are written from index 2, so the list grows to 18. 7 and 8 stay, and 9 becomes
  // the identity's first entry, 1.
  Matrix().flattenToArrayOffset(flat, 2);
  ASSERT_EQ(flat.size(), 18u);
  EXPECT_EQ(flat[0], 7);
  EXPECT_EQ(flat[1], 8);
  EXPECT_EQ(flat[2], 1);
}

TEST(Matrix, FloatCopiesAreNewEachTimeAndTheConstructionCopyStays) {
  Matrix m;
  // Every call returns a new view, and the float copy follows the element list's current length,
  // down to one entry after fromArray({0.1}).
  auto first = m.float32array(), second = m.float32array();
  EXPECT_NE(first.view(), second.view());
  m.set(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
  EXPECT_EQ(double(m.constructed_floats()[1]), 0) << "the constructor's copy is not refreshed";
  auto now = m.float32array();
  ASSERT_EQ(now.length(), 16);
  EXPECT_EQ(double(now[1]), 5);
  m.fromArray({0.1});
  EXPECT_EQ(m.float32array().length(), 1);
  EXPECT_FLOAT_EQ(double(m.float32array()[0]), 0.1f);
}

TEST(Matrix, Make2DAndScale) {
  Matrix m;
  m.make2D(10, 20);
  expect_point(m, Vector(0, 0, 0), 10, 20, 0);
  // The fourth argument is read in degrees: with 2 and 90, entry (1, 2) is 2 and (2, 1) is -2
  // within 1e-12.
  m.make2D(0, 0, 2, 90);
  EXPECT_NEAR(entry(m, 1, 2), 2, 1e-12);
  EXPECT_NEAR(entry(m, 2, 1), -2, 1e-12);
  Matrix s(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 1, 1, 1);
  // Scaling multiplies the first three columns by 2, 3 and 4 and leaves the fourth, so the bottom
  // row 1, 1, 1, 1 becomes 2, 3, 4, 1.
  s.scale(Vector(2, 3, 4));
  EXPECT_EQ((std::vector<double>{entry(s, 4, 1), entry(s, 4, 2), entry(s, 4, 3), entry(s, 4, 4)}),
            (std::vector<double>{2, 3, 4, 1}));
}

TEST(Matrix, BuildersMapPoints) {
  struct Case {
    const char* name;
    std::function<void(Matrix&)> build;
    double in_x, in_y, in_z;
    double x, y, z;
  };
  const double h = M_PI / 2;
  const std::vector<Case> cases = {
      {"rotation z", [h](Matrix& m) { m.makeRotationZ(h); }, 1, 0, 0, 0, 1, 0},
      {"rotation x", [h](Matrix& m) { m.makeRotationX(h); }, 0, 1, 0, 0, 0, 1},
      {"rotation y", [h](Matrix& m) { m.makeRotationY(h); }, 0, 0, 1, 1, 0, 0},
      {"axis z", [h](Matrix& m) { m.makeRotationAxis(Vector(0, 0, 1), h); }, 1, 0, 0, 0, 1, 0},
      {"translation", [](Matrix& m) { m.makeTranslation(1, 2, 3); }, 1, 1, 1, 2, 3, 4},
      {"scale", [](Matrix& m) { m.makeScale(1, 2, 3); }, 1, 1, 1, 1, 2, 3},
      {"compose_with_origin passes position through the rotation",
       [h](Matrix& m) {
         Quaternion q;
         q.setFromAxisAngle(Vector(0, 0, 1), h);
         // The quarter turn about z carries the position (1, 0, 0) to (0, 1, 0), so the origin
         // lands there rather than at (1, 0, 0).
         m.compose_with_origin(Vector(1, 0, 0), Vector(), q, Vector(1, 1, 1));
       },
       0, 0, 0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    Matrix m;
    c.build(m);
    SCOPED_TRACE(c.name);
    expect_point(m, Vector(c.in_x, c.in_y, c.in_z), c.x, c.y, c.z);
  }
}

TEST(Matrix, RotationFromEulerAndQuaternionEdges) {
  for (int order = 0; order < 6; ++order) {
    Matrix m = counting();
    // Zero angles give the identity for each order from 0 to 5, overwriting all of counting's
    // entries.
    m.makeRotationFromEuler(Vector(0, 0, 0), order);
    EXPECT_EQ(m.elements, Matrix().elements) << order;
  }
  Matrix m = counting();
  // Order 9 is none of those. The upper 3x3 block keeps counting's values, so entry (2, 3) is
  // still 7, while (1, 4) is reset to 0 and (4, 4) to 1.
  m.makeRotationFromEuler(Vector(1, 2, 3), 9);
  EXPECT_EQ(entry(m, 1, 1), 1);
  EXPECT_EQ(entry(m, 2, 3), 7) << "the 3x3 block is left alone";
  EXPECT_EQ(entry(m, 1, 4), 0);
  EXPECT_EQ(entry(m, 4, 4), 1);
  Matrix q;
  // A quaternion with a zero vector part and last component 2 still yields the identity.
  q.makeRotationFromQuaternion(Quaternion(0, 0, 0, 2));
  EXPECT_EQ(q.elements, Matrix().elements);
}

TEST(Matrix, ComposeAndDecompose) {
  Matrix m;
  m.compose(Vector(1, 2, 3), Quaternion(), Vector(2, 2, 2));
  // Translation (1, 2, 3) fills the fourth column and scale 2 the diagonal.
  EXPECT_EQ(m.elements, Matrix(2, 0, 0, 1, 0, 2, 0, 2, 0, 0, 2, 3, 0, 0, 0, 1).elements);
  auto first = m.decompose();
  EXPECT_TRUE(first->pos->equals(Vector(1, 2, 3)));
  EXPECT_TRUE(first->scale->equals(Vector(2, 2, 2)));
  EXPECT_TRUE(first->rotation->equals(Quaternion()));
  auto old_pos = first->pos;
  auto second = m.decompose();
  EXPECT_EQ(first, second) << "the record is reused";
  EXPECT_NE(second->pos, old_pos) << "null arguments give new objects";

  Matrix mirror;
  mirror.makeScale(-1, 1, 1);
  // A negative scale is not recovered: mirroring in x decomposes to scale (1, 1, 1).
  EXPECT_TRUE(mirror.decompose()->scale->equals(Vector(1, 1, 1)));

  // given objects are written through their setters: position first, then scale
  auto pos = Vector::create();
  auto scale = Vector::create();
  std::vector<std::string> order;
  pos->listen_x = [&](double v) { order.push_back("pos.x=" + std::to_string(int(v))); };
  scale->listen_x = [&](double) { order.push_back("scale.x"); };
  // With no rotation object given, the position is written before the scale, as the listeners'
  // order records.
  m.decompose(pos, nullptr, scale);
  EXPECT_EQ(order, (std::vector<std::string>{"pos.x=1", "scale.x"}));
}

TEST(Matrix, LookAtDegenerateCases) {
  Matrix m;
  m.setPosition(Vector(7, 8, 9));
  // With eye and target equal, backward falls back to (0, 0, 1), and index 12 keeps the position's
  // 7.
  m.lookAt(Vector(1, 1, 1), Vector(1, 1, 1), Vector(0, 1, 0));
  EXPECT_EQ(m.backward()->toString(), "{ x:0, y:0, z:1 }");
  EXPECT_EQ(m.at(12), 7) << "translation kept";
  // Looking straight along up, backward gets x nudged to 0.0001, and right is up crossed with that
  // backward, normalized.
  m.lookAt(Vector(0, 0, 0), Vector(0, 5, 0), Vector(0, 1, 0));
  auto z = m.backward();
  EXPECT_DOUBLE_EQ(z->x, 0.0001);
  EXPECT_DOUBLE_EQ(z->y, 1);
  Vector expected_x;
  expected_x.cross(Vector(0, 1, 0), *z).normalize();
  EXPECT_TRUE(m.right()->equals(expected_x));
}

TEST(Matrix, ProjectionsAndDirections) {
  Matrix o;
  // Width 800 gives 2 / 800 = 0.0025 and an x offset of -1. Height 600 gives -2 / 600 with a y
  // offset of 1. The depth bounds 1000 and -1000 span 2000, giving 0.001, and cancel in the
  // offset, 0.
  o.makeOrthographic(0, 800, 0, 600, 1000, -1000);
  EXPECT_DOUBLE_EQ(entry(o, 1, 1), 0.0025);
  EXPECT_DOUBLE_EQ(entry(o, 2, 2), -2.0 / 600);
  EXPECT_DOUBLE_EQ(entry(o, 2, 4), 1);
  EXPECT_DOUBLE_EQ(entry(o, 3, 3), 0.001);
  EXPECT_DOUBLE_EQ(entry(o, 1, 4), -1);
  EXPECT_DOUBLE_EQ(entry(o, 3, 4), 0);
  Matrix p;
  // A 90 degree field with aspect 1 gives unit x and y scale. Depths 1 and 100 give (100 + 1) / (1
  // - 100) = -101 / 99 and 2 x 100 x 1 / (1 - 100) = -200 / 99.
  p.makePerspective(90, 1, 1, 100);
  EXPECT_NEAR(entry(p, 1, 1), 1, 1e-12);
  EXPECT_NEAR(entry(p, 2, 2), 1, 1e-12);
  EXPECT_DOUBLE_EQ(entry(p, 3, 3), -101.0 / 99);
  EXPECT_DOUBLE_EQ(entry(p, 3, 4), -200.0 / 99);
  EXPECT_EQ(entry(p, 4, 3), -1);
  EXPECT_EQ(entry(p, 4, 4), 0);
  EXPECT_EQ(Matrix().up()->toString(), "{ x:0, y:1, z:0 }");
  EXPECT_TRUE(Matrix().down()->equals(Vector(0, -1, 0)));
  EXPECT_TRUE(Matrix().forward()->equals(Vector(0, 0, -1)));
}

TEST(Matrix, ByNameElementsPropertiesAndPlainFields) {
  calvane::register_types();
  auto m = std::static_pointer_cast<Matrix>(
      rt::ClassRegistry::instance().create("calvane.Matrix", {rt::Value(2), rt::Value()}));
  EXPECT_EQ(m->get_M11(), 2);
  EXPECT_EQ(m->get_M21(), 0) << "null takes the identity's value";
  // Property access goes through the element list, while plain access uses a separate field of the
  // same name, so 9 written plainly leaves elements[1] at 5.
  rt::set(*m, "M12", rt::Value(5), rt::Access::Property);
  EXPECT_EQ(m->elements[1], 5);
  rt::set(*m, "M12", rt::Value(9), rt::Access::Plain);
  EXPECT_EQ(m->elements[1], 5) << "the plain field is separate storage";
  EXPECT_EQ(rt::get(*m, "M12", rt::Access::Plain).as_number(), 9);
  EXPECT_EQ(rt::get(*m, "M22", rt::Access::Plain).as_number(), 1);
  rt::Value list = rt::Value::array({rt::Value(1), rt::Value(2)});
  // Called by name, flattenToArray grows the two-entry runtime array to sixteen, with the matrix's
  // first entry, 2, at index 0.
  rt::call(*m, "flattenToArray", {list});
  EXPECT_EQ(list.as_array()->size(), 16u);
  EXPECT_EQ((*list.as_array())[0].as_number(), 2);
}
