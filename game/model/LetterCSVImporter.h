/*
 * Static-only loader that reads the letters CSV into shared LetterData records.
 */
#pragma once
#include <string>
#include <vector>

#include "game/model/LetterData.h"
#include "runtime/Reflect.h"

namespace importers {

class LetterCSVImporter {
 public:
  // The by-name table of the class.
  static const rt::TypeInfo& classInfo();

  LetterCSVImporter() = delete;

  // Zero-based column of each letter field within a row.
  static int ID, SENDER, TEXT, WEEK_ABSENCE, WEEK_CHECK, REBEL_CHECK, LOYALIST_CHECK,
      EMPLOYEE_LOYALIST_CHECK, ID_CHECK, COMFORT_CHECK;

  static std::vector<LetterPtr> LoadFromCSV(const std::string& path);
  static std::vector<LetterPtr> FromText(const std::string& text, const std::string& path);
};

}  // namespace importers
