#pragma once
// The one process-wide table of native entry points. Every backend function the platform
// classes call is entered here under its base name, two underscores and its argument count
// ("zerv_init__2", "zerv_timestamp__0"), or "__MULT" when it takes more than five arguments
// (it then receives one array holding them). The platform classes find them by name once
// (zerv::api::Libs); tests replace an entry with a recording fake under the same name.
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Value.h"

namespace zerv::native {

class NativeEntryPoints {
 public:
  // The argument count that selects the "__MULT" form.
  static constexpr int MULT = -1;
  // A family of entry points enters itself through one of these (see `install`).
  using Registrar = void (*)();

  // "name__N" for 0 <= N <= 5, "name__MULT" for MULT or more than five.
  static std::string full_name(std::string_view base, int arg_count);

  // Enters (or replaces) an entry point.
  static void add(std::string_view base, int arg_count, rt::Function fn);
  // Enters (or replaces) an entry point under its full name ("name__N" / "name__MULT").
  static void add_named(std::string_view full_name, rt::Function fn);
  // The entry point of that full name, or null.
  static rt::FunctionPtr find(std::string_view full_name);
  static std::vector<std::string> names();

  // Runs a family's registrar now and again after every reset; a registrar is kept once.
  static void install(Registrar registrar);
  // Empties the table and enters every installed family again (drops test fakes). Bumps the
  // generation, so entry points resolved earlier are looked up afresh.
  static void reset();
  // Changes whenever the table is reset or an entry is added.
  static unsigned generation();
};

}  // namespace zerv::native
