/*
 * Static-only loader that turns the journalists CSV into a list of shared Journalist objects.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/model/Journalist.h"
#include "runtime/Reflect.h"

namespace importers {

class JournalistCSVImporter {
 public:
  // The by-name table of the class.
  static const rt::TypeInfo& classInfo();

  JournalistCSVImporter() = delete;

  // Zero-based column of each field within a CSV row.
  static int NAME, ALIGNMENT, GOVERNMENT_SUSPICION, PERKS;

  using JournalistArray = std::vector<std::shared_ptr<personality::Journalist>>;
  static JournalistArray LoadFromCSV(const std::string& path);
  static JournalistArray FromText(const std::string& text, const std::string& path);
};

}  // namespace importers
