#pragma once
// The current call stack as the program's debugging facility reports it: one frame per call,
// innermost first, with the source position and the function where debug information gives
// them. Frames without it (system libraries, stripped code) carry empty names and line 0.
#include <string>
#include <vector>

namespace rt {

struct StackFrame {
  std::string file;
  int line = 0;
  // The function's scope ("vesk::Core", empty for a free function) and its own name ("update").
  std::string scope;
  std::string function;

  bool has_position() const { return !file.empty() && !function.empty(); }
};

class CallStack {
 public:
  // Frames of the caller of `capture` and outwards; `skip` drops that many more inner frames.
  static std::vector<StackFrame> capture(int skip = 0);
  // Splits a demangled function name into scope and name, dropping its parameter list and
  // qualifiers: "a::B::f(int) const" gives {"a::B", "f"}.
  static std::pair<std::string, std::string> split_name(const std::string& demangled);
};

}  // namespace rt
