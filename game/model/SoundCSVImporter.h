#pragma once
#include <map>
#include <memory>
#include <string>

#include "game/model/SoundEventData.h"

namespace importers {

class SoundCSVImporter {
 public:
  SoundCSVImporter() = delete;

  static int EVENT, SOUND, VOLUME;

  using SoundMap = std::map<std::string, std::shared_ptr<SoundEventData>>;
  static SoundMap LoadFromCSV(const std::string& path);
  static SoundMap FromText(const std::string& text, const std::string& path);
};

}  // namespace importers
