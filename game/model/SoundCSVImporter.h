/*
 * Declares the static-only sound CSV reader: its column indices, its two loaders and its by-name
 * table.
 */
#pragma once
#include <map>
#include <memory>
#include <string>

#include "game/model/SoundEventData.h"
#include "runtime/Reflect.h"

namespace importers {

class SoundCSVImporter {
 public:
  // The by-name table of the class.
  static const rt::TypeInfo& classInfo();

  SoundCSVImporter() = delete;

  // These are mutable ints read on every FromText call, so changing one changes which cell is
  // read.
  static int EVENT, SOUND, VOLUME;

  using SoundMap = std::map<std::string, std::shared_ptr<SoundEventData>>;
  static SoundMap LoadFromCSV(const std::string& path);
  static SoundMap FromText(const std::string& text, const std::string& path);
};

}  // namespace importers
