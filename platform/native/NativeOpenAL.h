#pragma once
// The native side of the OpenAL binding: the only code that calls OpenAL. Each entry point takes
// untyped values, converts them to OpenAL's types, calls its OpenAL function and converts the
// result back. AL calls are entered as "alzt_" + the function's name without "al"
// ("alzt_SourcePlay__1"), ALC calls as "alzt_" + the full name ("alzt_alcOpenDevice__1");
// "alzt_BufferData__MULT" takes its six values as one array. Devices and contexts cross as
// numbers (their addresses), null meaning none.
#include <cstdint>

#include "runtime/Value.h"

namespace zerv::native {

class NativeOpenAL {
 public:
  // Enters all 89 entry points into the entry-point table.
  static void register_entry_points();

  // A handle as a number (null for a null address) and back (0 for a null value).
  static rt::Value handle_value(const void* handle);
  static void* handle_of(const rt::Value& value);
};

}  // namespace zerv::native
