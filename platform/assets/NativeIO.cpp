#include "platform/assets/NativeIO.h"

#include "platform/Zerv.h"
#include "platform/assets/IO.h"

namespace zerv::core::native::io {

api::EntryPoint IO::zerv_app_path("zerv", "zerv_app_path", 0);
api::EntryPoint IO::zerv_pref_path("zerv", "zerv_pref_path", 2);

IO::IO(zerv::system::io::IO* system) : system(system) {}

std::string IO::app_path() {
  rt::Value p = zerv_app_path();
  return p.is_string() ? p.as_string() : std::string();
}

std::string IO::app_path_prefs() {
  std::string package;
  if (system && system->app && system->app->zerv_config) {
    rt::Value v = system->app->zerv_config->get("app_package");
    if (v.is_string()) package = v.as_string();
  }
  auto dot = package.rfind('.');
  std::string org = dot == std::string::npos ? std::string() : package.substr(0, dot);
  std::string app = dot == std::string::npos ? package : package.substr(dot + 1);
  rt::Value p = zerv_pref_path(org, app);
  return p.is_string() ? p.as_string() : std::string();
}

}  // namespace zerv::core::native::io
