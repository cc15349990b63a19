/*
 * Builds LetterData records from the letters CSV. LoadFromCSV fetches the text, and FromText keeps
 * only rows marked as letters and copies each column into a record; classInfo exposes the column
 * indices and the loader by name. A letter row lacking its ID, sender or text throws and stops the
 * whole load, so no letters are returned.
 */
#include "game/model/LetterCSVImporter.h"

#include <stdexcept>

#include "game/model/ByName.h"
#include "game/model/CSVDocument.h"
#include "runtime/Number.h"

namespace importers {

// Column 0 holds the row's kind, so letter fields start at column 1.
int LetterCSVImporter::ID = 1, LetterCSVImporter::SENDER = 2, LetterCSVImporter::TEXT = 3,
    LetterCSVImporter::WEEK_ABSENCE = 4, LetterCSVImporter::WEEK_CHECK = 5,
    LetterCSVImporter::REBEL_CHECK = 6, LetterCSVImporter::LOYALIST_CHECK = 7,
    LetterCSVImporter::EMPLOYEE_LOYALIST_CHECK = 8, LetterCSVImporter::ID_CHECK = 9,
    LetterCSVImporter::COMFORT_CHECK = 10;

std::vector<LetterPtr> LetterCSVImporter::LoadFromCSV(const std::string& path) {
  return FromText(
      CSVDocument::fetch(path, "Could not find LetterCSV file " + path + " in LetterCSVImporter"),
      path);
}

std::vector<LetterPtr> LetterCSVImporter::FromText(const std::string& text,
                                                   const std::string& path) {
  using Doc = CSVDocument;
  std::vector<LetterPtr> result;
  for (auto& row : Doc::rows(text)) {
    // Rows with fewer than two cells, such as blank lines, are passed over before any cell is
    // touched.
    if (row.size() < 2) continue;
    // A literal backslash followed by n becomes a line break, then the cell is trimmed. This runs
    // on every cell, the kind marker included.
    for (auto& cell : row) cell = rt::trim(rt::replace_all(cell, "\\n", "\n"));
    // Only rows whose first cell is exactly "letter" after trimming are letters; any other row is
    // skipped.
    if (row[0] != "letter") continue;
    // An absent cell reads like an empty one, so a row cut short is refused by these checks
    // rather than leaving a letter without a sender or text.
    if (Doc::text(row, ID).empty()) throw std::runtime_error("Letter has no ID");
    if (Doc::text(row, SENDER).empty()) throw std::runtime_error("Letter has no SENDER");
    if (Doc::text(row, TEXT).empty()) throw std::runtime_error("Letter has no TEXT");
    auto letter = std::make_shared<LetterData>();
    letter->id = Doc::text(row, ID);
    letter->sender = Doc::text(row, SENDER);
    letter->text = Doc::text(row, TEXT);
    // -1 is the fallback handed to Doc::integer for each numeric check, the value LetterData
    // treats as no requirement.
    letter->week_absence = Doc::integer(row, WEEK_ABSENCE, -1);
    letter->week_check = Doc::integer(row, WEEK_CHECK, -1);
    letter->rebel_check = Doc::integer(row, REBEL_CHECK, -1);
    letter->loyalist_check = Doc::integer(row, LOYALIST_CHECK, -1);
    letter->employee_loyalist_check = Doc::integer(row, EMPLOYEE_LOYALIST_CHECK, -1);
    // The ID check stays text: LetterManager looks it up in the profile.
    letter->id_check = Doc::text(row, ID_CHECK);
    letter->comfort_check = Doc::integer(row, COMFORT_CHECK, -1);
    result.push_back(letter);
  }
  return result;
}

const rt::TypeInfo& LetterCSVImporter::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<LetterCSVImporter>("importers.LetterCSVImporter")
          .static_fn("ID", byname::staticValue(ID))
          .static_fn("SENDER", byname::staticValue(SENDER))
          .static_fn("TEXT", byname::staticValue(TEXT))
          .static_fn("WEEK_ABSENCE", byname::staticValue(WEEK_ABSENCE))
          .static_fn("WEEK_CHECK", byname::staticValue(WEEK_CHECK))
          .static_fn("REBEL_CHECK", byname::staticValue(REBEL_CHECK))
          .static_fn("LOYALIST_CHECK", byname::staticValue(LOYALIST_CHECK))
          .static_fn("EMPLOYEE_LOYALIST_CHECK", byname::staticValue(EMPLOYEE_LOYALIST_CHECK))
          .static_fn("ID_CHECK", byname::staticValue(ID_CHECK))
          .static_fn("COMFORT_CHECK", byname::staticValue(COMFORT_CHECK))
          .static_fn("LoadFromCSV", byname::loadFromCsv(&LoadFromCSV))
          .build();
  return info;
}

}  // namespace importers
