#include "game/model/SoundCSVImporter.h"

#include "game/model/CSVDocument.h"

namespace importers {

int SoundCSVImporter::EVENT = 0, SoundCSVImporter::SOUND = 1, SoundCSVImporter::VOLUME = 2;

SoundCSVImporter::SoundMap SoundCSVImporter::LoadFromCSV(const std::string& path) {
  return FromText(
      CSVDocument::fetch(path, "Could not find SoundCSV file in SoundsCSVImporter"), path);
}

SoundCSVImporter::SoundMap SoundCSVImporter::FromText(const std::string& text,
                                                      const std::string&) {
  using Doc = CSVDocument;
  SoundMap result;
  for (auto& row : Doc::rows(text)) {
    if (row.size() < 2) continue;
    // The heading and empty sounds are recognised on the cells as written.
    if (Doc::text(row, EVENT) == "Event ( in-game )" || Doc::text(row, SOUND).empty()) continue;
    Doc::trimAll(row);
    std::string sound = Doc::text(row, SOUND);
    auto slash = sound.find_last_of("/\\");
    if (slash != std::string::npos) sound.erase(0, slash + 1);
    auto dot = sound.rfind('.');
    if (dot != std::string::npos) sound.erase(dot);
    auto entry = std::make_shared<SoundEventData>();
    entry->sound = sound;
    entry->volume = Doc::decimal(row, VOLUME);
    result[Doc::text(row, EVENT)] = entry;
  }
  return result;
}

}  // namespace importers
