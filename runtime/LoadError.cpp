/*
 * Builds LoadError and two reporting helpers. fatal_lines turns an exception's message, plus a
 * LoadError's details, into printable lines. why_unreadable inspects a path with std::filesystem
 * and phrases why it cannot be read as a file.
 */
#include "runtime/LoadError.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace rt {

// what() is fixed here as "file: problem"; the details are kept apart and never enter it.
LoadError::LoadError(std::string file, std::string problem, std::vector<std::string> details)
    : std::runtime_error(file + ": " + problem),
      _file(std::move(file)),
      _problem(std::move(problem)),
      _details(std::move(details)) {}

std::vector<std::string> fatal_lines(const std::exception& error) {
  std::vector<std::string> lines;
  auto add = [&lines](const std::string& text) {
    std::size_t start = 0;
    // Each newline ends a piece, and the remainder is always pushed, so "a\nb\n" gives "a", "b"
    // and an empty line.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
      lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
  };
  add(error.what());
  // Details are added only when the dynamic type is a LoadError or derived from it.
  if (const auto* load = dynamic_cast<const LoadError*>(&error))
    for (const std::string& detail : load->details()) add(detail);
  return lines;
}

std::optional<std::string> why_unreadable(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code failed;
  const fs::path file(path);
  // The error_code overload does not throw, and a missing path still reports not_found as its
  // type.
  const fs::file_status status = fs::status(file, failed);
  if (status.type() == fs::file_type::not_found) {
    // The outermost missing folder is what a packager has to restore; naming only the file
    // would send them looking for one file where a whole folder is gone.
    fs::path missing;
    for (fs::path folder = file.parent_path(); !folder.empty(); folder = folder.parent_path()) {
      // Walks upward until a folder exists. For a/b/c.txt with no "a", missing ends as "a"; a
      // relative path stops when its parent becomes empty.
      if (fs::exists(folder, failed)) break;
      missing = folder;
      // A root is its own parent, so this stops the walk there.
      if (folder == folder.parent_path()) break;
    }
    if (!missing.empty()) return "the folder \"" + missing.generic_string() + "\" does not exist";
    return std::string("no such file");
  }
  if (status.type() == fs::file_type::directory) return std::string("is a folder, not a file");
  if (failed) return "cannot be looked at: " + failed.message();
  std::ifstream in(file, std::ios::binary);
  if (!in) return "cannot be opened: " + std::string(std::strerror(errno));
  return std::nullopt;
}

}  // namespace rt
