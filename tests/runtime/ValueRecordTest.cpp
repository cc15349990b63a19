/*
 * Checks Value kinds and their conversions. Copies of a Value share the same array or record.
 * Record keeps insertion order and treats a null field as absent while still storing it. Function
 * values can be called.
 */
#include <gtest/gtest.h>

#include "runtime/Value.h"

using rt::Record;
using rt::Value;

TEST(Value, KindsAndNumberConversions) {
  EXPECT_TRUE(Value().is_null());
  EXPECT_TRUE(Value(3).is_int());
  EXPECT_TRUE(Value(3.5).is_double());
  // An int and a double of the same amount compare equal.
  EXPECT_EQ(Value(3), Value(3.0));  // numbers compare by value
  // as_int truncates 7.9 to 7.
  EXPECT_EQ(Value(7.9).as_int(), 7);
  EXPECT_THROW(Value("x").as_number(), rt::TypeError);
  // Written-by-name conversions: null counts as 0, flags need a non-zero integer.
  struct Case {
    Value v;
    double number;
    bool flag;
  };
  for (const Case& c : {Case{Value(), 0.0, false}, Case{Value(0.4), 0.4, false},
                        Case{Value(2.0), 2.0, true}, Case{Value(true), 1.0, true},
                        Case{Value(-1), -1.0, true}}) {
    EXPECT_EQ(c.v.to_number(), c.number);
    EXPECT_EQ(c.v.to_flag(), c.flag);
  }
}

TEST(Value, ContainersAreSharedByReference) {
  auto rec = Record::make({{"a", 1}});
  Value v(rec);
  Value copy = v;
  // The copy shares the record, so the write shows through rec as well.
  copy.as_record()->set("b", "two");
  EXPECT_EQ(rec->get("b"), Value("two"));

  Value arr = Value::array({1, 2});
  Value alias = arr;
  alias.as_array()->push_back(3);
  EXPECT_EQ(arr.as_array()->size(), 3u);
  // An empty RecordPtr makes a null Value, not an empty record.
  EXPECT_TRUE(Value(rt::RecordPtr()).is_null());
}

TEST(Record, KeepsInsertionOrderAndTreatsNullAsAbsent) {
  Record r{{"z", 1}, {"a", 2}, {"m", 3}};
  r.set("a", 20);  // overwriting keeps the original position
  EXPECT_EQ(r.keys(), (std::vector<std::string>{"z", "a", "m"}));
  // Setting "z" to null hides it from has, keys and size, but entries still lists it.
  r.set("z", Value());
  EXPECT_FALSE(r.has("z"));
  EXPECT_TRUE(r.get("z").is_null());
  EXPECT_EQ(r.keys(), (std::vector<std::string>{"a", "m"}));
  EXPECT_EQ(r.size(), 2u);
  EXPECT_EQ(r.entries().size(), 3u);  // the null field is still stored
  EXPECT_TRUE(r.remove("a"));
  // Removing a key that is already gone answers false.
  EXPECT_FALSE(r.remove("a"));
  r.set("q", 4);
  // A new key goes to the end of the order.
  EXPECT_EQ(r.keys(), (std::vector<std::string>{"m", "q"}));
  EXPECT_EQ(r.get("q"), Value(4));
}

TEST(Value, CallsFunctions) {
  Value f(rt::Function([](const rt::Args& a) { return Value(a.at(0).as_number() * 2); }));
  EXPECT_EQ(f.call({Value(21)}), Value(42));
}
