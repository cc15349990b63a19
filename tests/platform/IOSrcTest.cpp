/*
 * Tests the native file-handle entry points, which are looked up by name through
 * NativeEntryPoints. Opening a path with a mode gives a numeric handle, and write, read, seek,
 * tell and close take that handle plus item sizes, counts or offsets. Each test works on one
 * scratch file in the temp folder, and TearDown removes it. Failures come back as values: null
 * from open and -1 from the handle calls, while byte data of the wrong kind raises. A separate
 * test checks how binary_mode adds "b" to fopen modes.
 */
#include <filesystem>
#include <utility>

#include "PlatformTestSupport.h"
#include "platform/api/buffers/ArrayBuffer.h"
#include "platform/api/buffers/Uint8Array.h"
#include "platform/native/IoSource.h"

namespace fs = std::filesystem;
using zerv::api::buffers::ArrayBuffer;
using zerv::api::buffers::Uint8Array;

namespace {
class IOSrcTest : public platform_test::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    // The process id in the name keeps concurrent runs of this test binary from sharing one file;
    // removing a path that was never written does not throw.
    path = (fs::temp_directory_path() / ("zerv_iosrc_" + std::to_string(::getpid()))).string();
  }
  void TearDown() override {
    fs::remove(path);
    PlatformTest::TearDown();
  }
  rt::Value call(const std::string& name, rt::Args args) {
    // Entry points are looked up by name on every call; the number after the double underscore
    // matches the count of arguments each call here passes.
    return (*zerv::native::NativeEntryPoints::find(name))(args);
  }
  std::string path;
};
}  // namespace

TEST_F(IOSrcTest, WritesReadsSeeksAndTellsThroughHandles) {
  rt::Value out = call("zerv_iosrc_from_file__2", {path, "wb"});
  ASSERT_TRUE(out.is_number());
  // Arguments are handle, data, item size and item count, and the result counts whole items: 4 x 2
  // writes all eight bytes and returns 2.
  EXPECT_EQ(call("zerv_iosrc_file_write__4", {out, "abcdefgh", 4, 2}).as_int(), 2);
  // The text holds only 2 bytes, so of 5 one-byte items just 2 are written, and the file ends as
  // ten bytes, abcdefgh then xy.
  EXPECT_EQ(call("zerv_iosrc_file_write__4", {out, "xy", 1, 5}).as_int(), 2)
      << "only what the text holds";
  EXPECT_EQ(call("zerv_iosrc_file_close__1", {out}).as_int(), 0);

  rt::Value in = call("zerv_iosrc_from_file__2", {path, "rb"});
  EXPECT_EQ(call("zerv_iosrc_file_tell__1", {in}).as_int(), 0);
  auto buffer = ArrayBuffer::_new(4);
  EXPECT_EQ(call("zerv_iosrc_file_read__4", {in, rt::Value(buffer), 4, 1}).as_int(), 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer->data()), 4), "abcd");
  EXPECT_EQ(call("zerv_iosrc_file_tell__1", {in}).as_int(), 4);
  // Whence 2 counts from the end: 10 bytes minus 2 puts the position at 8, and the entry returns
  // that position.
  EXPECT_EQ(call("zerv_iosrc_file_seek__3", {in, -2, 2}).as_int(), 8);
  Uint8Array view(2.0);
  // A typed-array view is accepted as well as a raw buffer; two one-byte items read from offset 8
  // are the final xy.
  EXPECT_EQ(call("zerv_iosrc_file_read__4", {in, rt::Value(view.view()), 1, 2}).as_int(), 2);
  EXPECT_EQ(view[0], 'x');
  EXPECT_EQ(call("zerv_iosrc_file_close__1", {in}).as_int(), 0);
}

TEST_F(IOSrcTest, AShortBufferReadsOnlyTheItemsThatFit) {
  rt::Value out = call("zerv_iosrc_from_file__2", {path, "wb"});
  call("zerv_iosrc_file_write__4", {out, "0123456789", 1, 10});
  call("zerv_iosrc_file_close__1", {out});
  rt::Value in = call("zerv_iosrc_from_file__2", {path, "rb"});
  auto buffer = ArrayBuffer::_new(6);
  // Six bytes hold one 4-byte item but not two, so one item is read and the position moves only 4
  // bytes.
  EXPECT_EQ(call("zerv_iosrc_file_read__4", {in, rt::Value(buffer), 4, 2}).as_int(), 1);
  EXPECT_EQ(call("zerv_iosrc_file_tell__1", {in}).as_int(), 4);
  call("zerv_iosrc_file_close__1", {in});
}

TEST_F(IOSrcTest, FailuresAreReportedByValue) {
  EXPECT_TRUE(call("zerv_iosrc_from_file__2", {"/no/such/dir/file", "rb"}).is_null());
  struct Case {
    const char* name;
    rt::Args args;
  } cases[] = {{"zerv_iosrc_file_read__4", {0, rt::Value(ArrayBuffer::_new(4)), 1, 1}},
               {"zerv_iosrc_file_write__4", {0, "x", 1, 1}},
               {"zerv_iosrc_file_seek__3", {0, 0, 0}},
               {"zerv_iosrc_file_tell__1", {0}},
               {"zerv_iosrc_file_close__1", {0}}};
  // Handle 0 is never opened in this test, so each handle call reports -1.
  for (const auto& c : cases) EXPECT_EQ(call(c.name, c.args).as_int(), -1) << c.name;
  rt::Value in = call("zerv_iosrc_from_file__2", {"/proc/self/status", "rb"});
  // A null buffer is a reported failure (-1), whereas a record that is not byte data raises a
  // runtime_error.
  EXPECT_EQ(call("zerv_iosrc_file_read__4", {in, rt::Value(), 1, 1}).as_int(), -1);
  try {
    call("zerv_iosrc_file_read__4", {in, rt::Value(rt::Record::make()), 1, 1});
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    // rfind at position 0 checks that the message starts with the prefix; more text may follow it.
    EXPECT_EQ(std::string(e.what()).rfind("to_bytes_rw, invalid byte data!", 0), 0u);
  }
  call("zerv_iosrc_file_close__1", {in});
}

// Files always open in binary: a "b" goes before any "+" (fopen reads "rb+" as "r+b") and a
// mode that has one is left alone.
TEST(IOSrcMode, AddsBinaryWhereMissing) {
  // An empty mode becomes just b, and r+b keeps its b after the plus.
  const std::pair<std::string, std::string> cases[] = {
      {"r", "rb"},   {"w", "wb"},   {"a", "ab"},   {"r+", "rb+"}, {"w+", "wb+"},
      {"rb", "rb"},  {"r+b", "r+b"}, {"wb+", "wb+"}, {"", "b"},
  };
  for (const auto& [mode, expected] : cases)
    EXPECT_EQ(zerv::io::binary_mode(mode), expected) << "mode \"" << mode << "\"";
}
