// The platform IO service: whole-file loads and saves, the load pipeline, string slots and
// paths.
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/api/DebugError.h"
#include "platform/api/ExceptionValue.h"
#include "platform/api/buffers/ArrayBufferView.h"
#include "platform/assets/IO.h"
#include "platform/assets/ReadAhead.h"
#include "platform/types/Error.h"
#include "runtime/Base64.h"
#include "tests/platform/DecoderTestSupport.h"
#include "tests/platform/PlatformTestSupport.h"

using namespace testsupport;
using zerv::api::buffers::Uint8Array;
using NativeIO = zerv::core::native::io::IO;

namespace {

std::string text_of(const rt::Value& v) {
  auto view = v.object_as<zerv::api::buffers::ArrayBufferView>();
  return std::string(reinterpret_cast<const char*>(view->data()),
                     static_cast<size_t>(view->byteLength));
}

std::string error_text(const rt::Value& reason) {
  auto e = zerv::api::ExceptionValue::of(reason);
  auto err = e ? e->as<zerv::types::Error>() : std::nullopt;
  return err ? err->message() : "<not an error>";
}

class IoTest : public platform_test::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    app = std::make_shared<zerv::Zerv>();
    app->zerv_config = rt::Record::make({{"app_package", "org.test.ostrevel"}});
    io = std::make_shared<zerv::system::io::IO>(app.get());
    // The preference folder is a scratch folder; the call is recorded.
    zerv::native::NativeEntryPoints::add("zerv_pref_path", 2, [this](const rt::Args& a) {
      pref_calls.push_back(a[0].as_string() + "|" + a[1].as_string());
      return rt::Value(prefs.root().string() + "/");
    });
  }
  // Runs the promise queue until the promise settles.
  static void settle() {
    for (int i = 0; i < 6; ++i) zerv::api::Promises::step();
  }
  std::shared_ptr<zerv::Zerv> app;
  std::shared_ptr<zerv::system::io::IO> io;
  ScratchDir dir;
  ScratchDir prefs;
  std::vector<std::string> pref_calls;
};

TEST_F(IoTest, DataLoadReadsWholeFilesAndRejectsMissingOnes) {
  std::string path = dir.write("a.bin", {'h', 'i', 0, '\r', '\n'});
  rt::Value got, reason;
  auto p = io->data_load(path);
  p->then([&](const rt::Value& v) { got = v; }, nullptr);
  EXPECT_TRUE(got.is_null());  // nothing is read in the call
  settle();
  EXPECT_EQ(text_of(got), std::string("hi\0\r\n", 5));
  io->data_load(dir.path("missing.bin"))->then(nullptr, [&](const rt::Value& r) { reason = r; });
  settle();
  EXPECT_EQ(error_text(reason), "data_load file cannot be opened " + dir.path("missing.bin"));
  // An empty file is an empty view; a folder cannot be opened.
  auto empty = io->module->_data_load(dir.write("empty.bin", {}), nullptr);
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(empty->length(), 0);
  EXPECT_FALSE(io->module->_data_load(dir.root().string(), nullptr).has_value());
}

TEST_F(IoTest, AFileReadAheadIsLoadedOnceFromWhatWasRead) {
  using zerv::system::io::ReadAhead;
  std::string path = dir.write("pack.bin", {'o', 'l', 'd'});
  ReadAhead::Bytes seen;
  ReadAhead::start(path, [&seen](const ReadAhead::Bytes& bytes) { seen = bytes; });
  ReadAhead::start(path, [](const ReadAhead::Bytes&) { ADD_FAILURE() << "read twice"; });
  // Changed on disk after the read: the first load gets what was read ahead, the one after
  // reads the disk again.
  auto first = io->module->_data_load(path, nullptr);
  ASSERT_TRUE(first.has_value());
  ASSERT_TRUE(seen);
  EXPECT_EQ(first->view()->buffer, seen);  // the bytes read ahead, not a copy
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(first->data()), 3), "old");
  dir.write("pack.bin", {'n', 'e', 'w', '!'});
  auto second = io->module->_data_load(path, nullptr);
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(second->data()), 4), "new!");
  // A file that cannot be read ahead is loaded, and fails, as if it never was.
  ReadAhead::Bytes missing = seen;
  ReadAhead::start(dir.path("missing.bin"), [&missing](const ReadAhead::Bytes& b) { missing = b; });
  EXPECT_FALSE(io->module->_data_load(dir.path("missing.bin"), nullptr).has_value());
  EXPECT_EQ(missing, nullptr);
  // Taken by nobody: the reset waits for the read and forgets it.
  bool read = false;
  ReadAhead::start(dir.write("unused.bin", {'x'}), [&read](const ReadAhead::Bytes&) { read = true; });
  ReadAhead::reset();
  EXPECT_TRUE(read);
  EXPECT_FALSE(ReadAhead::take(dir.path("unused.bin")).has_value());
}

TEST_F(IoTest, DataSaveWritesBytesAndReportsFailure) {
  std::string path = dir.path("out.bin");
  EXPECT_TRUE(io->data_save(path, Uint8Array({1, 2, 3}), rt::Record::make({{"binary", true}})));
  EXPECT_EQ(read_file(path), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_TRUE(io->data_save(path, Uint8Array(0.0)));
  EXPECT_TRUE(read_file(path).empty());
  EXPECT_FALSE(io->data_save(dir.path("no/such/dir/x"), Uint8Array({1})));
}

TEST_F(IoTest, DataFlowRunsProviderThenProcessor) {
  std::string path = dir.write("f.txt", {'a', 'b'});
  rt::Value raw, processed, reason;
  io->data_flow(path)->then([&](const rt::Value& v) { raw = v; }, nullptr);
  settle();
  EXPECT_EQ(text_of(raw), "ab");
  auto upper = [](zerv::Zerv*, const std::string& id, const rt::Value& data) {
    return zerv::api::Promise::resolve(id + ":" + text_of(data));
  };
  io->data_flow(path, upper)->then([&](const rt::Value& v) { processed = v; }, nullptr);
  settle();
  EXPECT_EQ(processed.as_string(), path + ":ab");
  auto failing = [](zerv::Zerv*, const std::string&) {
    return zerv::api::Promise::reject(rt::Value("provider says no"));
  };
  io->data_flow("x", upper, failing)->then(nullptr, [&](const rt::Value& r) { reason = r; });
  settle();
  EXPECT_EQ(reason.as_string(), "provider says no");
}

// The slot file is Base64 of "b", key and value tokens, "h"; keys and values are Base64 of
// the caller's texts, so "=" is written %3D; a string seen before is a back reference.
TEST_F(IoTest, SlotFilesHaveTheirExactTextForm) {
  auto file_text = [this](const char* name) {
    std::vector<uint8_t> bytes = read_file(prefs.path(name));
    return std::string(bytes.begin(), bytes.end());
  };
  EXPECT_TRUE(io->string_save("k", "v"));
  EXPECT_EQ(file_text("slot.0"), "Ynk4OmF3JTNEJTNEeTg6ZGclM0QlM0Ro");
  EXPECT_EQ(rt::base64_decode(file_text("slot.0")), "by8:aw%3D%3Dy8:dg%3D%3Dh");
  EXPECT_TRUE(io->string_save("a", "a", 2));
  EXPECT_EQ(file_text("slot.2"), "Ynk4OllRJTNEJTNEUjBo");
  EXPECT_EQ(rt::base64_decode(file_text("slot.2")), "by8:YQ%3D%3DR0h");
  EXPECT_EQ(pref_calls.front(), "org.test|ostrevel");
  EXPECT_EQ(zerv::system::io::IO::parse_slot("by2:aby2:cdy2:efR1h"),
            (zerv::system::io::StringMap{{"ab", "cd"}, {"ef", "cd"}}));
  EXPECT_EQ(zerv::system::io::IO::serialize_slot({{"a b/+", "x"}}), "by11:a%20b%2F%2By1:xh");
}

TEST_F(IoTest, SlotsRoundTripAcrossRunsAndStayInMemory) {
  EXPECT_FALSE(io->string_load("never").has_value());
  EXPECT_TRUE(io->string_save("name", "Ünïcode text = ok"));
  EXPECT_TRUE(io->string_save("name", "second"));
  EXPECT_TRUE(io->string_save("other", "x", -1));
  EXPECT_EQ(io->string_load("name"), "second");
  EXPECT_FALSE(io->string_load("Name").has_value());
  EXPECT_EQ(io->string_load("other", -1), "x");
  EXPECT_FALSE(io->string_load("other").has_value());
  EXPECT_TRUE(std::filesystem::exists(prefs.path("slot.-1")));
  // A later run reads the file back.
  auto later = std::make_shared<zerv::system::io::IO>(app.get());
  EXPECT_EQ(later->string_load("name"), "second");
  // The map is the authority during a run: the file is read once.
  std::filesystem::remove(prefs.path("slot.0"));
  EXPECT_EQ(later->string_load("name"), "second");
}

TEST_F(IoTest, SlotErrors) {
  EXPECT_THROW(io->string_save(std::nullopt, "v"), zerv::api::DebugError);
  EXPECT_THROW(io->string_save("k", std::nullopt), zerv::api::DebugError);
  EXPECT_THROW(io->string_load(std::nullopt), zerv::api::DebugError);
  try {
    io->module->string_slot_decode(std::nullopt);
    ADD_FAILURE();
  } catch (const zerv::api::DebugError& e) {
    EXPECT_EQ(e.argument(), "_string was null");
  }
  // Files that are not slot files are refused with an error naming the file.
  for (const std::string& content : {std::string("%%%"), rt::base64_encode(std::string_view("bxh")),
                                     rt::base64_encode(std::string_view("by99:ah")),
                                     rt::base64_encode(std::string_view("by1:aR7h")),
                                     rt::base64_encode(std::string_view("by1:ay1:b"))}) {
    prefs.write("slot.9", std::vector<uint8_t>(content.begin(), content.end()));
    auto fresh = std::make_shared<zerv::system::io::IO>(app.get());
    try {
      fresh->string_load("k", 9);
      ADD_FAILURE() << content;
    } catch (const zerv::types::Error& e) {
      EXPECT_EQ(e.index(), zerv::types::Error::parse);
      EXPECT_NE(e.message().find("slot.9"), std::string::npos);
    }
  }
  // An empty slot file is an empty slot.
  prefs.write("slot.8", {});
  EXPECT_FALSE(io->string_load("k", 8).has_value());
  // A failed save keeps the value for the rest of the run.
  zerv::native::NativeEntryPoints::add("zerv_pref_path", 2, [this](const rt::Args&) {
    return rt::Value(dir.path("missing-folder") + "/");
  });
  auto io2 = std::make_shared<zerv::system::io::IO>(app.get());
  EXPECT_FALSE(io2->string_save("k", "v", 5));
  EXPECT_EQ(io2->string_load("k", 5), "v");
}

TEST_F(IoTest, Paths) {
  EXPECT_TRUE(NativeIO::isAbsolute("/x"));
  EXPECT_FALSE(NativeIO::isAbsolute("data/x"));
  EXPECT_FALSE(NativeIO::isAbsolute("./x"));
  EXPECT_FALSE(NativeIO::isAbsolute("C:\\data"));
  EXPECT_EQ(NativeIO::normalize("a\\b/./c/../d"), "a/b/d");
  EXPECT_EQ(NativeIO::normalize("/../x"), "/x");
  EXPECT_EQ(NativeIO::normalize("../../a"), "../../a");
  EXPECT_EQ(NativeIO::normalize("http://host//a"), "http://host/a");
  EXPECT_EQ(NativeIO::join({"", "/prefs/", "slot.0"}), "/prefs/slot.0");
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(NativeIO::path_resolve("sub/dir/"), std::string(cwd) + "/sub/dir");
  EXPECT_EQ(NativeIO::path_resolve("/a/b//"), "/a/b");
  EXPECT_EQ(io->string_save_path(3), prefs.path("slot.3"));
  // An identifier without a dot: empty organisation, the whole identifier as the name.
  app->zerv_config = rt::Record::make({{"app_package", "single"}});
  io->module->app_path_prefs();
  EXPECT_EQ(pref_calls.back(), "|single");
}

}  // namespace
