/*
 * Tests the native directory watcher end to end. Each case points it at a fresh data folder in a
 * scratch directory, changes files on disk, and reads change records from the watcher's static
 * queue, which every watch shares; the last case instead reads the file events the main loop hands
 * to a handler. take polls that queue until enough records arrive. Cases also check how many
 * workers run and which paths stay listed.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "PlatformTestSupport.h"
#include "platform/types/EventTypes.h"
#include "tests/support/ScratchDir.h"

namespace fs = std::filesystem;
using zerv::native::DirectoryWatcher;
using FileEventType = zerv::types::FileEventType;

namespace {
class DirectoryWatcherTest : public platform_test::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    root = scratch.root();
    fs::create_directories(root / "data");
    // dir is kept as a string because watched paths and expected event paths are compared as
    // strings.
    dir = (root / "data").string();
  }
  // Drains changes until `count` have arrived (or a generous limit passed).
  std::vector<std::pair<int, std::string>> take(size_t count) {
    std::vector<std::pair<int, std::string>> got;
    // eventually retries the lambda until it returns true or its limit passes; records popped in
    // earlier tries stay in got, so nothing is lost between tries, and on timeout the short vector
    // makes the caller's size assertion fail.
    platform_test::eventually([&] {
      while (auto c = DirectoryWatcher::queue().pop()) got.emplace_back(c->type, c->path);
      return got.size() >= count;
    });
    return got;
  }
  testsupport::ScratchDir scratch;
  fs::path root;
  std::string dir;
};

void touch(const fs::path& p) {
  // Opening and closing an ofstream creates an empty file, or truncates an existing one.
  std::ofstream(p).close();
}
}  // namespace

TEST_F(DirectoryWatcherTest, CreateAndRenameReportCreateRemoveCreateWithFullPaths) {
  DirectoryWatcher::add_watch(dir);
  ASSERT_EQ(DirectoryWatcher::running_count(), 1u);
  touch(dir + "/a.txt");
  auto created = take(1);
  ASSERT_EQ(created.size(), 1u);
  // Paths come back joined to the watched folder, not relative to it.
  EXPECT_EQ(created[0], std::make_pair(FileEventType::create, dir + "/a.txt"));
  fs::rename(dir + "/a.txt", dir + "/b.txt");
  // A rename surfaces as two records: the old name removed, then the new name created.
  auto renamed = take(2);
  ASSERT_EQ(renamed.size(), 2u);
  EXPECT_EQ(renamed[0], std::make_pair(FileEventType::remove, dir + "/a.txt"));
  EXPECT_EQ(renamed[1], std::make_pair(FileEventType::create, dir + "/b.txt"));
}

TEST_F(DirectoryWatcherTest, ChangesInSubfoldersCarryTheRelativeName) {
  // The subfolder exists before the watch starts, and its contents are still reported through the
  // single watch on dir.
  fs::create_directories(dir + "/sub");
  DirectoryWatcher::add_watch(dir);
  touch(dir + "/sub/f.txt");
  // Appending after the create yields a modify record for the same path.
  std::ofstream(dir + "/sub/f.txt", std::ios::app) << "x";
  auto got = take(2);
  ASSERT_GE(got.size(), 2u);
  EXPECT_EQ(got[0], std::make_pair(FileEventType::create, dir + "/sub/f.txt"));
  EXPECT_EQ(got[1], std::make_pair(FileEventType::modify, dir + "/sub/f.txt"));
}

TEST_F(DirectoryWatcherTest, TheSameDirectoryTwiceReportsEveryChangeTwice) {
  DirectoryWatcher::add_watch(dir);
  // Adding the same folder twice starts a second worker instead of merging, so one touch yields
  // two identical records.
  DirectoryWatcher::add_watch(dir);
  EXPECT_EQ(DirectoryWatcher::running_count(), 2u);
  touch(dir + "/twice.txt");
  auto got = take(2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], got[1]);
}

TEST_F(DirectoryWatcherTest, RemovingTheLastDirectoryStopsEveryWorkerAndStartsNone) {
  zerv::native::NativeCore::set_log_level(2);
  DirectoryWatcher::add_watch(dir);
  // Capture begins after add_watch, so the absent started line shows remove_watch started no
  // replacement worker.
  platform_test::LogCapture log;
  // An unknown path returns false and changes nothing.
  EXPECT_FALSE(DirectoryWatcher::remove_watch("/not/watched"));
  EXPECT_TRUE(DirectoryWatcher::remove_watch(dir));
  EXPECT_EQ(DirectoryWatcher::running_count(), 0u);
  EXPECT_TRUE(log.has("/ zerv / filewatch stopped"));
  EXPECT_FALSE(log.has("/ zerv / filewatch started"));
}

TEST_F(DirectoryWatcherTest, AFolderThatCannotBeOpenedStaysListedWithoutAWorker) {
  // A folder that does not exist is still listed as watched, but no worker runs for it.
  DirectoryWatcher::add_watch(dir + "/missing");
  EXPECT_EQ(DirectoryWatcher::watched_paths().size(), 1u);
  EXPECT_EQ(DirectoryWatcher::running_count(), 0u);
}

TEST_F(DirectoryWatcherTest, TheLoopDrainsChangesAsFileEventsBetweenPumpAndUpdate) {
  std::vector<rt::RecordPtr> files;
  int updates = 0;
  // The deadline makes the handler shut down even if no file event ever arrives, so the loop
  // cannot hang the test.
  auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  rt::Function handler = [&](const rt::Args& a) {
    auto r = a[0].as_record();
    int type = r->get("type").as_int();
    if (type == 14) files.push_back(r->get("file").as_record());
    // Only on the first type 3 event are the watch added and the file touched, so the change
    // happens while the loop is already running and must be drained by it.
    if (type == 3 && ++updates == 1) {
      DirectoryWatcher::add_watch(dir);
      touch(dir + "/drained.txt");
    }
    // Shutdown ends the loop, letting init return, once a file event has been seen or the deadline
    // has passed.
    if (type == 3 && (!files.empty() || std::chrono::steady_clock::now() > give_up))
      zerv::native::NativeCore::shutdown();
    return rt::Value();
  };
  // The entry point is found by name and called with the handler and an empty record; it returns
  // only after shutdown.
  auto init = zerv::native::NativeEntryPoints::find("zerv_init__2");
  (*init)({rt::Value(handler), rt::Value(rt::Record::make())});
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0]->get("type").as_int(), FileEventType::create);
  EXPECT_EQ(files[0]->get("path").as_string(), dir + "/drained.txt");
  EXPECT_TRUE(files[0]->get("timestamp").is_number());
  EXPECT_EQ(DirectoryWatcher::running_count(), 0u) << "the loop's end stops every worker";
}
