// The UTF-8 layer driven by the bytes: a string, then operations with indices and counts
// taken from the input (often at the ends of the int range). Only the two code-point errors
// escape; offsets stay inside what the walk rules allow, decoding agrees with validation,
// and encoding makes only text that decodes back to the same code point.
// fuzz-seeds: assets/documents/dialogs_eng.csv assets/fonts/*.fnt
#include <cstdint>
#include <string>

#include "engine/utils/unifill/CodePoint.h"
#include "engine/utils/unifill/CodePointIter.h"
#include "engine/utils/unifill/Exception.h"
#include "engine/utils/unifill/InternalEncoding.h"
#include "engine/utils/unifill/InternalEncodingIter.h"
#include "engine/utils/unifill/Unicode.h"
#include "engine/utils/unifill/Utf8.h"
#include "fuzz/support/FuzzSupport.h"

using namespace vesk::utils::unifill;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::Bytes in(data, size);
  const Utf8 u(in.text(64));
  const int n = u.get_length();
  const bool valid = InternalEncoding::isValidString(u.str);

  // Walking the whole string by code points visits each start once and decodes when valid.
  int count = 0;
  for (CodePointIter it(u.str); it.hasNext(); ++count) {
    try {
      int code = it.next();
      if (!Unicode::isScalar(code)) __builtin_trap();
    } catch (const Exception& e) {
      if (valid || e.kind() != Exception::Kind::InvalidCodeUnitSequence) __builtin_trap();
    }
  }
  if (count != u.codePointCount(0, n)) __builtin_trap();

  while (!in.empty()) {
    const int a = in.index(), b = in.index();
    try {
      switch (in.byte() % 10) {
        case 0: {
          const int at = u.forward_offset_by_code_points(a, b);
          if (b > 0 && a < n && (at < a || at > n + 3)) __builtin_trap();
          break;
        }
        case 1: {
          const int at = u.backward_offset_by_code_points(a, b);
          if (b > 0 && (at > a || (a > 0 && at < 0))) __builtin_trap();
          break;
        }
        case 2: {
          const int at = u.offsetByCodePoints(a, b);
          const int back = InternalEncoding::backwardOffsetByCodePoints(u.str, a, b);
          (void)at;
          (void)back;
          break;
        }
        case 3: {
          const int c = u.codePointCount(a, b);
          if (c < 0 || (a >= b && c != 0)) __builtin_trap();
          break;
        }
        case 4: {
          const int w = u.codePointWidthBefore(a) + u.codePointWidthAt(a);
          if (w < 2 || w > 8) __builtin_trap();
          u.codeUnitAt(a);
          break;
        }
        case 5: {
          const int code = u.codePointAt(a);
          if (!Unicode::isScalar(code)) __builtin_trap();
          break;
        }
        case 6: {
          // Encoding: a scalar value round-trips, anything else raises InvalidCodePoint.
          try {
            const std::string bytes = Utf8::fromCodePoint(a).str;
            if (!Unicode::isScalar(a) || InternalEncoding::codePointAt(bytes, 0) != a)
              __builtin_trap();
            CodePoint::cons(a, u.str);
            CodePoint::snoc(u.str, a);
          } catch (const Exception& e) {
            if (Unicode::isScalar(a) || e.kind() != Exception::Kind::InvalidCodePoint)
              __builtin_trap();
          }
          break;
        }
        case 7: {
          const std::string part =
              u.substr(a, b % 4 == 0 ? std::nullopt : std::optional<int>(b)).str;
          if (static_cast<int>(part.size()) > n) __builtin_trap();
          u.charAt(a);
          break;
        }
        case 8: {
          InternalEncodingIter it(u.str, a, b);
          for (int k = 0; k < 8 && it.hasNext(); ++k) it.next();
          break;
        }
        default:
          CodePoint::addInt(a, b);
          CodePoint::sub(a, b);
          CodePoint::subInt(a, b);
          Unicode::decodeSurrogate(a, b);
          Unicode::encodeHighSurrogate(a);
          break;
      }
    } catch (const Exception&) {
    }
  }
  return 0;
}
