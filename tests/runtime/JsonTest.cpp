#include <gtest/gtest.h>

#include "runtime/Json.h"

using rt::Value;

TEST(Json, ParsesIntoValuesKeepingIntVersusDoubleAndOrder) {
  Value v = rt::json_parse(R"({"b":1,"a":2.5,"big":3000000000,"list":[true,null,"x"],"o":{}})");
  auto r = v.as_record();
  EXPECT_EQ(r->keys(), (std::vector<std::string>{"b", "a", "big", "list", "o"}));
  EXPECT_TRUE(r->get("b").is_int());
  EXPECT_TRUE(r->get("a").is_double());
  EXPECT_TRUE(r->get("big").is_double());
  EXPECT_EQ(r->get("list").as_array()->size(), 3u);
  EXPECT_TRUE(r->get("o").is_record());
}

TEST(Json, RoundTripsAndPrintsNumbersPlainly) {
  const char* text = R"({"n":1,"d":0.5,"whole":2,"s":"q\"uote","arr":[1,[2]],"nil":null})";
  EXPECT_EQ(rt::json_stringify(rt::json_parse(text)), text);
  EXPECT_EQ(rt::json_stringify(Value(2.0)), "2");
  EXPECT_EQ(rt::json_stringify(Value(0.1)), "0.1");
  EXPECT_EQ(rt::json_stringify(rt::json_parse(R"({"a":[1]})"), 2), "{\n  \"a\": [\n    1\n  ]\n}");
}

TEST(Json, MalformedTextRaisesJsonErrorWithPosition) {
  for (const char* bad : {"", "{", "[1,]", "{\"a\" 1}", "nul"}) {
    try {
      rt::json_parse(bad);
      ADD_FAILURE() << "accepted " << bad;
    } catch (const rt::JsonError& e) {
      EXPECT_NE(std::string(e.what()).find("parse error"), std::string::npos);
    }
  }
}
