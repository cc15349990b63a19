// The dialog document reader: never throws, and every dialog it gives is there whole.
// fuzz-seeds: assets/documents/dialogs_eng.csv
#include <cstdint>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "game/model/DialogCSVImporter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = fuzzsupport::text_of(data, size);
  fuzzsupport::ServedText served(text);
  for (const auto& dialog : importers::DialogCSVImporter::FromText(text, "fuzz.csv")) {
    if (!dialog) __builtin_trap();
    for (const auto& line : dialog->lines)
      if (!line) __builtin_trap();
  }
  return 0;
}
