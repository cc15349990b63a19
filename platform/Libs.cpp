#include "platform/Libs.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>

#include "platform/native/NativeEntryPoints.h"

namespace zerv::api {

namespace {
// The runtime's lookup: the module name does not matter for registered entry points.
rt::FunctionPtr lookup(const std::string&, const std::string& name, int n) {
  return native::NativeEntryPoints::find(native::NativeEntryPoints::full_name(name, n));
}
}  // namespace

std::map<std::string, std::string>& Libs::moduleNames() {
  static std::map<std::string, std::string> names;
  return names;
}

void Libs::reset() {
  moduleNames().clear();
}

rt::FunctionPtr Libs::load(const std::string& library, const std::string& name, int n) {
  auto& names = moduleNames();
  if (auto it = names.find(library); it != names.end()) return lookup(it->second, name, n);

  names[library] = library;
  for (const std::string& module : {"./" + library, ".\\" + library, library}) {
    if (auto fn = tryLoad(module, library, name, n)) {
      loaderTrace("Result : <function>");
      return fn;
    }
  }

  // No development package exists on this system (package_path is always empty), so there is
  // no install folder left to search.
  loaderTrace("Result : null");
  return nullptr;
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
