/*
 * Tests vesk::Log's static settings and the text of the debug and log error types. Log state is
 * static, so each test ends with Log::reset, which restores level 1, width 16 and no filter.
 */
#include <gtest/gtest.h>

#include "engine/core/DebugError.h"
#include "engine/core/Log.h"
#include "runtime/Reflect.h"

TEST(CoreLog, SpacingPadsToTheFileColumn) {
  struct Case {
    int width;
    std::string file;
    size_t spaces;
  } cases[] = {{16, "0123456789", 2}, {16, "012345678901", 0}, {16, "0123456789012345", 0},
               {16, "", 12},          {4, "a", 0},             {4, "", 0}};
  for (const auto& c : cases) {
    vesk::Log::_log_width = c.width;
    EXPECT_EQ(vesk::Log::_get_spacing(c.file), std::string(c.spaces, ' ')) << c.file;
  }
  vesk::Log::reset();
  EXPECT_EQ(vesk::Log::_level, 1);
  EXPECT_EQ(vesk::Log::_log_width, 16);
  EXPECT_FALSE(vesk::Log::_filter.has_value());
}

TEST(CoreLog, SettingsByNameStoreNullAsZero) {
  vesk::Log log;
  const auto* level = log.type_info().find_static("_level");
  ASSERT_NE(level, nullptr);
  // Called by name with a null value, the static `_level` setter stores 0. Called with no
  // arguments it reads the value back.
  level->call({rt::Value()});
  EXPECT_EQ(vesk::Log::_level, 0);
  EXPECT_EQ(level->call({}).as_int(), 0);
  vesk::Log::reset();
}

TEST(CoreLog, ErrorsReadAsCaseAndText) {
  // what() reads "case(text)". index() is the position of the case: null_assertion is 1.
  EXPECT_STREQ(vesk::DebugError(vesk::DebugError::assertion, "x > 0").what(), "assertion(x > 0)");
  EXPECT_STREQ(vesk::DebugError(vesk::DebugError::null_assertion, "y").what(),
               "null_assertion(y)");
  EXPECT_EQ(vesk::DebugError(vesk::DebugError::null_assertion, "y").index(), 1);
  EXPECT_STREQ(vesk::LogError(vesk::LogError::RequireString, "z").what(), "RequireString(z)");
}
