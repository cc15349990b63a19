/*
 * Formats decoder messages with printf rules and passes them to the engine log. Failures are also
 * kept in one module-wide string that stays until the next failure or until it is cleared.
 */
#include "platform/native/DecoderLog.h"

#include "platform/native/NativeCore.h"

#include <cstdarg>
#include <cstdio>

namespace zerv::io {

namespace {
std::string g_last_error;

std::string format_text(const char* format, va_list args) {
  va_list copy;
  // `vsnprintf` consumes a va_list, so the sizing pass works on a copy and the real pass uses the
  // original.
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n <= 0) return {};
  std::string out(static_cast<size_t>(n), '\0');
  // The size is one byte larger for the terminator, which std::string's buffer holds past
  // `size()`.
  std::vsnprintf(out.data(), out.size() + 1, format, args);
  return out;
}
}  // namespace

void decoder_log(int level, const char* format, ...) {
  // The level is checked before formatting, so suppressed messages cost no allocation.
  if (level > native::NativeCore::log_level()) return;
  va_list args;
  va_start(args, format);
  std::string text = format_text(format, args);
  va_end(args);
  zerv::log(level, "%s", text.c_str());
}

void decoder_fail(const char* format, ...) {
  va_list args;
  va_start(args, format);
  g_last_error = format_text(format, args);
  va_end(args);
  zerv::log(1, "%s", g_last_error.c_str());
}

const std::string& last_decoder_error() {
  return g_last_error;
}

void clear_decoder_error() {
  g_last_error.clear();
}

}  // namespace zerv::io
