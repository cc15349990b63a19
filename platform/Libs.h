#pragma once
// Finding native entry points by library, name and argument count. Every entry point of the
// program is registered in-process (zerv::native::NativeEntryPoints), so the search ends at
// its first try; the remaining steps only matter for a library that is not registered.
// With the environment variable ZERV_LOAD_DEBUG set, the search is traced on standard output.
#include <map>
#include <string>
#include <string_view>

#include "runtime/Value.h"

namespace zerv::api {

class Libs {
 public:
  // The entry point "name__n" ("name__MULT" for n = -1 or n > 5), or null.
  static rt::FunctionPtr load(const std::string& library, const std::string& name, int n = 0);
  static rt::FunctionPtr tryLoad(const std::string& module, const std::string& library,
                                 const std::string& name, int n);
  // The operating-system name ("Linux" here).
  static std::string get_system_name();
  static void loaderTrace(const std::string& message);
  // The install folder of a development package of that library: none on this system.
  static std::string package_path(const std::string& library);

  // For each library name, the module under which it was found.
  static std::map<std::string, std::string>& moduleNames();
  static void reset();
};

}  // namespace zerv::api
