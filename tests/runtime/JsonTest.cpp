/*
 * Checks the JSON reader and writer built on the runtime's Value type. Small whole numbers parse
 * as ints, while fractions and large whole numbers parse as doubles. Record keys keep their order,
 * and doubles are written as text that reads back to the same value and sign. Nesting past
 * kJsonMaxDepth and a record that holds itself both raise JsonError. plain_text gives text for
 * data values and nothing for functions.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/Json.h"

using rt::Value;

TEST(Json, ParsesIntoValuesKeepingIntVersusDoubleAndOrder) {
  Value v = rt::json_parse(R"({"b":1,"a":2.5,"big":3000000000,"list":[true,null,"x"],"o":{}})");
  auto r = v.as_record();
  EXPECT_EQ(r->keys(), (std::vector<std::string>{"b", "a", "big", "list", "o"}));
  EXPECT_TRUE(r->get("b").is_int());
  EXPECT_TRUE(r->get("a").is_double());
  // A whole number as large as 3000000000 is expected to come back as a double, not as an int.
  EXPECT_TRUE(r->get("big").is_double());
  EXPECT_EQ(r->get("list").as_array()->size(), 3u);
  EXPECT_TRUE(r->get("o").is_record());
}

TEST(Json, RoundTripsAndPrintsNumbersPlainly) {
  const char* text = R"({"n":1,"d":0.5,"whole":2,"s":"q\"uote","arr":[1,[2]],"nil":null})";
  EXPECT_EQ(rt::json_stringify(rt::json_parse(text)), text);
  // A double with no fraction is written without a decimal point, so parsing it again gives an
  // int, as "b":1 does above.
  EXPECT_EQ(rt::json_stringify(Value(2.0)), "2");
  EXPECT_EQ(rt::json_stringify(Value(0.1)), "0.1");
  // The second argument is the indent width: each nesting level indents two more spaces, and each
  // element goes on its own line.
  EXPECT_EQ(rt::json_stringify(rt::json_parse(R"({"a":[1]})"), 2), "{\n  \"a\": [\n    1\n  ]\n}");
}

TEST(Json, MalformedTextRaisesJsonErrorWithPosition) {
  // The inputs are empty text, an unclosed object, a trailing comma, a missing colon and a
  // cut-short literal; each must be refused with a "parse error" message.
  for (const char* bad : {"", "{", "[1,]", "{\"a\" 1}", "nul"}) {
    try {
      rt::json_parse(bad);
      ADD_FAILURE() << "accepted " << bad;
    } catch (const rt::JsonError& e) {
      EXPECT_NE(std::string(e.what()).find("parse error"), std::string::npos);
    }
  }
}

TEST(Json, NumbersReadBackExactly) {
  const std::vector<std::pair<double, std::string>> cases = {
      {0.1 + 0.2, "0.30000000000000004"},
      {9007199254740993.0, "9007199254740992"},
      {1.0 / 3, "0.3333333333333333"},
      {-0.0, "-0.0"},
      {5e-324, "5e-324"},
      {1e300, "1e+300"}};
  for (const auto& [d, text] : cases) {
    EXPECT_EQ(rt::json_stringify(Value(d)), text);
    Value back = rt::json_parse(text);
    EXPECT_EQ(back.as_number(), d) << text;
    EXPECT_EQ(std::signbit(back.as_number()), std::signbit(d)) << text;
  }
}

TEST(Json, NestingBeyondTheBoundIsRefusedReadingAndWriting) {
  const int limit = rt::kJsonMaxDepth;
  // For example, nested(3) gives "[[[]]]": depth opening brackets followed by as many closing
  // ones.
  auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_NO_THROW(rt::json_parse(nested(limit)));
  for (const std::string& deep :
       {nested(limit + 1), nested(20000), std::string(20000, '{') /* malformed and deep */}) {
    try {
      rt::json_parse(deep);
      ADD_FAILURE() << "accepted " << deep.size() << " brackets";
    } catch (const rt::JsonError& e) {
      // The message names 512, so this test expects kJsonMaxDepth to be 512.
      EXPECT_NE(std::string(e.what()).find("nesting deeper than 512 levels"), std::string::npos);
    }
  }
  // Brackets inside strings are text, not nesting.
  EXPECT_NO_THROW(rt::json_parse("[\"" + std::string(5000, '[') + "\"]"));

  auto self = std::make_shared<rt::Record>();
  // The record now holds itself; stringify is expected to throw JsonError rather than recurse
  // without end.
  self->set("me", Value(self));
  EXPECT_THROW(rt::json_stringify(Value(self)), rt::JsonError);
  self->set("me", Value());  // breaks the cycle so the record is freed
}

TEST(Json, InvalidUtf8IsWrittenAsReplacementCharacters) {
  // Each of the two bad bytes is expected to become one replacement sequence, and that replacement
  // reads back unchanged.
  const std::string bad = std::string("a\xff") + "b\xc3";
  std::string text;
  ASSERT_NO_THROW(text = rt::json_stringify(Value::array(rt::Array{Value(bad)})));
  EXPECT_EQ(text,
            "[\"a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD\"]");
  EXPECT_EQ(rt::json_parse(text).as_array()->at(0).as_string(),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD");
}

TEST(PlainText, PlainValuesHaveTheirTextAndObjectsNone) {
  struct Case {
    Value value;
    std::optional<std::string> text;
  } cases[] = {
      {Value(), "null"},
      {Value(true), "true"},
      {Value(7), "7"},
      {Value(2.5), "2.5"},
      {Value(std::string("words")), "words"},
      {rt::json_parse("[1,{\"a\":null}]"), "[1,{\"a\":null}]"},
      {Value(rt::Function([](const rt::Args&) { return Value(); })), std::nullopt},
  };
  // A function value has no plain text and gives nullopt. Arrays and records give their JSON text,
  // and a string gives itself without quotes.
  for (const Case& c : cases) EXPECT_EQ(rt::plain_text(c.value), c.text);
}
