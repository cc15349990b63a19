#pragma once
// The named blobs compiled into the program from renderer/builtin/ and assets/builtin/ by a
// build step: the default GLSL sources, the default font's description and page, and the
// "build" and "version" strings.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace calvane {

class BuiltinResources {
 public:
  // The blob's bytes, or nothing when the program carries no blob of that name.
  static std::optional<std::string_view> get(const std::string& name);
  // The blob as text; "" when absent.
  static std::string text(const std::string& name);
  static bool has(const std::string& name);
  static std::vector<std::string> names();
};

}  // namespace calvane
