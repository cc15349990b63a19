#pragma once
// Where the game's screens and asset code report what went wrong but must not stop the game
// (an item that failed to load, a tuning value that was refused): one line each, on stderr
// unless a test catches the lines. `info` lines (each change of screen) go to stdout, so a
// run's course can be followed from outside.
#include <functional>
#include <string>

class GameLog {
 public:
  GameLog() = delete;
  using Sink = std::function<void(const std::string& line)>;

  static void warn(const std::string& line);
  static void info(const std::string& line);
  // An empty sink restores stderr.
  static void setSink(Sink sink);
};
