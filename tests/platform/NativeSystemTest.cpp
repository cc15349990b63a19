/*
 * Exercises the desktop-facing natives: file dialogs, opening a URL, the preference folder and the
 * application path. The fixture replaces PATH with a scratch bin folder, so each test decides
 * which helper programs exist. It does this by writing small shell scripts there that record their
 * arguments or print an answer. The natives are then called by full name through
 * NativeEntryPoints.
 */
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "PlatformTestSupport.h"
#include "tests/support/ScratchDir.h"

namespace fs = std::filesystem;
using zerv::native::NativeEntryPoints;
using zerv::native::NativeSystem;

namespace {

// A temporary folder put first in PATH, where tests place stand-ins of desktop programs.
class NativeSystemTest : public platform_test::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    root = scratch.root();
    fs::create_directories(root / "bin");
    old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // PATH holds only the scratch bin, so a dialog or opener program is found only if a test has
    // written one.
    setenv("PATH", (root / "bin").c_str(), 1);
  }
  void TearDown() override {
    // PATH is restored so later tests see the real value again.
    setenv("PATH", old_path.c_str(), 1);
    PlatformTest::TearDown();
  }
  void program(const std::string& name, const std::string& body) {
    auto p = root / "bin" / name;
    std::ofstream(p) << "#!/bin/sh\n" << body << "\n";
    // Mode 0755 makes the script executable, so the PATH lookup can run it.
    chmod(p.c_str(), 0755);
  }
  std::string read(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  rt::Value call(const std::string& name, rt::Args args) {
    // Looks the native up by full name and calls it with the given arguments.
    return (*NativeEntryPoints::find(name))(args);
  }
  testsupport::ScratchDir scratch;
  fs::path root;
  std::string old_path;
};

// Builds the array of {extension, desc} records that the dialog natives accept as their filter
// argument.
rt::Value filters(std::initializer_list<std::pair<const char*, const char*>> items) {
  rt::Array a;
  for (auto [ext, desc] : items)
    a.push_back(rt::Record::make({{"extension", ext}, {"desc", desc}}));
  return rt::Value::array(a);
}

}  // namespace

TEST_F(NativeSystemTest, DialogArgumentsOfferTheFiltersOrAllFiles) {
  using D = NativeSystem::Dialog;
  auto one = NativeSystem::filters_from_value(filters({{"png", "Images"}}));
  // Each filter becomes one --file-filter of the form "desc (*.ext) | *.ext".
  EXPECT_EQ(NativeSystem::dialog_arguments(D::open, "Pick", one),
            (std::vector<std::string>{"--file-selection", "--title=Pick",
                                      "--file-filter=Images (*.png) | *.png"}));
  // With no filters, a save dialog offers a single All Files filter. Save also adds --save and
  // --confirm-overwrite ahead of the title.
  EXPECT_EQ(NativeSystem::dialog_arguments(D::save, "Save", {}),
            (std::vector<std::string>{"--file-selection", "--save", "--confirm-overwrite",
                                      "--title=Save", "--file-filter=All Files (*.*) | *"}));
  // A folder dialog passes no title and no filter, whatever title it is given.
  EXPECT_EQ(NativeSystem::dialog_arguments(D::folder, "ignored", {}),
            (std::vector<std::string>{"--file-selection", "--directory"}));
  // Absent or non-text fields give empty texts.
  auto odd = NativeSystem::filters_from_value(rt::Value::array({rt::Record::make({{"desc", 3}})}));
  ASSERT_EQ(odd.size(), 1u);
  EXPECT_EQ(odd[0], std::make_pair(std::string(), std::string()));
}

TEST_F(NativeSystemTest, DialogsAnswerWhatTheDialogProgramChoseOrEmpty) {
  // No dialog program installed: an empty answer.
  EXPECT_EQ(call("zerv_io_dialog_open__2", {"Open", rt::Value()}).as_string(), "");
  // The script writes each argument on its own line to `args`, then prints the chosen path. The
  // native answers with that line, minus echo's trailing newline.
  program("zenity", "printf '%s\\n' \"$@\" > \"" + (root / "args").string() +
                        "\"\necho /home/user/chosen.png");
  EXPECT_EQ(call("zerv_io_dialog_open__2", {"Open", filters({{"png", "Images"}})}).as_string(),
            "/home/user/chosen.png");
  EXPECT_EQ(read(root / "args"),
            "--file-selection\n--title=Open\n--file-filter=Images (*.png) | *.png\n");
  // Cancelled: the program exits with 1.
  program("zenity", "exit 1");
  // Save and folder both answer empty when the program exits that way.
  EXPECT_EQ(call("zerv_io_dialog_save__2", {"Save", rt::Value()}).as_string(), "");
  EXPECT_EQ(call("zerv_io_dialog_folder__1", {"Folder"}).as_string(), "");
}

TEST_F(NativeSystemTest, UrlsOpenThroughTheDesktopHandlerWithoutAShell) {
  auto out = root / "opened";
  program("xdg-open", "printf '%s' \"$1\" > \"" + out.string() + "\"");
  // The space, the semicolon and the $(...) would be split or executed by a shell. Arriving byte
  // for byte as $1 shows the URL is passed as a single argument.
  std::string url = "https://example.invalid/a b;$(rm -rf x)";
  call("zerv_io_url_open__1", {url});
  // The result is polled with eventually rather than read at once, so the opener may still be
  // running when the call returns.
  ASSERT_TRUE(platform_test::eventually([&] { return fs::exists(out) && !read(out).empty(); }));
  EXPECT_EQ(read(out), url);
}

TEST_F(NativeSystemTest, ThePreferenceFolderIsTheFirstAnswerForEveryLaterCall) {
  // Points the data folder at the scratch root, so the preference folder is created there.
  setenv("XDG_DATA_HOME", root.c_str(), 1);
  std::string first = call("zerv_pref_path__2", {"org", "first"}).as_string();
  std::string second = call("zerv_pref_path__2", {"org", "second"}).as_string();
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(first, (root / "org" / "first").string() + "/");
  EXPECT_TRUE(fs::is_directory(first));
  // The second call names another application yet gets the first folder, so the first answer is
  // kept for every later call.
  EXPECT_EQ(second, first);
}

TEST_F(NativeSystemTest, TheApplicationPathIsTheExecutablesFolderOnceSdlStarted) {
  // With SDL not started by a run, the native answers "./".
  EXPECT_EQ(call("zerv_app_path__0", {}).as_string(), "./");
  std::string seen;
  rt::Function handler = [&](const rt::Args&) {
    seen = call("zerv_app_path__0", {}).as_string();
    return rt::Value();
  };
  (*NativeEntryPoints::find("zerv_init__2"))(
      {rt::Value(handler), rt::Value(rt::Record::make({{"has_loop", false}}))});
  char* base = SDL_GetBasePath();
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(seen, base);
  // SDL_GetBasePath's string belongs to the caller and is released with SDL_free.
  SDL_free(base);
}
