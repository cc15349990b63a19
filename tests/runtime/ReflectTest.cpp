/*
 * Checks the reflection layer on a small Probe class. Its TypeInfo is built once through
 * TypeBuilder and holds a factory, two plain fields, a property over the field x, two methods, a
 * static function and the listed field order. The tests read, write and call members by name
 * through rt::get, rt::set and rt::call. They also create objects by dotted name through
 * ClassRegistry.
 */
#include <gtest/gtest.h>

#include "runtime/Reflect.h"

namespace {
// Counts the arguments passed to the static "count", so a test can see that it ran.
size_t probe_statics = 0;

// A small class with a plain field and a property over the same name, as the value types have.
struct Probe : rt::Object {
  double x = 0;
  bool flag = false;
  // Each call of set_x adds one, which shows whether a write went through the setter.
  int notified = 0;
  double get_x() const { return x; }
  double set_x(double v) {
    x = v;
    ++notified;
    return x;
  }
  const rt::TypeInfo& type_info() const override;
};

const rt::TypeInfo& probe_info() {
  // A function-local static, so the TypeInfo is built on first use and then shared by every Probe.
  static const rt::TypeInfo info =
      rt::TypeBuilder<Probe>("test.Probe")
          .factory([](const rt::Args& a) {
            auto p = std::make_shared<Probe>();
            // The factory's first argument becomes x through to_number.
            p->x = rt::arg(a, 0).to_number();
            return p;
          })
          .field("x", &Probe::x)
          .field("flag", &Probe::flag)
          .property("x", &Probe::get_x, &Probe::set_x)
          .method("twice", [](Probe& p, const rt::Args&) { return rt::Value(p.x * 2); })
          .method("clear", [](Probe& p, const rt::Args&) { p.x = 0; })
          .static_fn("count", [](const rt::Args& a) { probe_statics += a.size(); })
          .listed({"x", "flag"})
          .build();
  return info;
}
const rt::TypeInfo& Probe::type_info() const { return probe_info(); }
}  // namespace

TEST(Reflect, PropertyModeRunsTheSetterPlainModeDoesNot) {
  Probe p;
  // Property mode goes through set_x, so notified becomes 1. Plain mode then writes the field
  // directly and leaves notified at 1.
  ASSERT_TRUE(rt::set(p, "x", rt::Value(3), rt::Access::Property));
  EXPECT_EQ(p.notified, 1);
  ASSERT_TRUE(rt::set(p, "x", rt::Value(5), rt::Access::Plain));
  EXPECT_EQ(p.notified, 1);
  EXPECT_EQ(rt::get(p, "x").as_number(), 5);
  // For an unknown name, set answers false and get answers null.
  EXPECT_FALSE(rt::set(p, "nope", rt::Value(1)));
  EXPECT_TRUE(rt::get(p, "nope").is_null());
}

TEST(Reflect, ConvertsNumbersAndFlagsWrittenByName) {
  Probe p;
  rt::set(p, "x", rt::Value());  // null counts as 0
  EXPECT_EQ(p.x, 0);
  // As the cases show, 0.7 and null write false, while 2 and text write true.
  for (auto [v, expected] : {std::pair{rt::Value(0.7), false}, {rt::Value(2), true},
                             {rt::Value(), false}, {rt::Value("text"), true}}) {
    rt::set(p, "flag", v);
    EXPECT_EQ(p.flag, expected);
  }
}

TEST(Reflect, OperationsReadAsBoundFunctionsAndRegistryCreatesByDottedName) {
  rt::ClassRegistry::instance().add(probe_info());
  auto obj = rt::ClassRegistry::instance().create("test.Probe", {rt::Value(4)});
  rt::Value twice = rt::get(*obj, "twice");
  ASSERT_TRUE(twice.is_function());
  EXPECT_EQ(twice.call().as_number(), 8);
  EXPECT_EQ(rt::call(*obj, "twice").as_number(), 8);
  // An unknown method name or an unregistered class name throws ReflectError instead of answering
  // null.
  EXPECT_THROW(rt::call(*obj, "missing"), rt::ReflectError);
  EXPECT_THROW(rt::ClassRegistry::instance().create("test.Missing"), rt::ReflectError);
  EXPECT_EQ(rt::fields_of(*obj), (std::vector<std::string>{"x", "flag"}));
  // reset empties the registry, so later tests do not find test.Probe.
  rt::ClassRegistry::instance().reset();
  EXPECT_EQ(rt::ClassRegistry::instance().find("test.Probe"), nullptr);
}

TEST(Reflect, OperationsThatGiveNothingBackAnswerNull) {
  Probe p;
  p.x = 4;
  rt::Value answer = rt::call(p, "clear");
  EXPECT_TRUE(answer.is_null());
  EXPECT_EQ(p.x, 0);
  const rt::TypeInfo& info = probe_info();
  ASSERT_EQ(info.statics.size(), 1u);
  probe_statics = 0;
  // A static that returns nothing answers null when called, and it saw both arguments.
  EXPECT_TRUE(info.statics[0].call({rt::Value(1), rt::Value(2)}).is_null());
  EXPECT_EQ(probe_statics, 2u);
}

TEST(Reflect, RecordsAreReadAndWrittenAsMaps) {
  rt::Value rec(rt::Record::make({{"a", 1}}));
  EXPECT_TRUE(rt::set(rec, "b", rt::Value(2)));
  EXPECT_EQ(rt::get(rec, "b").as_number(), 2);
}
