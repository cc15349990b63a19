#pragma once
// Milliseconds since this process started, as the kernel counts it: the start time in
// /proc/self/stat (clock ticks since boot) against the boot-time clock now. It is what the game
// and the bare start-up program (bench/startup/bare.cpp) both report their first frame by, so
// the two figures are taken alike; header-only so that program needs nothing of the game.
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace process_clock {

// The start time field of a /proc/<pid>/stat line, in clock ticks since boot; none when the
// line is not one.
inline std::optional<unsigned long long> startTicks(const std::string& statLine) {
  // The command name may hold spaces and parentheses: the fields start after its last ")".
  const auto close = statLine.rfind(')');
  if (close == std::string::npos || close + 2 > statLine.size()) return std::nullopt;
  std::istringstream rest(statLine.substr(close + 2));
  std::string field;
  // Field 3 (the state) comes first; the start time is field 22.
  for (int i = 3; i < 22; ++i)
    if (!(rest >> field)) return std::nullopt;
  unsigned long long ticks = 0;
  if (!(rest >> ticks)) return std::nullopt;
  return ticks;
}

// Negative when the process's start cannot be read.
inline double msSinceStart() {
  std::ifstream stat("/proc/self/stat");
  std::string line;
  std::getline(stat, line);
  const auto ticks = startTicks(line);
  timespec now{};
  if (!ticks || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
  const double started = static_cast<double>(*ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
  return (static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9 - started) * 1000.0;
}

}  // namespace process_clock
