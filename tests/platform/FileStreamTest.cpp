// File streams: open, block reads and writes, seek, tell, close.
#include <gtest/gtest.h>

#include "platform/assets/File.h"
#include "tests/platform/DecoderTestSupport.h"
#include "tests/platform/PlatformTestSupport.h"

using namespace testsupport;
using zerv::api::File;
using zerv::api::FileSeek;
using zerv::api::buffers::Uint8Array;

namespace {

class FileStreamTest : public platform_test::PlatformTest {};

TEST_F(FileStreamTest, MissingFilesAndFoldersDoNotOpen) {
  ScratchDir dir;
  // from_file returns null, not a closed stream, for a missing file, a directory, and a write into
  // a folder that does not exist.
  EXPECT_EQ(File::from_file(dir.path("missing.bin"), std::string("rb")), nullptr);
  EXPECT_EQ(File::from_file(dir.root().string(), std::string("rb")), nullptr);
  EXPECT_EQ(File::from_file(dir.path("no/such/folder/out.bin"), std::string("wb")), nullptr);
}

TEST_F(FileStreamTest, ReadsSizeAndBlocksInBinaryWhateverTheMode) {
  ScratchDir dir;
  // The content holds CR LF and a zero byte, so any text-mode translation or string termination
  // would change the size or the bytes.
  std::string path = dir.write("crlf.txt", {'a', '\r', '\n', 'b', 0, 'c'});
  for (const std::optional<std::string>& mode :
       {std::optional<std::string>(), std::optional<std::string>("r")}) {
    auto f = File::from_file(path, mode);
    ASSERT_NE(f, nullptr);
    // seek returns the new position, so seeking to the end yields the size.
    EXPECT_EQ(f->seek(0, FileSeek::end), 6);
    EXPECT_EQ(f->tell(), 6);
    EXPECT_EQ(f->seek(0, FileSeek::set), 0);
    Uint8Array view(6);
    // read takes a block size and a block count and returns how many whole blocks it read.
    EXPECT_EQ(f->read(view, 6, 1), 1);
    EXPECT_EQ(view[1], '\r');
    EXPECT_EQ(view[4], 0);
    // A single block larger than what is left is not read whole.
    f->seek(0, FileSeek::set);
    Uint8Array big(8);
    EXPECT_EQ(f->read(big, 8, 1), 0);
    EXPECT_EQ(f->close(), 0);
    // Closing clears the handle, and that is what makes every later call fail with -1.
    EXPECT_TRUE(f->handle.is_null());
    // A closed stream refuses everything.
    EXPECT_EQ(f->read(view, 1, 1), -1);
    EXPECT_EQ(f->tell(), -1);
    EXPECT_EQ(f->close(), -1);
  }
}

TEST_F(FileStreamTest, WritesBlocksAndRefusesBlocksLargerThanTheView) {
  ScratchDir dir;
  std::string path = dir.path("out.bin");
  auto w = File::from_file(path, std::string("w"));
  ASSERT_NE(w, nullptr);
  Uint8Array data({1, 2, 3, 4});
  EXPECT_EQ(w->write(data, 2, 2), 2);
  // Two blocks of 4 would need 8 bytes from a 4-byte view, so the write is refused with -1 and
  // nothing is written, as the file contents below confirm.
  EXPECT_EQ(w->write(data, 4, 2), -1);
  EXPECT_EQ(w->write(Uint8Array(), 1, 1), -1);
  w->close();
  EXPECT_EQ(read_file(path), (std::vector<uint8_t>{1, 2, 3, 4}));
  // With no mode the stream opens for reading.
  auto r = File::from_file(path);
  Uint8Array small(2);
  // Three one-byte blocks exceed the 2-byte view and are refused; reading two leaves the position
  // at 2, so seeking 1 from the current position yields 3.
  EXPECT_EQ(r->read(small, 1, 3), -1);
  EXPECT_EQ(r->read(small, 1, 2), 2);
  EXPECT_EQ(r->seek(1, FileSeek::cur), 3);
  r->close();
}

TEST_F(FileStreamTest, AnEmptyFileHasSizeZeroAndAnUnclosedStreamIsReleased) {
  ScratchDir dir;
  std::string path = dir.write("empty.bin", {});
  auto f = File::from_file(path);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->seek(0, FileSeek::end), 0);
  EXPECT_EQ(f->tell(), 0);
  f.reset();  // dropped without close: the native stream closes with its handle
}

}  // namespace
