/*
 * Checks how native entry points are named, registered, replaced and called, and how the library
 * loader traces its loads. A full name joins a base name and an argument count with two
 * underscores. An EntryPoint built from module, base name and count reaches whatever is registered
 * under that full name when it is called. Entries registered as MULT receive all their arguments
 * packed into one array.
 */
#include <cstdlib>

#include "PlatformTestSupport.h"
#include "platform/EntryPoint.h"

using zerv::api::EntryPoint;
using zerv::api::Libs;
using zerv::native::NativeEntryPoints;

namespace {
class NativeEntryPointsTest : public platform_test::PlatformTest {};
}  // namespace

TEST_F(NativeEntryPointsTest, FullNamesCarryTheArgumentCountOrMult) {
  struct Case {
    int count;
    const char* name;
  } cases[] = {
      {0, "f__0"}, {2, "f__2"}, {5, "f__5"}, {6, "f__MULT"}, {NativeEntryPoints::MULT, "f__MULT"}};
  // Counts 0 to 5 keep their digit. Six already switches to MULT, and so does the MULT constant
  // itself.
  for (const auto& c : cases) EXPECT_EQ(NativeEntryPoints::full_name("f", c.count), c.name);
}

TEST_F(NativeEntryPointsTest, TheBackendFamiliesAreRegisteredUnderTheirNames) {
  for (const char* name :
       {"zerv_init__2", "zerv_shutdown__0", "zerv_timestamp__0", "zerv_app_path__0",
        "zerv_pref_path__2", "zerv_io_add_watch__1", "zerv_io_remove_watch__1",
        "zerv_io_dialog_open__2", "zerv_io_dialog_save__2", "zerv_io_dialog_folder__1",
        "zerv_io_url_open__1"})
    EXPECT_TRUE(NativeEntryPoints::find(name)) << name;
}

TEST_F(NativeEntryPointsTest, AFakeReplacesAnEntryPointUntilReset) {
  EntryPoint timestamp("zerv", "zerv_timestamp", 0);
  // The EntryPoint above was built before this fake existed, yet it returns 42. It therefore
  // resolves the current registration at call time.
  NativeEntryPoints::add("zerv_timestamp", 0, [](const rt::Args&) { return rt::Value(42.0); });
  EXPECT_EQ(timestamp().as_number(), 42.0);
  // reset drops the fake and brings back the registered clock.
  NativeEntryPoints::reset();
  EXPECT_NE(timestamp().as_number(), 42.0);  // the real clock again
}

TEST_F(NativeEntryPointsTest, EntryPointsCanBeEnteredUnderTheirFullName) {
  // This is registered directly under its full name. The EntryPoint below asks with count -1 and
  // three arguments, and gets 1: the size of the single packed array.
  NativeEntryPoints::add_named("zerv_thing__MULT",
                               [](const rt::Args& a) { return rt::Value(int(a.size())); });
  EXPECT_EQ(EntryPoint("zerv", "zerv_thing", -1)(1, 2, 3).as_int(), 1);
}

TEST_F(NativeEntryPointsTest, MultEntryPointsReceiveTheirArgumentsAsOneArray) {
  rt::Args seen;
  NativeEntryPoints::add("seven", NativeEntryPoints::MULT, [&](const rt::Args& a) {
    seen = a;
    return rt::Value();
  });
  // Seven arguments land on the MULT registration as one array of 7, as the assertions below
  // check.
  EntryPoint seven("zerv", "seven", 7);
  seven(1, 2, 3, 4, 5, 6, 7);
  ASSERT_EQ(seen.size(), 1u);
  ASSERT_TRUE(seen[0].is_array());
  EXPECT_EQ(seen[0].as_array()->size(), 7u);
  EXPECT_EQ((*seen[0].as_array())[6].as_int(), 7);
}

TEST_F(NativeEntryPointsTest, CallingAMissingEntryPointIsANullFunctionError) {
  EntryPoint missing("zerv", "not_there", 1);
  // An EntryPoint with nothing registered converts to false, and calling it anyway throws
  // rt::TypeError.
  EXPECT_FALSE(missing);
  try {
    missing(1);
    FAIL() << "no error";
  } catch (const rt::TypeError& e) {
    EXPECT_STREQ(e.what(), "Null Function Pointer");
  }
}

TEST_F(NativeEntryPointsTest, LoaderTracesOnlyTheFirstLoadOfALibraryWhenAsked) {
  // With ZERV_LOAD_DEBUG set, the first load of "zerv" prints where it was found and what it
  // yielded. A second load from the same library prints nothing.
  setenv("ZERV_LOAD_DEBUG", "1", 1);
  testing::internal::CaptureStdout();
  EXPECT_TRUE(Libs::load("zerv", "zerv_init", 2));
  std::string first = testing::internal::GetCapturedStdout();
  testing::internal::CaptureStdout();
  EXPECT_TRUE(Libs::load("zerv", "zerv_shutdown", 0));
  std::string second = testing::internal::GetCapturedStdout();
  // The variable is unset before the reset, so the last load checks that the loader stays silent
  // without it.
  unsetenv("ZERV_LOAD_DEBUG");
  EXPECT_EQ(first, "Got result ./zerv\nResult : <function>\n");
  EXPECT_EQ(second, "");
  EXPECT_EQ(Libs::moduleNames().at("zerv"), "./zerv");

  testing::internal::CaptureStdout();
  Libs::reset();
  EXPECT_FALSE(Libs::load("zerv", "nothing", 0));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // silent without the variable
}
