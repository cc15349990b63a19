#include "platform/Libs.h"

#include <SDL2/SDL.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/native/NativeEntryPoints.h"

namespace zerv::api {

namespace {
std::optional<std::map<std::string, std::string>>& module_map() {
  static std::optional<std::map<std::string, std::string>> m;
  return m;
}

// The runtime's lookup: the module name does not matter for registered entry points.
rt::FunctionPtr lookup(const std::string&, const std::string& name, int n) {
  return native::NativeEntryPoints::find(native::NativeEntryPoints::full_name(name, n));
}

std::string describe(const rt::FunctionPtr& fn) {
  return fn ? "<function>" : "null";
}
}  // namespace

std::map<std::string, std::string>& Libs::moduleNames() {
  auto& m = module_map();
  if (!m) m.emplace();
  return *m;
}

void Libs::reset() {
  module_map().reset();
}

rt::FunctionPtr Libs::load(const std::string& library, const std::string& name, int n) {
  auto& names = moduleNames();
  if (auto it = names.find(library); it != names.end()) return lookup(it->second, name, n);

  names[library] = library;
  for (const std::string& module : {"./" + library, ".\\" + library, library}) {
    if (auto fn = tryLoad(module, library, name, n)) {
      loaderTrace("Result : " + describe(fn));
      return fn;
    }
  }

  std::string system = get_system_name();
  std::string lower;
  for (char c : system.substr(0, 7))
    lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::string sep = lower == "windows" ? "\\" : "/";
  rt::FunctionPtr result;
  std::string path = package_path("zerv");
  if (!path.empty()) {
    std::string base = path + sep + "ndll" + sep + system;
    result = tryLoad(base + sep + library, library, name, n);
    if (!result) result = tryLoad(base + "64" + sep + library, library, name, n);
  }
  loaderTrace("Result : " + describe(result));
  return result;
}

rt::FunctionPtr Libs::tryLoad(const std::string& module, const std::string& library,
                              const std::string& name, int n) {
  try {
    auto fn = lookup(module, name, n);
    if (!fn) return nullptr;
    loaderTrace("Got result " + module);
    moduleNames()[library] = module;
    return fn;
  } catch (...) {
    loaderTrace("Failed to load : " + module);
    return nullptr;
  }
}

std::string Libs::get_system_name() {
  return SDL_GetPlatform();
}

void Libs::loaderTrace(const std::string& message) {
  if (std::getenv("ZERV_LOAD_DEBUG") == nullptr) return;
  std::printf("%s\n", message.c_str());
  std::fflush(stdout);
}

std::string Libs::package_path(const std::string&) {
  return "";
}

}  // namespace zerv::api
