#include "runtime/CallStack.h"

#include <cxxabi.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <tuple>
#include <utility>

#ifdef OSTREVEL_HAVE_LIBBACKTRACE
#include <backtrace.h>
#endif

namespace rt {

namespace {

std::string demangle(const char* name) {
  int status = 0;
  char* out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string text = status == 0 && out ? out : name;
  std::free(out);
  return text;
}

#ifdef OSTREVEL_HAVE_LIBBACKTRACE
backtrace_state* state() {
  // Made once and kept: libbacktrace has no way to free it, and its reads of the debug
  // information are cached inside it.
  static backtrace_state* s = backtrace_create_state(nullptr, 1, nullptr, nullptr);
  return s;
}

void ignore_error(void*, const char*, int) {}

void take_symbol(void* data, uintptr_t, const char* symbol, uintptr_t, uintptr_t) {
  if (symbol) *static_cast<std::string*>(data) = symbol;
}

int add_frame(void* data, uintptr_t pc, const char* file, int line, const char* function) {
  auto* frames = static_cast<std::vector<StackFrame>*>(data);
  StackFrame frame;
  if (file && function) {
    frame.file = file;
    frame.line = line;
    std::tie(frame.scope, frame.function) = CallStack::split_name(demangle(function));
    // Debug information may give a function of an unnamed namespace by its bare name; the
    // symbol table has the whole name. An inlined frame shares its caller's symbol, so the
    // symbol's scope is taken only when its name is this very function's.
    if (frame.scope.empty()) {
      std::string symbol;
      backtrace_syminfo(state(), pc, take_symbol, ignore_error, &symbol);
      auto [scope, name] = CallStack::split_name(demangle(symbol.c_str()));
      if (!symbol.empty() && name == frame.function) frame.scope = scope;
    }
  }
  frames->push_back(std::move(frame));
  return 0;
}
#endif

}  // namespace

std::vector<StackFrame> CallStack::capture(int skip) {
  std::vector<StackFrame> frames;
#ifdef OSTREVEL_HAVE_LIBBACKTRACE
  static std::mutex lock;
  std::lock_guard<std::mutex> guard(lock);
  if (backtrace_state* s = state())
    backtrace_full(s, 1 + (skip > 0 ? skip : 0), add_frame, ignore_error, &frames);
#endif
  return frames;
}

std::pair<std::string, std::string> CallStack::split_name(const std::string& demangled) {
  std::string name = demangled;
  // Qualifiers after the parameter list, then the parameter list itself.
  for (;;) {
    size_t space = name.rfind(' ');
    if (name.empty() || name.back() == ')' || space == std::string::npos) break;
    const std::string tail = name.substr(space + 1);
    if (tail != "const" && tail != "volatile" && tail != "&" && tail != "&&" && tail != "noexcept")
      break;
    name.erase(space);
  }
  if (!name.empty() && name.back() == ')') {
    int depth = 0;
    for (size_t i = name.size(); i-- > 0;) {
      if (name[i] == ')') ++depth;
      if (name[i] == '(' && --depth == 0) {
        name.erase(i);
        break;
      }
    }
  }
  // The last "::" outside template arguments and parentheses separates scope and name.
  int depth = 0;
  size_t cut = std::string::npos;
  for (size_t i = 0; i + 1 < name.size(); ++i) {
    const char c = name[i];
    if (c == '<' || c == '(' || c == '{') ++depth;
    if ((c == '>' || c == ')' || c == '}') && depth > 0) --depth;
    if (depth == 0 && c == ':' && name[i + 1] == ':') cut = i++;
  }
  if (cut == std::string::npos) return {std::string(), name};
  return {name.substr(0, cut), name.substr(cut + 2)};
}

}  // namespace rt
