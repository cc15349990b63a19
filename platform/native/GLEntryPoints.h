#pragma once
// The native OpenGL entry points ("zerv_gl_*"): each converts its arguments, calls one OpenGL
// function (through GLEW beyond 1.1) and converts the result. Byte data arrive as (storage,
// byte offset, byte length) and are used in place after their range is checked.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>

#include "platform/native/NativeBridge.h"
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

// Every "zerv_gl_*" entry point under its registered name (133 names on 132 bodies).
EntryList gl_entry_points();

// Bytes an image of that size, format and type occupies with the given row alignment.
size_t gl_image_bytes(int width, int height, int format, int type, int alignment);

}  // namespace zerv::native
