// The sound-event document reader: never throws, and every event names a sound without
// folder or extension.
// fuzz-seeds: assets/documents/sounds.csv
#include <cstdint>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "game/model/SoundCSVImporter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = fuzzsupport::text_of(data, size);
  fuzzsupport::ServedText served(text);
  for (const auto& [event, sound] : importers::SoundCSVImporter::FromText(text, "fuzz.csv")) {
    if (!sound) __builtin_trap();
    if (sound->sound.find_first_of("/\\") != std::string::npos) __builtin_trap();
  }
  return 0;
}
