// The start-up memory lines read the process's status text: the figure of the named line, and
// nothing for a line that is missing, cut short or only begins with the name. The start-up
// frame lines come once each, timed from the process's start as the kernel records it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/assets/MemoryReport.h"
#include "game/assets/ProcessClock.h"
#include "game/assets/StartupReport.h"
#include "game/utility/GameLog.h"

namespace {

const std::string kStatus =
    "Name:\tostrevel\n"
    "VmPeak:\t  812345 kB\n"
    "VmHWMx:\t       1 kB\n"
    "VmHWM:\t  153600 kB\n"
    "VmRSS:\t   98304 kB\n"
    "VmSwap:\n"
    "Threads:\t7";

TEST(MemoryReport, AStatusFieldIsReadByItsExactName) {
  const struct {
    const char* key;
    std::optional<long> kib;
  } cases[] = {
      {"VmHWM", 153600},      // not the longer name on the line before
      {"VmRSS", 98304},
      {"Threads", 7},         // the last line, without a line end
      {"VmSwap", std::nullopt},  // present but carries no number
      {"VmData", std::nullopt},  // absent
      {"Vm", std::nullopt},      // only the start of names
  };
  for (const auto& c : cases) EXPECT_EQ(MemoryReport::field(kStatus, c.key), c.kib) << c.key;
  EXPECT_EQ(MemoryReport::field("", "VmHWM"), std::nullopt);
}

TEST(StartupReport, TheFirstFrameAndTheFirstScreensFrameAreEachReportedOnce) {
  std::vector<std::string> lines;
  GameLog::setSink([&lines](const std::string& line) { lines.push_back(line); });
  StartupReport::reset();
  EXPECT_TRUE(StartupReport::presented(412.4));
  EXPECT_TRUE(StartupReport::presented(430));
  StartupReport::screenBuilt("SplashState");
  StartupReport::screenBuilt("MenuState");
  EXPECT_FALSE(StartupReport::presented(1203.04));
  EXPECT_FALSE(StartupReport::presented(1300));
  EXPECT_EQ(lines, (std::vector<std::string>{"first frame 412.4",
                                             "first screen frame 1203.0 SplashState"}));
  StartupReport::reset();
  GameLog::setSink({});
}

TEST(ProcessClock, TheStartTimeIsTheTwentySecondFieldCountedAfterTheCommandName) {
  // A command name holding spaces and a ")" must not shift the fields.
  std::string line = "4242 (a b) c) S";
  for (int field = 4; field <= 21; ++field) line += " " + std::to_string(field);
  line += " 987654 22 23";
  EXPECT_EQ(process_clock::startTicks(line), 987654ull);
  EXPECT_EQ(process_clock::startTicks("4242 (cut) S 1 2"), std::nullopt);
  EXPECT_EQ(process_clock::startTicks("no command name"), std::nullopt);
  EXPECT_GT(process_clock::msSinceStart(), 0.0);
}

}  // namespace
