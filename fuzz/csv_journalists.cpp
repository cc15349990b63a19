// The journalist document reader: never throws, and gives one named journalist per row that
// is not the heading.
// fuzz-seeds: assets/documents/journalists.csv
#include <cstdint>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "game/model/JournalistCSVImporter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = fuzzsupport::text_of(data, size);
  fuzzsupport::ServedText served(text);
  for (const auto& journalist : importers::JournalistCSVImporter::FromText(text, "fuzz.csv")) {
    if (!journalist || journalist->get_name().empty()) __builtin_trap();
    journalist->toString();
  }
  return 0;
}
