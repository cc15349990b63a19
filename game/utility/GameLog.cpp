/*
 * Sends every line to a process-wide sink when one is set. Otherwise warnings go to stderr and
 * info lines to stdout, which is flushed at once.
 */
#include "game/utility/GameLog.h"

#include <cstdio>

namespace {
GameLog::Sink& sink() {
  static GameLog::Sink s;
  return s;
}
}  // namespace

void GameLog::warn(const std::string& line) {
  if (sink()) return sink()(line);
  std::fprintf(stderr, "ostrevel: %s\n", line.c_str());
}

void GameLog::info(const std::string& line) {
  if (sink()) return sink()(line);
  std::printf("ostrevel: %s\n", line.c_str());
  std::fflush(stdout);
}

void GameLog::setSink(Sink s) { sink() = std::move(s); }
