// The letter document reader: only its three refusals escape, and every letter it gives has
// an id, a sender and a text.
// fuzz-seeds: assets/documents/letters_eng.csv
#include <cstdint>
#include <stdexcept>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "game/model/LetterCSVImporter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = fuzzsupport::text_of(data, size);
  fuzzsupport::ServedText served(text);
  try {
    for (const auto& letter : importers::LetterCSVImporter::FromText(text, "fuzz.csv"))
      if (!letter || letter->id.empty() || letter->sender.empty() || letter->text.empty())
        __builtin_trap();
  } catch (const std::runtime_error& e) {
    const std::string what = e.what();
    if (what != "Letter has no ID" && what != "Letter has no SENDER" &&
        what != "Letter has no TEXT")
      __builtin_trap();
  }
  return 0;
}
