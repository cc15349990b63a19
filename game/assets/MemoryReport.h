#pragma once
// For start-up measurements: when the environment holds OSTREVEL_MEMORY=1, `step` prints
// "ostrevel: memory: <step> peak <KiB> resident <KiB> at <ms>" from the process's own status
// (its peak and current resident set) and the time since the process started, so a run shows
// which step of the loading raised the peak and when it ended.
#include <optional>
#include <string>
#include <string_view>

class MemoryReport {
 public:
  MemoryReport() = delete;

  // True when OSTREVEL_MEMORY is "1".
  static bool enabled();
  // One line for `step` when enabled; nothing when the status cannot be read.
  static void step(const std::string& step);
  // The KiB figure of the `key` line ("VmHWM", "VmRSS") of a status text like
  // /proc/self/status; none when the line is missing or carries no number.
  static std::optional<long> field(std::string_view status, std::string_view key);
};

