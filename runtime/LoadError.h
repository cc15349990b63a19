#pragma once
// A file the program cannot start without, missing or unusable. Every reader that meets one
// (the platform's configuration, the asset pack, the game's documents) throws this, so the
// program ends on one line that names the file and says what is wrong in words, whichever layer
// found it. What the reader itself had to say (a parser's position, a lookup's own message)
// follows on detail lines, where it helps whoever mends the file without hiding the first line.
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace rt {

class LoadError : public std::runtime_error {
 public:
  LoadError(std::string file, std::string problem, std::vector<std::string> details = {});

  const std::string& file() const { return _file; }
  const std::string& problem() const { return _problem; }
  const std::vector<std::string>& details() const { return _details; }

 private:
  std::string _file;
  std::string _problem;
  std::vector<std::string> _details;
};

// The lines a program ending on `error` prints: its what() ("file: problem" for a LoadError),
// then a LoadError's details; a message of several lines gives one each, so an error that has
// more to say than its fixed text says it under that text, never inside it.
std::vector<std::string> fatal_lines(const std::exception& error);

// Why `path` cannot be read as a file, in words ("no such file", "is a folder, not a file", the
// first folder on the way that does not exist); none when it is a file that opens. A relative
// path is looked at from the working directory and named as given.
std::optional<std::string> why_unreadable(const std::string& path);

}  // namespace rt
