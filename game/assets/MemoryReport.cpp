/*
 * Reads the process's own status file when enabled, takes the peak and current resident set from
 * it through `field`, and logs them together with the milliseconds since start.
 */
#include "game/assets/MemoryReport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "game/assets/ProcessClock.h"
#include "game/utility/GameLog.h"

bool MemoryReport::enabled() {
  const char* value = std::getenv("OSTREVEL_MEMORY");
  // Only exactly "1" turns it on; "true" or "01" leave it off.
  return value && std::string_view(value) == "1";
}

std::optional<long> MemoryReport::field(std::string_view status, std::string_view key) {
  for (std::size_t start = 0; start < status.size();) {
    std::size_t end = status.find('\n', start);
    if (end == std::string_view::npos) end = status.size();
    const std::string_view line = status.substr(start, end - start);
    // Moves past the line feed; past the last line, this ends the loop.
    start = end + 1;
    // "VmRSS" must not match "VmRSSx": the key is followed by its colon.
    if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != ':')
      continue;
    // "VmRSS:\t  12345 kB" gives 12345: the first digit after the colon starts the number, and the
    // unit is never read.
    std::size_t digit = line.find_first_of("0123456789", key.size() + 1);
    if (digit == std::string_view::npos) return std::nullopt;
    long value = 0;
    for (; digit < line.size() && line[digit] >= '0' && line[digit] <= '9'; ++digit)
      value = value * 10 + (line[digit] - '0');
    return value;
  }
  return std::nullopt;
}

void MemoryReport::step(const std::string& step) {
  // The environment is read on each call.
  if (!enabled()) return;
  std::ifstream file("/proc/self/status");
  std::stringstream text;
  text << file.rdbuf();
  const std::string status = text.str();
  const auto peak = field(status, "VmHWM"), resident = field(status, "VmRSS");
  // Where the status file cannot be opened, the text is empty, no field is found, and nothing is
  // logged.
  if (!peak || !resident) return;
  char at[32];
  std::snprintf(at, sizeof at, "%.1f", process_clock::msSinceStart());
  GameLog::info("memory: " + step + " peak " + std::to_string(*peak) + " resident " +
                std::to_string(*resident) + " at " + at);
}

