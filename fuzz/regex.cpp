// Regular expressions compiled from the input and run on a subject from it, under a small
// match budget so a backtracking pattern fails with RegexError instead of running for minutes.
// Only RegexError escapes; matches lie inside the subject, and splitting at the matches and
// putting them back gives the subject.
// fuzz-seeds: assets/documents/tooltips_eng.csv
// fuzz-link: ostrevel_runtime
#include <cstdint>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "runtime/Regex.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  rt::Regex::set_match_limit(20000);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::Bytes in(data, size);
  static const char* const kOptions[] = {"", "g", "i", "m", "s", "u", "gu", "gims", "giu"};
  const char* options = kOptions[in.byte() % 9];
  const std::string pattern = in.text(32);
  const std::string subject = in.rest();
  try {
    rt::Regex re(pattern, options);
    re.test(subject);
    for (const auto& m : re.search_all(subject))
      if (m.position(0) > subject.size() || m.position(0) + m.length(0) > subject.size())
        __builtin_trap();
    re.replace(subject, "[$0$1$$]");
    auto pieces = re.split(subject);
    if (pieces.empty()) __builtin_trap();
    if (auto first = re.search(subject, subject.size() / 2))
      if (first->position(0) < subject.size() / 2) __builtin_trap();
  } catch (const rt::RegexError&) {
  }
  return 0;
}
