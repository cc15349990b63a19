// The platform's assertion errors, the null check of its services and the log settings.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/api/Debug.h"

using zerv::api::Debug;
using zerv::api::DebugError;
using zerv::api::ErrorValue;
using zerv::api::LogError;

// Each error value reports its case index, its text form and its argument, and what() joins the
// text form and the argument with ": ", e.g. "DebugError.assertion: x > 0".
TEST(DebugError, ErrorValuesCarryTheirCaseIndexAndText) {
  struct Case {
    ErrorValue error;
    int32_t index;
    const char* text_form;
    const char* argument;
  };
  const Case cases[] = {
      {DebugError::assertion("x > 0"), DebugError::Case::assertion, "DebugError.assertion",
       "x > 0"},
      {DebugError::null_assertion("_id was null"), DebugError::Case::null_assertion,
       "DebugError.null_assertion", "_id was null"},
      {LogError::RequireString("name"), LogError::Case::RequireString, "LogError.RequireString",
       "name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text_form);
    EXPECT_EQ(c.error.index(), c.index);
    EXPECT_EQ(c.error.toString(), c.text_form);
    EXPECT_EQ(c.error.argument(), c.argument);
    EXPECT_EQ(std::string(c.error.what()), std::string(c.text_form) + ": " + c.argument);
  }
}

// An empty shared_ptr, a null pointer, an empty optional and a default rt::Value raise. Values
// that hold something pass, whatever they hold.
TEST(DebugError, NullCheckRaisesNullAssertionNamingTheArgument) {
  int value = 1;
  const std::pair<std::function<void()>, bool> cases[] = {
      {[] { DebugError::check_not_null(std::shared_ptr<int>(), "_id"); }, true},
      {[] { DebugError::check_not_null(static_cast<const char*>(nullptr), "_id"); }, true},
      {[] { DebugError::check_not_null(std::optional<std::string>(), "_id"); }, true},
      {[] { DebugError::check_not_null(rt::Value(), "_id"); }, true},
      {[] { DebugError::check_not_null(std::make_shared<int>(1), "_id"); }, false},
      {[&] { DebugError::check_not_null(&value, "_id"); }, false},
      {[] { DebugError::check_not_null(std::optional<std::string>(""), "_id"); }, false},
      {[] { DebugError::check_not_null(rt::Value(0), "_id"); }, false},
  };
  // Indexing by position lets SCOPED_TRACE name which case failed.
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const auto& [check, raises] = cases[i];
    if (!raises) {
      EXPECT_NO_THROW(check());
      continue;
    }
    try {
      check();
      // Reached only if check() returned, so a raising case that fails to raise is reported. Any
      // other exception type escapes the catch and fails the test.
      ADD_FAILURE() << "no error raised";
    } catch (const DebugError& e) {
      EXPECT_EQ(e.index(), DebugError::Case::null_assertion);
      // The argument is the checked name followed by " was null".
      EXPECT_EQ(e.argument(), "_id was null");
    }
  }
}

// The padding is the width minus 4 minus the name's length, floored at zero. At width 16, "ab"
// gives 16-4-2=10 and a 13-character name gives 0. Widths of 4 and -5 also give 0.
TEST(Debug, SpacingPadsANameToTheLogWidth) {
  // The Debug settings are static and shared between tests, so each test starts and ends with
  // reset().
  Debug::reset();
  struct Case {
    int32_t width;
    std::string name;
    size_t spaces;
  };
  const Case cases[] = {
      {16, "ab", 10},
      {16, "", 12},
      {16, "twelve chars", 0},
      {16, "thirteen char", 0},
      {20, "ab", 14},
      {4, "", 0},
      {-5, "a", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " '" + c.name + "'");
    Debug::_log_width = c.width;
    EXPECT_EQ(Debug::_get_spacing(c.name), std::string(c.spaces, ' '));
  }
  Debug::reset();
}

TEST(Debug, OtherSettingsChangeNothingAndResetRestoresDefaults) {
  Debug::_level = 5;
  Debug::_filter = std::vector<std::string>{"io"};
  Debug::_exclude = std::vector<std::string>{"gl"};
  // The level, filter and exclude settings leave the spacing at the default width of 16, as
  // reset() leaves it.
  EXPECT_EQ(Debug::_get_spacing("ab"), std::string(10, ' '));
  Debug::_log_width = 30;
  Debug::reset();
  EXPECT_EQ(Debug::_level, 1);
  EXPECT_FALSE(Debug::_filter.has_value());
  EXPECT_FALSE(Debug::_exclude.has_value());
  EXPECT_EQ(Debug::_log_width, 16);
}
