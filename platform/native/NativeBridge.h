#pragma once
// What the windowing, input and OpenGL natives need of the platform core, as replaceable slots:
// finding a registered entry point, handing a platform event to the platform's handler, the
// native log and the native clock. By default they are the core's own (Libs::load,
// zerv::send_event, zerv::log, zerv::timestamp); tests install fakes.
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Value.h"

namespace zerv::native {

// An entry point as the registry takes it: base name, argument count (-1 for "__MULT", when the
// body receives one array of its arguments) and body.
struct EntryPoint {
  std::string name;
  int argc;
  rt::Function body;
};
using EntryList = std::vector<EntryPoint>;

struct NativeBridge {
  // (library, base name, argument count; -1 for "__MULT") -> the callable, or null.
  std::function<rt::Value(const std::string&, const std::string&, int)> load;
  std::function<void(const rt::Value&)> send;
  // Level 1 error, 2 information, 3 verbose.
  std::function<void(int, const std::string&)> log;
  // Seconds on the native clock.
  std::function<double()> timestamp;

  static NativeBridge& instance();
  // Back to the core's services.
  static void reset();
};

// The full registered name of an entry point (NativeEntryPoints::full_name): "name__N" for 0 to
// 5 arguments, else "name__MULT".
std::string entry_name(const std::string& name, int argc);
// A loader answering from the given entry lists (the native bodies, or a test's fakes).
std::function<rt::Value(const std::string&, const std::string&, int)> loader_over(
    EntryList entries);

rt::Value load_entry(const std::string& name, int argc);
// Changes whenever the entry-point registry changes: bound slots compare it and bind again,
// so a fake entered under an entry point's name is found.
unsigned entries_generation();

// A set of entry-point statics made by `bind`, made again whenever the registry changed.
template <typename Statics>
class BoundEntries {
 public:
  explicit BoundEntries(Statics (*bind)()) : _bind(bind) {}
  Statics& get() {
    if (!_bound || _generation != entries_generation()) rebind();
    return _statics;
  }
  void rebind() {
    _generation = entries_generation();
    _statics = _bind();
    _bound = true;
  }

 private:
  Statics (*_bind)();
  Statics _statics{};
  unsigned _generation = 0;
  bool _bound = false;
};

// Raised when an entry point that failed to load is called.
class NullFunctionPointer : public rt::TypeError {
 public:
  NullFunctionPointer() : rt::TypeError("Null Function Pointer") {}
};
// Calls a loaded entry point with its arguments; an empty slot raises NullFunctionPointer.
rt::Value call_entry(const rt::Value& slot, const rt::Args& args);
void emit_event(const rt::Value& event);
void write_log(int level, const std::string& message);
// printf-style formatting into a std::string for log lines.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
double clock_seconds();

// Argument conversions of the entry-point bodies: numbers truncated to 32-bit integers (null
// reads 0), booleans by truth (true or a non-zero number), strings as given (others "").
int arg_int(const rt::Args& args, size_t i);
bool arg_bool(const rt::Args& args, size_t i);
std::string arg_string(const rt::Args& args, size_t i);

}  // namespace zerv::native
