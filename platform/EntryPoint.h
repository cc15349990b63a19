#pragma once
// A native entry point held by a platform class: looked up by name and argument count on its
// first call and kept. The lookup runs again only if the entry-point table was reset or an
// entry replaced (tests swapping in fakes); in a normal run it happens once.
#include <string>

#include "runtime/Value.h"

namespace zerv::api {

class EntryPoint {
 public:
  EntryPoint(std::string library, std::string name, int arg_count)
      : _library(std::move(library)), _name(std::move(name)), _arg_count(arg_count) {}

  // The entry point, or null when none is registered under its name.
  rt::FunctionPtr get() const;
  explicit operator bool() const { return get() != nullptr; }

  // Calls it with the arguments (packed into one array for the "__MULT" form). A missing entry
  // point raises rt::TypeError "Null Function Pointer".
  template <typename... A>
  rt::Value operator()(A&&... a) const {
    return call(rt::Args{rt::Value(std::forward<A>(a))...});
  }
  rt::Value call(const rt::Args& args) const;

 private:
  std::string _library;
  std::string _name;
  int _arg_count;
  mutable rt::FunctionPtr _fn;
  mutable unsigned _generation = 0;
};

}  // namespace zerv::api
