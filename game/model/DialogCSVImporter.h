/*
 * Declares the dialog document reader. LoadFromCSV reads a loaded resource by its path, FromText
 * parses given text, and the column indexes are writable statics.
 */
#pragma once
#include <string>
#include <vector>

#include "game/model/DialogData.h"
#include "runtime/Reflect.h"

namespace importers {

class DialogCSVImporter {
 public:
  // The by-name table of the class.
  static const rt::TypeInfo& classInfo();

  DialogCSVImporter() = delete;

  static int LINES, TITLE, ACTOR, TEXT, ID, ID_CHECK, REBEL_CHECK, LOYALIST_CHECK, WEEK_CHECK,
      EMPLOYEE_CHECK;

  static std::vector<DialogPtr> LoadFromCSV(const std::string& path);
  static std::vector<DialogPtr> FromText(const std::string& text, const std::string& path);
};

}  // namespace importers
