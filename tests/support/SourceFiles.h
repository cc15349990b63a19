#pragma once
// Files of the source tree for tests that read the shipped assets: the tree's root comes from
// OSTREVEL_SOURCE_DIR (the working folder when it is unset).
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

inline std::string source_path(const std::string& relative) {
  const char* root = std::getenv("OSTREVEL_SOURCE_DIR");
  return std::string(root ? root : ".") + "/" + relative;
}

// The whole file as bytes; empty when it cannot be read.
inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace testsupport
