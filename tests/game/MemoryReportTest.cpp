// The start-up memory lines read the process's status text: the figure of the named line, and
// nothing for a line that is missing, cut short or only begins with the name.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/assets/MemoryReport.h"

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

}  // namespace
