/*
 * Checks how load failures become the lines printed before the program ends, and how an unreadable
 * path is explained. For a LoadError, fatal_lines puts "file: fault" on the first line and each
 * detail after it, with details split at newlines. Any other exception's message is simply split
 * at newlines. why_unreadable gives nullopt for a readable file; otherwise it gives a reason that
 * names the outermost folder that is missing.
 */
#include "runtime/LoadError.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/ScratchDir.h"

namespace {

using Lines = std::vector<std::string>;

TEST(LoadErrorTest, TheProgramEndsOnTheFileAndItsFaultThenEachDetailOnALineOfItsOwn) {
  struct Case {
    const char* name;
    std::function<void()> raise;
    Lines lines;
  };
  // Each case throws from a lambda so that the catch below receives it only as a std::exception
  // and fatal_lines must tell the kinds apart itself.
  const Case cases[] = {
      {"a file at fault, with what its reader said",
       [] {
         throw rt::LoadError("assets/documents/variables.json", "not valid JSON",
                             {"parse error at line 1, column 22"});
       },
       {"assets/documents/variables.json: not valid JSON", "parse error at line 1, column 22"}},
      {"a file at fault, nothing more to say",
       [] { throw rt::LoadError("assets/data.parcel", "no such file"); },
       {"assets/data.parcel: no such file"}},
      {"a detail of several lines",
       [] { throw rt::LoadError("config.json", "not valid JSON", {"first\nsecond"}); },
       {"config.json: not valid JSON", "first", "second"}},
      // A fixed message keeps its text whole on its own line; what more there is to say
      // follows on the lines under it.
      {"any other error of several lines",
       [] {
         throw std::runtime_error(
             "requested default window cannot be created. cannot continue\n"
             R"(config.json asked for "opengl": {"major":9,"minor":9})");
       },
       {"requested default window cannot be created. cannot continue",
        R"(config.json asked for "opengl": {"major":9,"minor":9})"}},
      {"any other error", [] { throw std::runtime_error("boom"); }, {"boom"}},
  };
  for (const Case& c : cases) {
    try {
      c.raise();
      ADD_FAILURE() << c.name << ": nothing was thrown";
    } catch (const std::exception& e) {
      // A LoadError's first line joins path and fault with ": ". A detail containing newlines
      // becomes several lines, as "first\nsecond" shows.
      EXPECT_EQ(rt::fatal_lines(e), c.lines) << c.name;
    }
  }
}

TEST(LoadErrorTest, AFileThatCannotBeReadIsSaidInWordsNamingTheFolderThatIsGone) {
  testsupport::ScratchDir dir;
  const std::string root = dir.root().string();
  dir.write("pack.bin", {1, 2, 3});
  // A folder is made where a file is looked for, which gives the "is a folder" case.
  std::filesystem::create_directories(root + "/assets/data.parcel");
  // "empty" exists but holds nothing, so a missing file inside an existing folder is reported only
  // as "no such file".
  std::filesystem::create_directories(root + "/empty");
  struct Case {
    std::string path;
    std::optional<std::string> why;
  };
  const Case cases[] = {
      {root + "/pack.bin", std::nullopt},
      {root + "/missing.bin", "no such file"},
      {root + "/empty/data.parcel", "no such file"},
      {root + "/assets/data.parcel", "is a folder, not a file"},
      // The outermost folder that is gone is the one to restore.
      {root + "/gone/deeper/data.parcel", "the folder \"" + root + "/gone\" does not exist"},
  };
  // nullopt means the path can be read; pack.bin is a real file written above.
  for (const Case& c : cases) EXPECT_EQ(rt::why_unreadable(c.path), c.why) << c.path;
}

TEST(LoadErrorTest, ARelativePathIsNamedAsGiven) {
  testsupport::ScratchDir dir;
  const auto before = std::filesystem::current_path();
  // The working directory is switched so the relative path resolves inside the scratch folder. It
  // is put back before the check so the rest of the process is not left elsewhere.
  std::filesystem::current_path(dir.root());
  const auto why = rt::why_unreadable("assets/data.parcel");
  std::filesystem::current_path(before);
  // The missing folder is named just as the relative path gave it, not expanded to an absolute
  // path.
  EXPECT_EQ(why, "the folder \"assets\" does not exist");
}

}  // namespace
