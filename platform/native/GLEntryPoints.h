#pragma once
// The native OpenGL entry points ("zerv_gl_*"): each converts its arguments, calls one OpenGL
// function (through GLEW beyond 1.1) and converts the result. Byte data arrive as (storage,
// byte offset, byte length) and are used in place after their range is checked.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/native/NativeBridge.h"
#include "runtime/Reflect.h"
#include "runtime/Value.h"

namespace zerv::native {

// Raised when byte data given to an entry point cannot be used: not bytes, a range outside its
// storage, or shorter than what OpenGL would read or write.
class GLDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct GLState {
  // Set once the shared context exists and GLEW is initialised; before, entry points do nothing.
  bool ready = false;
  // The context-attributes record, null until the shared context exists.
  rt::Value context_attributes;
  // Whether framebuffer objects can be used; by default read from GLEW.
  std::function<bool()> framebuffer_available;

  static GLState& instance();
  static void reset();
};

// Whether OpenGL may be called now. Without a context (a headless run, or a call before the
// window exists) it is not, and the first refused call (named) is logged.
bool gl_ready(const char* entry);
// The arguments of a "__MULT" entry point: the one array it was given (empty without one).
const rt::Args& gl_multi_args(const rt::Args& given);

// An argument of an entry point as its typed body takes it: the conversions every entry point
// makes of its value list (numbers truncated to 32-bit integers, booleans by truth, uniform
// locations and byte storages as the values given).
template <typename T>
struct GLArg;
template <>
struct GLArg<int> {
  static int of(const rt::Args& a, size_t i) { return arg_int(a, i); }
};
template <>
struct GLArg<double> {
  static double of(const rt::Args& a, size_t i) { return rt::arg(a, i).to_number(); }
};
template <>
struct GLArg<bool> {
  static bool of(const rt::Args& a, size_t i) { return arg_bool(a, i); }
};
template <>
struct GLArg<const rt::Value&> {
  static const rt::Value& of(const rt::Args& a, size_t i) { return rt::arg(a, i); }
};

// The body of an entry point that returns nothing, kept with its typed function. Called by name
// it converts its value list as any entry point does; the OpenGL call layer, finding this very
// body still in its slot, calls `direct` with its parameters as they are, so the renderer's
// calls of every frame make no value list (see docs/platform.md).
template <typename... P>
struct GLTypedEntry {
  const char* name;
  bool mult;  // the arguments arrive as one array ("__MULT")
  void (*fn)(P...);

  void direct(P... p) const {
    if (gl_ready(name)) fn(p...);
  }
  rt::Value operator()(const rt::Args& given) const {
    if (!gl_ready(name)) return {};
    convert_and_call(mult ? gl_multi_args(given) : given, std::index_sequence_for<P...>{});
    return {};
  }

 private:
  template <size_t... I>
  void convert_and_call(const rt::Args& a, std::index_sequence<I...>) const {
    fn(GLArg<P>::of(a, I)...);
  }
};

// Every "zerv_gl_*" entry point under its registered name (133 names on 132 bodies).
EntryList gl_entry_points();

// Bytes an image of that size, format and type occupies with the given row alignment.
size_t gl_image_bytes(int width, int height, int format, int type, int alignment);

}  // namespace zerv::native
