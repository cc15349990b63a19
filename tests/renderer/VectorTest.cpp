/*
 * Unit tests for Vector and the Vec operator functions. They check default values and the string
 * form, the order of per-axis listener calls for each mutating operation, arithmetic results,
 * listener-free copies from clone and the statics, and reflective access by name through the
 * runtime registry. Most table cases run one operation on a fresh Vector(5, 6, 7, 8). The test
 * then compares either the listener log that a Recorder collected or the final coordinates.
 * calvane::register_types must run before the registry can create "calvane.Vector" by name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "renderer/RegisterTypes.h"
#include "renderer/math/Error.h"
#include "renderer/math/Vec.h"
#include "renderer/math/Vector.h"
#include "runtime/Number.h"
#include "runtime/Reflect.h"

using calvane::Vec;
using calvane::Vector;
using calvane::VectorPtr;

namespace {
// Records every listener call as "x=1" etc.
struct Recorder {
  // Listener messages in firing order, each number formatted by rt::number_to_string.
  std::vector<std::string> calls;
  // Overwrites any listeners already on v and captures this, so the Recorder must outlive every
  // later mutation of v.
  void hook(Vector& v) {
    v.listen_x = [this](double d) { calls.push_back("x=" + rt::number_to_string(d)); };
    v.listen_y = [this](double d) { calls.push_back("y=" + rt::number_to_string(d)); };
    v.listen_z = [this](double d) { calls.push_back("z=" + rt::number_to_string(d)); };
  }
};
// Checks all four components separately, so one failure still reports every axis that differs.
void expect_xyzw(const Vector& v, double x, double y, double z, double w) {
  EXPECT_DOUBLE_EQ(v.x, x);
  EXPECT_DOUBLE_EQ(v.y, y);
  EXPECT_DOUBLE_EQ(v.z, z);
  EXPECT_DOUBLE_EQ(v.w, w);
}
}  // namespace

TEST(Vector, NewIsZeroWithoutListenersAndPrintsBraces) {
  Vector v;
  expect_xyzw(v, 0, 0, 0, 0);
  EXPECT_FALSE(v.listen_x);
  // toString prints only x, y and z; the second check shows that w = 9 is left out.
  EXPECT_EQ(v.toString(), "{ x:0, y:0, z:0 }");
  EXPECT_EQ(Vector(0, 0.5, -2, 9).toString(), "{ x:0, y:0.5, z:-2 }");
}

TEST(Vector, BatchOperationsStoreEverythingBeforeTheFirstListener) {
  auto v = Vector::create(1, 2, 3);
  std::vector<double> seen;
  // Snapshots all three components when x is announced; getting 11, 22, 33 proves add stored y and
  // z before it fired the first listener.
  v->listen_x = [&](double) { seen = {v->x, v->y, v->z}; };
  v->add(Vector(10, 20, 30));
  EXPECT_EQ(seen, (std::vector<double>{11, 22, 33}));
}

TEST(Vector, ListenerSettingIgnoreStopsTheRestAndTheFlagStays) {
  Vector v;
  Recorder r;
  r.hook(v);
  // Replaces the Recorder's x hook; setting ignore_listeners here must suppress the y and z calls
  // of the same set_xyz and stay true afterwards.
  v.listen_x = [&](double) {
    r.calls.push_back("x");
    v.ignore_listeners = true;
  };
  v.set_xyz(1, 2, 3);
  EXPECT_EQ(r.calls, (std::vector<std::string>{"x"}));
  EXPECT_TRUE(v.ignore_listeners);
}

TEST(Vector, NotificationRulesByOperation) {
  struct Case {
    const char* name;
    std::function<void(Vector&)> op;
    std::vector<std::string> expected;
  };
  // Because each case starts from (5, 6, 7), divide_xyz() with defaults and lerp by -1 toward zero
  // both re-announce 5, 6, 7. set_length(5) on (3, 4, 0) announces the normalized 0.6, 0.8, 0 and
  // then the scaled 3, 4, 0.
  const std::vector<Case> cases = {
      {"set notifies x y z only, w silently",
       [](Vector& v) { v.set(1, 2, 3, 4); },
       {"x=1", "y=2", "z=3"}},
      {"w alone notifies nothing", [](Vector& v) { v.w = 7; }, {}},
      {"set_xy leaves z alone", [](Vector& v) { v.set_xy(1, 2); }, {"x=1", "y=2"}},
      {"divide_xyz without arguments still notifies",
       [](Vector& v) { v.divide_xyz(); },
       {"x=5", "y=6", "z=7"}},
      {"divideScalar by 0 gives zeros",
       [](Vector& v) { v.divideScalar(0); },
       {"x=0", "y=0", "z=0"}},
      {"set_length notifies twice",
       [](Vector& v) { v.set_xyz(3, 4, 0), v.set_length(5); },
       {"x=3", "y=4", "z=0", "x=0.6", "y=0.8", "z=0", "x=3", "y=4", "z=0"}},
      {"lerp -1 changes nothing but notifies",
       [](Vector& v) { v.lerp(Vector(0, 0, 0), -1); },
       {"x=5", "y=6", "z=7"}},
      {"set_xyz calls in order", [](Vector& v) { v.set_xyz(1, 2, 3); }, {"x=1", "y=2", "z=3"}},
  };
  for (const Case& c : cases) {
    Vector v(5, 6, 7, 8);
    Recorder r;
    r.hook(v);
    c.op(v);
    EXPECT_EQ(r.calls, c.expected) << c.name;
  }
}

TEST(Vector, ConstructFlagSilencesOnlySingleSetters) {
  Vector v;
  Recorder r;
  r.hook(v);
  // With _construct set, set_x stores 2.4 and int_x truncates it to 2 without any calls. set_xyz
  // and int_ still notify, giving 3 + 3 = 6 calls.
  v._construct = true;
  v.set_x(2.4);
  v.int_x();
  EXPECT_TRUE(r.calls.empty());
  EXPECT_DOUBLE_EQ(v.x, 2);
  v.set_xyz(1, 2, 3);
  v.int_();
  EXPECT_EQ(r.calls.size(), 6u);
}

TEST(Vector, SingleSetterReturnsTheValueAListenerLeft) {
  Vector v;
  // set_x returns v.x as read after its listener ran, so 42 comes back instead of the argument 1.
  v.listen_x = [&v](double) { v.x = 42; };
  EXPECT_EQ(v.set_x(1), 42);
}

TEST(Vector, ListenerReplacedWhileRunningKeepsRunningSafely) {
  Vector v;
  int calls = 0;
  v.listen_x = [&](double) {
    // Clears the slot from inside its own call; the count of 1 shows that the second set_x finds
    // no listener.
    v.listen_x = nullptr;  // destroys the stored closure
    ++calls;
  };
  v.set_x(1);
  v.set_x(2);
  EXPECT_EQ(calls, 1);
}

TEST(Vector, ArithmeticResultsTable) {
  struct Case {
    const char* name;
    std::function<void(Vector&)> op;
    double x, y, z;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // Worked numbers: truncating (3, 4, 0), whose length is 5, to 2.5 scales it by 0.5 to (1.5, 2).
  // Weight 10 moves 5 a tenth of the way to 15, giving 6. Weight 0 is treated as 1e-8, so x
  // becomes 1e8. int_ maps 2.5, -2.5, -1.5 to 3, -2, -1. set_angle2D(0) on (3, 4, 12) puts the 3D
  // length 13 into x and keeps z = 12.
  const std::vector<Case> cases = {
      {"truncate 10 keeps length 5", [](Vector& v) { v.set_xyz(3, 4, 0).truncate(10); }, 3, 4, 0},
      {"truncate 2.5", [](Vector& v) { v.set_xyz(3, 4, 0).truncate(2.5); }, 1.5, 2, 0},
      {"lerp 2 lands on other", [](Vector& v) { v.lerp(Vector(1, 2, 3), 2); }, 1, 2, 3},
      {"weighted average 1 jumps", [](Vector& v) { v.weighted_average_xy(10, 20, 1); }, 10, 20, 7},
      {"weighted average 10 moves a tenth",
       [](Vector& v) { v.weighted_average_xyz(15, 16, 17, 10); }, 6, 7, 8},
      {"weight 0 counts as 1e-8",
       [](Vector& v) { v.set_xyz(0, 0, 0).weighted_average_xy(1, 0, 0); },
       (1e-8 - 1) * 0 / 1e-8 + 1 / 1e-8, 0, 0},
      {"int rounds halves up", [](Vector& v) { v.set_xyz(2.5, -2.5, -1.5).int_(); }, 3, -2, -1},
      {"normalize zero stays zero", [](Vector& v) { v.set_xyz(0, 0, 0).normalize(); }, 0, 0, 0},
      {"angle2D 0 uses 3D length", [](Vector& v) { v.set_xyz(3, 4, 12).set_angle2D(0); }, 13, 0,
       12},
      {"cross with receiver as first argument",
       [](Vector& v) { v.set_xyz(1, 0, 0).cross(v, Vector(0, 1, 0)); }, 0, 0, 1},
      {"degrees", [](Vector& v) { v.set_xyz(1, 2, 0).degrees(); }, 57.29577951308238,
       114.59155902616476, 0},
      {"divide by zero vector", [](Vector& v) { v.set_xyz(1, -1, 2).divide(Vector()); }, inf, -inf,
       inf},
      {"multiply_xyz defaults to 1", [](Vector& v) { v.multiply_xyz(2); }, 10, 6, 7},
  };
  for (const Case& c : cases) {
    // w starts at 8 so that every case can check it is untouched.
    Vector v(5, 6, 7, 8);
    c.op(v);
    EXPECT_DOUBLE_EQ(v.x, c.x) << c.name;
    EXPECT_DOUBLE_EQ(v.y, c.y) << c.name;
    EXPECT_DOUBLE_EQ(v.z, c.z) << c.name;
    EXPECT_EQ(v.w, 8) << c.name << ": w is never touched";
  }
}

TEST(Vector, QueriesAndNewVectors) {
  // equals also compares w, and a NaN component makes a vector unequal to itself.
  EXPECT_FALSE(Vector(1, 2, 3, 0).equals(Vector(1, 2, 3, 1)));
  Vector nan(std::nan(""), 0, 0);
  EXPECT_FALSE(nan.equals(nan));
  EXPECT_DOUBLE_EQ(Vector(0, 1).get_angle2D(), M_PI / 2);
  EXPECT_DOUBLE_EQ(Vector(-1, 0).get_angle2D(), M_PI);
  EXPECT_DOUBLE_EQ(Vector(0, 0).rotationTo(Vector(0, 1)), -180);
  EXPECT_DOUBLE_EQ(Vector(0, 0).rotationTo(Vector(1, 0)), -270);
  // Unlike in-place normalize on zero, get_normalized of the zero vector gives NaN in x and a new
  // vector with w = 0.
  auto n = Vector().get_normalized();
  EXPECT_TRUE(std::isnan(n->x));
  EXPECT_EQ(n->w, 0);
  Vector v(1, 2, 0, 5);
  // Degrees returns a new vector that keeps w = 5 and leaves v unchanged, while Add and Cross
  // below return w = 0.
  auto d = Vector::Degrees(v);
  expect_xyzw(*d, 57.29577951308238, 114.59155902616476, 0, 5);
  expect_xyzw(v, 1, 2, 0, 5);
  expect_xyzw(*Vector::Add(Vector(1, 2, 3, 4), Vector(10, 20, 30, 40)), 11, 22, 33, 0);
  expect_xyzw(*Vector::Cross(Vector(1, 0, 0, 3), Vector(0, 1, 0, 3)), 0, 0, 1, 0);
  // Dividing by scalar 0 gives 1/0 = inf, 0/0 = NaN and -1/0 = -inf.
  auto d0 = Vector::Divide(Vector(1, 0, -1), 0);
  EXPECT_TRUE(std::isinf(d0->x) && std::isnan(d0->y) && std::isinf(d0->z));
}

TEST(Vector, CloneAndStaticsHaveNoListeners) {
  Vector v(1, 2, 3, 4);
  int calls = 0;
  // Listen installs one callback on all three axes, so set_xyz counts 3; passing nullptr clears
  // them again.
  Vector::Listen(v, [&](double) { ++calls; });
  auto c = v.clone();
  EXPECT_FALSE(c->listen_x || c->listen_y || c->listen_z);
  expect_xyzw(*c, 1, 2, 3, 4);
  Vector::Add(v, v);
  EXPECT_EQ(calls, 0);
  v.set_xyz(1, 2, 3);
  EXPECT_EQ(calls, 3);
  Vector::Listen(v, nullptr);
  v.set_xyz(1, 2, 3);
  EXPECT_EQ(calls, 3);
}

TEST(Vector, ByNameAccess) {
  // Creation by name with a null second argument leaves y at 0, and the omitted w is 0.
  calvane::register_types();
  auto v = std::static_pointer_cast<Vector>(rt::ClassRegistry::instance().create(
      "calvane.Vector", {rt::Value(1), rt::Value(), rt::Value(3)}));
  expect_xyzw(*v, 1, 0, 3, 0);
  std::vector<double> told;
  rt::set(*v, "listen_x", rt::Value(rt::Function([&](const rt::Args& a) {
    told.push_back(a[0].as_number());
    return rt::Value();
  })));
  // Property access goes through the setter and notifies; Plain writes the field without
  // notifying, so only 9 is told.
  rt::set(*v, "x", rt::Value(9), rt::Access::Property);
  rt::set(*v, "x", rt::Value(8), rt::Access::Plain);
  EXPECT_EQ(told, std::vector<double>{9});
  EXPECT_EQ(v->x, 8);
  rt::set(*v, "length", rt::Value(), rt::Access::Property);  // null counts as 0
  EXPECT_EQ(v->get_length(), 0);
  EXPECT_EQ(rt::get(*v, "lengthsq").as_number(), 0);
  // Reflected field names in their declared order, including the computed properties.
  EXPECT_EQ(rt::fields_of(*v),
            (std::vector<std::string>{"x", "y", "z", "w", "length", "lengthsq", "angle2D",
                                      "normalized", "inverted", "ignore_listeners", "_construct"}));
  // add refuses null before changing anything
  v->set(1, 2, 3, 4);
  // A null operand throws calvane::Error before any component changes, which the check of 1, 2, 3,
  // 4 afterwards confirms.
  try {
    rt::call(*v, "add", {rt::Value()});
    FAIL();
  } catch (const calvane::Error& e) {
    EXPECT_STREQ(e.what(), "vector.add other was handed in as null");
  }
  expect_xyzw(*v, 1, 2, 3, 4);
  // "int" called by name returns the same object it changed.
  EXPECT_EQ(rt::call(*v, "int").object_as<Vector>(), v);
  // The static Add can also be reached by looking it up on an instance.
  auto sum = rt::get(*v, "Add").call({rt::Value(v), rt::Value(v)}).object_as<Vector>();
  expect_xyzw(*sum, 2, 4, 6, 0);
}

TEST(Vec, OperatorFunctionsTable) {
  struct Case {
    const char* name;
    rt::Args args;
    double x, y, z, w;
  };
  // Wraps a new Vector in rt::Value; w defaults to 0.
  auto vec = [](double x, double y, double z, double w = 0) {
    return rt::Value(Vector::create(x, y, z, w));
  };
  const double inf = std::numeric_limits<double>::infinity();
  // Every operator result has w = 0 whatever the operands' w. _add_scalar given only a vector
  // returns its xyz unchanged.
  const std::vector<Case> cases = {
      {"_new", {}, 0, 0, 0, 0},
      {"_new", {1, 2}, 1, 2, 0, 0},
      {"_new", {1, 2, 3, 4}, 1, 2, 3, 4},
      {"_add", {vec(1, 2, 3, 4), vec(10, 20, 30, 40)}, 11, 22, 33, 0},
      {"_subtract", {vec(5, 7, 9), vec(1, 2, 3)}, 4, 5, 6, 0},
      {"_subtract_scalar", {vec(5, 5, 5), 2}, 3, 3, 3, 0},
      {"_divide_scalar", {vec(1, 2, 3), 2}, 0.5, 1, 1.5, 0},
      {"_divide_scalar_int", {vec(1, 2, 3), 2}, 0.5, 1, 1.5, 0},
      {"_multiply_scalar_int", {vec(1, 2, 3), 3}, 3, 6, 9, 0},
      {"_multiply_scalar", {vec(1, 2, 3), 3.0}, 3, 6, 9, 0},
      {"_add_scalar", {vec(1, 2, 3, 4)}, 1, 2, 3, 0},
      {"_multiply", {vec(1, 2, 3), vec(2, 2, 2)}, 2, 4, 6, 0},
      {"_divide", {vec(1, -1, 2), vec(0, 0, 0)}, inf, -inf, inf, 0},
  };
  for (const Case& c : cases) {
    // Looks up each operator function by name among Vec's statics and unwraps the returned Vector.
    auto out = Vec::info().find_static(c.name)->call(c.args).object_as<Vector>();
    ASSERT_TRUE(out) << c.name;
    expect_xyzw(*out, c.x, c.y, c.z, c.w);
  }
  // operands are only read
  auto a = Vector::create(1, 2, 3);
  int calls = 0;
  Vector::Listen(*a, [&](double) { ++calls; });
  // _subtract returns a new object, does not change a and fires none of its listeners.
  auto same = Vec::_subtract(*a, *a);
  EXPECT_NE(same, a);
  expect_xyzw(*a, 1, 2, 3, 0);
  EXPECT_EQ(calls, 0);
  // operator+ on two Vectors gives the same fresh result as Add.
  expect_xyzw(*(*a + *a), 2, 4, 6, 0);
}
