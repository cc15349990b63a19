#pragma once
// A folder of its own for one test (or fixture), removed with everything in it when the test is
// done; each is new, so nothing a crashed earlier run left behind is seen.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace testsupport {

class ScratchDir {
 public:
  ScratchDir() {
    static int counter = 0;
    _path = std::filesystem::temp_directory_path() /
            ("ostrevel-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(_path);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
  }
  std::string path(const std::string& name) const { return (_path / name).string(); }
  std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::string p = path(name);
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return p;
  }
  const std::filesystem::path& root() const { return _path; }

 private:
  std::filesystem::path _path;
};

}  // namespace testsupport
