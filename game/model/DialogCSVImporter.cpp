/*
 * Builds dialogs from a semicolon-separated document. A row whose TITLE cell reads "Title" opens a
 * new dialog, and each later row whose LINES cell reads "Line" adds a spoken line to it. An open
 * dialog joins the result only when the next head row or the end of the text closes it, so dialogs
 * keep document order. LoadFromCSV only fetches the text and hands it to FromText.
 */
#include "game/model/DialogCSVImporter.h"

#include "game/model/ByName.h"
#include "game/model/CSVDocument.h"

namespace importers {

// Column indexes are plain static ints so the by-name table can rewrite them. TITLE and ACTOR
// share column 1 because head rows and line rows use that column differently.
int DialogCSVImporter::LINES = 0, DialogCSVImporter::TITLE = 1, DialogCSVImporter::ACTOR = 1,
    DialogCSVImporter::TEXT = 2, DialogCSVImporter::ID = 3, DialogCSVImporter::ID_CHECK = 4,
    DialogCSVImporter::REBEL_CHECK = 5, DialogCSVImporter::LOYALIST_CHECK = 6,
    DialogCSVImporter::WEEK_CHECK = 7, DialogCSVImporter::EMPLOYEE_CHECK = 8;

std::vector<DialogPtr> DialogCSVImporter::LoadFromCSV(const std::string& path) {
  return FromText(
      CSVDocument::fetch(path, "Could not find DialogCSV file $path in DialogCSVImporter"), path);
}

std::vector<DialogPtr> DialogCSVImporter::FromText(const std::string& text,
                                                   const std::string& path) {
  using Doc = CSVDocument;
  std::vector<DialogPtr> result;
  DialogPtr open;
  int rowNumber = 0;
  for (auto& row : Doc::rows(text)) {
    ++rowNumber;
    // Rows of fewer than two cells, such as blank lines, are skipped before trimming. rowNumber
    // still counts them, so a warning names the document's own row.
    if (row.size() < 2) continue;
    Doc::trimAll(row);
    if (Doc::text(row, TITLE) == "Title") {
      if (open) result.push_back(open);
      open = std::make_shared<DialogData>();
      // The title sits in the cell right after the "Title" marker.
      open->title = Doc::text(row, TITLE + 1);
      open->id = Doc::text(row, ID);
      open->id_check = Doc::text(row, ID_CHECK);
      // An empty check cell reads -1, meaning no requirement, while a row too short to have the
      // column reads 0.
      open->rebel_check = Doc::integer(row, REBEL_CHECK, -1);
      open->loyalist_check = Doc::integer(row, LOYALIST_CHECK, -1);
      open->week_check = Doc::integer(row, WEEK_CHECK, -1);
      open->employee_check = Doc::integer(row, EMPLOYEE_CHECK, -1);
    } else if (Doc::text(row, LINES) == "Line") {
      if (!open) {
        Doc::warn(path + ": row " + std::to_string(rowNumber) +
                  ": Line row before the first head row is skipped");
        continue;
      }
      auto line = std::make_shared<DialogLineData>();
      line->text = Doc::text(row, TEXT);
      line->actors = Doc::text(row, ACTOR);
      line->id = Doc::text(row, ID);
      line->id_check = Doc::text(row, ID_CHECK);
      line->rebel_check = Doc::integer(row, REBEL_CHECK, -1);
      line->loyalist_check = Doc::integer(row, LOYALIST_CHECK, -1);
      line->week_check = Doc::integer(row, WEEK_CHECK, -1);
      open->lines.push_back(line);
    }
  }
  if (open) result.push_back(open);
  return result;
}

const rt::TypeInfo& DialogCSVImporter::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<DialogCSVImporter>("importers.DialogCSVImporter")
          .static_fn("LINES", byname::staticValue(LINES))
          .static_fn("TITLE", byname::staticValue(TITLE))
          .static_fn("ACTOR", byname::staticValue(ACTOR))
          .static_fn("TEXT", byname::staticValue(TEXT))
          .static_fn("ID", byname::staticValue(ID))
          .static_fn("ID_CHECK", byname::staticValue(ID_CHECK))
          .static_fn("REBEL_CHECK", byname::staticValue(REBEL_CHECK))
          .static_fn("LOYALIST_CHECK", byname::staticValue(LOYALIST_CHECK))
          .static_fn("WEEK_CHECK", byname::staticValue(WEEK_CHECK))
          .static_fn("EMPLOYEE_CHECK", byname::staticValue(EMPLOYEE_CHECK))
          .static_fn("LoadFromCSV", byname::loadFromCsv(&LoadFromCSV))
          .build();
  return info;
}

}  // namespace importers
