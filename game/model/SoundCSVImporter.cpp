/*
 * Turns a sound CSV into a map from event name to the sound's base name and volume, and exposes
 * the loader by name as a record of the same entries. LoadFromCSV fetches the file's text and
 * hands it to FromText, which reads cells through the static column indices.
 */
#include "game/model/SoundCSVImporter.h"

#include "game/model/ByName.h"
#include "game/model/CSVDocument.h"

namespace importers {

namespace {
// The event table as a record keyed by event name.
rt::Value soundRecord(const SoundCSVImporter::SoundMap& sounds) {
  auto record = std::make_shared<rt::Record>();
  // The std::map is ordered, so the record is filled in sorted event order.
  for (const auto& [event, data] : sounds) record->set(event, rt::Value(data));
  return rt::Value(record);
}
}  // namespace

int SoundCSVImporter::EVENT = 0, SoundCSVImporter::SOUND = 1, SoundCSVImporter::VOLUME = 2;

SoundCSVImporter::SoundMap SoundCSVImporter::LoadFromCSV(const std::string& path) {
  return FromText(CSVDocument::fetch(path, "Could not find SoundCSV file in SoundsCSVImporter"),
                  path);
}

SoundCSVImporter::SoundMap SoundCSVImporter::FromText(const std::string& text, const std::string&) {
  using Doc = CSVDocument;
  SoundMap result;
  for (auto& row : Doc::rows(text)) {
    // Rows with fewer than two cells are dropped before any cell is read.
    if (row.size() < 2) continue;
    // The heading and empty sounds are recognised on the cells as written.
    if (Doc::text(row, EVENT) == "Event ( in-game )" || Doc::text(row, SOUND).empty()) continue;
    // Trimming comes after the filters, so the names that are kept have no surrounding blanks.
    Doc::trimAll(row);
    std::string sound = Doc::text(row, SOUND);
    // Only the base name is kept: "sfx/door.open.wav" is cut after the last slash to
    // "door.open.wav", then at the last dot to "door.open".
    auto slash = sound.find_last_of("/\\");
    if (slash != std::string::npos) sound.erase(0, slash + 1);
    auto dot = sound.rfind('.');
    if (dot != std::string::npos) sound.erase(dot);
    auto entry = std::make_shared<SoundEventData>();
    entry->sound = sound;
    entry->volume = Doc::decimal(row, VOLUME);
    // A later row with the same event replaces the earlier entry.
    result[Doc::text(row, EVENT)] = entry;
  }
  return result;
}

const rt::TypeInfo& SoundCSVImporter::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<SoundCSVImporter>("importers.SoundCSVImporter")
          .static_fn("EVENT", byname::staticValue(EVENT))
          .static_fn("SOUND", byname::staticValue(SOUND))
          .static_fn("VOLUME", byname::staticValue(VOLUME))
          .static_fn(
              "LoadFromCSV",
              [](const rt::Args& a) {
                return soundRecord(LoadFromCSV(rt::Convert<std::string>::from(rt::arg(a, 0))));
              })
          .build();
  return info;
}

}  // namespace importers
