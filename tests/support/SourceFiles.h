#pragma once
// Files of the source tree for tests that read the shipped assets: the tree's root comes from
// OSTREVEL_SOURCE_DIR, else from where this header sits, so a test binary run by hand outside
// CTest still finds them.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

inline std::string source_dir() {
  if (const char* dir = std::getenv("OSTREVEL_SOURCE_DIR"); dir && *dir) return dir;
  std::string self = __FILE__;
  auto at = self.rfind("/tests/support/");
  return at == std::string::npos ? "." : self.substr(0, at);
}

inline std::string source_path(const std::string& relative) {
  return source_dir() + "/" + relative;
}

// The whole file as bytes; empty when it cannot be read.
inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace testsupport
