#pragma once
#include <string>
#include <vector>

#include "game/model/DialogData.h"

namespace importers {

class DialogCSVImporter {
 public:
  DialogCSVImporter() = delete;

  static int LINES, TITLE, ACTOR, TEXT, ID, ID_CHECK, REBEL_CHECK, LOYALIST_CHECK, WEEK_CHECK,
      EMPLOYEE_CHECK;

  static std::vector<DialogPtr> LoadFromCSV(const std::string& path);
  static std::vector<DialogPtr> FromText(const std::string& text, const std::string& path);
};

}  // namespace importers
