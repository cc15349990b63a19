/*
 * Tests for Quaternion covering several areas: the identity default, a constructor that leaves the
 * Euler vector at zero until a setter runs, and the order in which component listeners fire. They
 * also cover the _construct, ignore_listeners and ignore_euler flags, arithmetic edge cases, slerp
 * and the degree-based toeuler. Log and expect_q are shared helpers, and each test builds its own
 * quaternions, so no state carries from one test to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "renderer/math/Matrix.h"
#include "renderer/math/Quaternion.h"
#include "renderer/math/Vector.h"
#include "runtime/Number.h"

using calvane::Matrix;
using calvane::Quaternion;
using calvane::Vector;

namespace {
// Sine and cosine of 45 degrees, so (0, 0, s45, c45) is a quarter turn about z, because w holds
// the cosine of half the angle.
const double s45 = std::sin(M_PI / 4), c45 = std::cos(M_PI / 4);

// Records the names of the component listeners in the order they fire.
struct Log {
  std::vector<std::string> calls;
  // Replaces all four listeners on q. The lambdas capture this, so the Log must outlive any
  // notification q sends.
  void hook(Quaternion& q) {
    q.listen_x = [this](double) { calls.push_back("x"); };
    q.listen_y = [this](double) { calls.push_back("y"); };
    q.listen_z = [this](double) { calls.push_back("z"); };
    q.listen_w = [this](double) { calls.push_back("w"); };
  }
};
// Compares with a 1e-12 tolerance because the trigonometric results are not exact.
void expect_q(const Quaternion& q, double x, double y, double z, double w) {
  EXPECT_NEAR(q.x, x, 1e-12);
  EXPECT_NEAR(q.y, y, 1e-12);
  EXPECT_NEAR(q.z, z, 1e-12);
  EXPECT_NEAR(q.w, w, 1e-12);
}
}  // namespace

TEST(Quaternion, NewAndCloneKeepAStaleZeroEuler) {
  Quaternion q;
  expect_q(q, 0, 0, 0, 1);
  EXPECT_EQ(q.toString(), "{ x:0, y:0, z:0, w:1 }");
  Quaternion turn(0, 0, s45, c45);
  EXPECT_EQ(turn.euler->toString(), "{ x:0, y:0, z:0 }");
  EXPECT_EQ(turn.clone()->euler->toString(), "{ x:0, y:0, z:0 }");
  // Setting w to the value it already holds still refreshes the Euler vector, which yields z =
  // pi/2 for this quarter turn.
  turn.set_w(c45);
  EXPECT_NEAR(turn.euler->z, M_PI / 2, 1e-12);
}

TEST(Quaternion, SetterFlags) {
  Quaternion q;
  Log log;
  log.hook(q);
  // While _construct is set, a setter neither notifies listeners nor refreshes the Euler vector.
  q._construct = true;
  q.set_y(0.5);
  EXPECT_TRUE(log.calls.empty());
  EXPECT_EQ(q.euler->y, 0) << "no refresh while constructing";
  q._construct = false;
  // ignore_listeners only silences notifications; the Euler refresh still happens.
  q.ignore_listeners = true;
  q.set_y(0.5);
  EXPECT_TRUE(log.calls.empty());
  EXPECT_NE(q.euler->y, 0) << "refreshed even when listeners are ignored";
}

TEST(Quaternion, BulkRuleTellsTwiceAroundOneRefresh) {
  Quaternion q;
  Log log;
  log.hook(q);
  int refreshes = 0;
  // A refresh is observed through the Euler vector's own z listener.
  q.euler->listen_z = [&](double) {
    ++refreshes;
    log.calls.push_back("euler");
  };
  // With ignore_euler set, a bulk set notifies all four components, refreshes the Euler vector
  // once, notifies all four again, and clears the flag.
  q.ignore_euler = true;
  q.set(0, 0, s45, c45);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"x", "y", "z", "w", "euler", "x", "y", "z", "w"}));
  EXPECT_FALSE(q.ignore_euler);
  EXPECT_EQ(refreshes, 1);
}

TEST(Quaternion, WhichListenersEachOperationTells) {
  struct Case {
    const char* name;
    std::function<void(Quaternion&)> op;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"set_xyz never tells w",
       [](Quaternion& q) { q.set_xyz(1, 2, 3); },
       {"x", "y", "z", "x", "y", "z"}},
      {"conjugate never tells w",
       [](Quaternion& q) { q.conjugate(); },
       {"x", "y", "z", "x", "y", "z"}},
      {"multiplyScalar once each",
       [](Quaternion& q) { q.multiplyScalar(2); },
       {"x", "y", "z", "w"}},
      {"bad Euler order still tells twice",
       [](Quaternion& q) { q.setFromEuler(Vector(1, 2, 3), 6); },
       {"x", "y", "z", "w", "x", "y", "z", "w"}},
  };
  // A fresh quaternion and log for each case keeps the sequences from mixing.
  for (const Case& c : cases) {
    Quaternion q;
    Log log;
    log.hook(q);
    c.op(q);
    EXPECT_EQ(log.calls, c.expected) << c.name;
  }
}

TEST(Quaternion, ArithmeticEdges) {
  Quaternion z4(0, 0, 0, 0);
  // A zero-length quaternion normalizes to the identity rather than to NaNs; (0, 0, 0, 2) scales
  // down to w = 1.
  expect_q(z4.normalize(), 0, 0, 0, 1);
  Quaternion two(0, 0, 0, 2);
  expect_q(two.normalize(), 0, 0, 0, 1);
  Quaternion id;
  // Conjugating the identity negates zeros into -0. These compare equal to 0 but keep the sign
  // bit, and toString prints them as "-0".
  id.conjugate();
  EXPECT_EQ(id.x, 0);
  EXPECT_TRUE(std::signbit(id.x));
  EXPECT_EQ(id.toString(), "{ x:-0, y:-0, z:-0, w:1 }");
  Quaternion a;
  // Only the given entries are taken, so z and w become 0 and the result is not the identity.
  a.fromArray({1, 2});
  expect_q(a, 1, 2, 0, 0);
  Quaternion bad(1, 2, 3, 4);
  // Order 6 is not recognised, so the components are left unchanged, although the listeners are
  // still told twice.
  bad.setFromEuler(Vector(1, 2, 3), 6);
  expect_q(bad, 1, 2, 3, 4);
  Quaternion m(5, 5, 5, 5);
  m.setFromRotationMatrix(Matrix());
  expect_q(m, 0, 0, 0, 1);
  EXPECT_TRUE(m.equals(*m.clone()));
  Quaternion nan(std::nan(""), 0, 0, 1);
  // NaN never equals itself, so equals is not reflexive here.
  EXPECT_FALSE(nan.equals(nan));
}

TEST(Quaternion, Slerp) {
  Quaternion q;
  // Halfway from the identity to a 90 degree turn is a 45 degree turn, so the half angle is pi/8.
  q.slerp(Quaternion(0, 0, s45, c45), 0.5);
  expect_q(q, 0, 0, std::sin(M_PI / 8), std::cos(M_PI / 8));

  Quaternion same(0, 0, s45, c45);
  same.slerp(Quaternion(0, 0, s45, c45), 0.7);
  expect_q(same, 0, 0, s45, c45);

  Quaternion neg;
  // The negated target is the same rotation; slerp flips it onto the near side and ends at the
  // positive form.
  neg.slerp(Quaternion(0, 0, -s45, -c45), 1);
  expect_q(neg, 0, 0, s45, c45);  // towards the negated target

  Quaternion far;
  // A t of 2 extrapolates to 180 degrees about z, where sin(pi/2) = 1 and cos(pi/2) = 0.
  far.slerp(Quaternion(0, 0, s45, c45), 2);
  expect_q(far, 0, 0, 1, 0);  // a half turn: past the target

  Quaternion qa, qb(0, 0, s45, c45);
  // The static Slerp writes its result into qm, overwriting the 9s, and returns that same pointer.
  auto qm = Quaternion::create(9, 9, 9, 9);
  EXPECT_EQ(Quaternion::Slerp(qa, qb, qm, 1), qm);
  expect_q(*qm, 0, 0, s45, c45);
  // Add returns a new quaternion and leaves both operands as they were.
  auto sum = Quaternion::Add(qa, qb);
  expect_q(qa, 0, 0, 0, 1);
  expect_q(*sum, 0, 0, s45, 1 + c45);
}

TEST(Quaternion, ToEulerUsesTheSystemDegreeFactor) {
  Quaternion q(0, 0, s45, c45);
  // toeuler converts to degrees with the system's factor: a quarter turn about z reads as just
  // over 90, within 1e-9.
  auto e = q.toeuler();
  EXPECT_GT(e->z, 90);
  EXPECT_NEAR(e->z, 90, 1e-9);
  EXPECT_EQ(q.euler->z, 0) << "toeuler changes nothing";
}
