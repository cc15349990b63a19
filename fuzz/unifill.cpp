// The code-point string functions on bytes from the input, with code-point indices and
// lengths from it: only InvalidCodeUnitSequence, InvalidCodePoint and the general "Invalid
// UTF8" escape, substrings are pieces of the string, and splitting and joining agree.
// fuzz-seeds: assets/documents/dialogs_eng.csv assets/documents/tooltips_eng.csv
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/utils/unifill/Exception.h"
#include "engine/utils/unifill/Unifill.h"
#include "fuzz/support/FuzzSupport.h"

using namespace vesk::utils::unifill;

namespace {

// Puts the separator between pieces and never before the first. For example, {"a","b"} with ","
// gives "a,b", and an empty list gives "".
std::string join(const std::vector<std::string>& pieces, const std::string& separator) {
  std::string out;
  for (size_t i = 0; i < pieces.size(); ++i) out += (i ? separator : "") + pieces[i];
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::Bytes in(data, size);
  // Both strings are raw input bytes and may be invalid UTF-8. The checks before the loop are
  // outside any try, so there any exception ends the run as a crash.
  const std::string s = in.text(64);
  const std::string value = in.text(8);
  const int length = Unifill::uLength(s);
  // Each code point takes at least one byte, so the count cannot exceed the byte count: "é" is 2
  // bytes and length 1.
  if (length < 0 || length > static_cast<int>(s.size())) __builtin_trap();
  // Splitting on the empty separator and joining with it must give back s exactly.
  if (join(Unifill::uSplit(s, ""), "") != s) __builtin_trap();
  // An empty value is skipped, since the line above already covers that case.
  if (!value.empty() && join(Unifill::uSplit(s, value), value) != s) __builtin_trap();

  while (!in.empty()) {
    const int a = in.index(), b = in.index();
    try {
      switch (in.byte() % 8) {
        case 0: {
          const std::string part =
              Unifill::uSubstr(s, a, b % 3 ? std::optional<int>(b) : std::nullopt);
          // A substring must occur in s; an empty result is always found.
          if (s.find(part) == std::string::npos) __builtin_trap();
          break;
        }
        case 1: {
          const std::string part =
              Unifill::uSubstring(s, a, b % 3 ? std::optional<int>(b) : std::nullopt);
          if (s.find(part) == std::string::npos) __builtin_trap();
          break;
        }
        case 2: {
          const int at = Unifill::uIndexOf(s, value, a % 3 ? std::optional<int>(a) : std::nullopt);
          // The result is -1 for not found, or a code-point index up to length.
          if (at < -1 || at > length) __builtin_trap();
          break;
        }
        case 3: {
          const int at =
              Unifill::uLastIndexOf(s, value, a % 3 ? std::optional<int>(a) : std::nullopt);
          if (at < -1 || at > length) __builtin_trap();
          break;
        }
        case 4:
          Unifill::uCharAt(s, a);
          Unifill::uCodePointAt(s, b);
          break;
        case 5: {
          const int order = Unifill::uCompare(s, value);
          if (order < -1 || order > 1) __builtin_trap();
          // Swapping the arguments must flip the sign of the order.
          if (Unifill::uCompare(value, s) != -order) __builtin_trap();
          break;
        }
        case 6:
          Unifill::uToString({a, b});
          break;
        default: {
          auto it = Unifill::uIterator(s);
          for (int k = 0; k < 4 && it.hasNext(); ++k) it.next();
          break;
        }
      }
    } catch (const Exception&) {
    } catch (const std::runtime_error& e) {
      // Of the runtime errors, only the exact "Invalid UTF8" message is allowed.
      if (std::string(e.what()) != "Invalid UTF8") __builtin_trap();
    }
  }
  return 0;
}
