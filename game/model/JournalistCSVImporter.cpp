/*
 * Builds Journalist objects from the rows of the journalists CSV. LoadFromCSV fetches the file's
 * text and hands it to FromText, which reads each row by the column indices below. classInfo
 * exposes those indices and the loader by name.
 */
#include "game/model/JournalistCSVImporter.h"

#include "game/model/ByName.h"
#include "game/model/CSVDocument.h"
#include "runtime/Number.h"

namespace importers {

// Column positions within a row. These are non-const statics, so changing one moves where every
// later load reads that field.
int JournalistCSVImporter::NAME = 0, JournalistCSVImporter::ALIGNMENT = 1,
    JournalistCSVImporter::GOVERNMENT_SUSPICION = 2, JournalistCSVImporter::PERKS = 3;

JournalistCSVImporter::JournalistArray JournalistCSVImporter::LoadFromCSV(const std::string& path) {
  return FromText(CSVDocument::fetch(path, "Could not find JournalistCSV file " + path +
                                               " in JournalistCSVImporter"),
                  path);
}

JournalistCSVImporter::JournalistArray JournalistCSVImporter::FromText(const std::string& text,
                                                                       const std::string&) {
  using Doc = CSVDocument;
  // Decimal commas are accepted; an empty (or absent) cell is 0.
  auto decimal = [](const Doc::Row& row, int column) {
    std::string cell = rt::trim(rt::replace_all(Doc::text(row, column), ",", "."));
    // For example, a cell "0,75" becomes "0.75" and then 0.75. The comma swap happens before the
    // trim.
    return cell.empty() ? 0.0 : rt::parse_leading_float(cell);
  };
  JournalistArray result;
  for (auto& row : Doc::rows(text)) {
    Doc::trimAll(row);
    const std::string name = Doc::text(row, NAME);
    // Skips the header row, whose first cell reads "Name", and any row with no name, so a blank
    // line yields no journalist.
    if (name == "Name" || name.empty()) continue;
    auto journalist = std::make_shared<personality::Journalist>();
    journalist->set_name(name);
    journalist->set_alignment(decimal(row, ALIGNMENT));
    journalist->set_suspicion(decimal(row, GOVERNMENT_SUSPICION));
    auto perks = journalist->get_perks();
    // Perks come from one cell, separated by colons, each trimmed: "Loyal: Quiet" gives "Loyal"
    // and "Quiet", appended in that order.
    for (const auto& perk : rt::split(Doc::text(row, PERKS), ":")) perks->push_back(rt::trim(perk));
    result.push_back(journalist);
  }
  return result;
}

const rt::TypeInfo& JournalistCSVImporter::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<JournalistCSVImporter>("importers.JournalistCSVImporter")
          .static_fn("NAME", byname::staticValue(NAME))
          .static_fn("ALIGNMENT", byname::staticValue(ALIGNMENT))
          .static_fn("GOVERNMENT_SUSPICION", byname::staticValue(GOVERNMENT_SUSPICION))
          .static_fn("PERKS", byname::staticValue(PERKS))
          .static_fn("LoadFromCSV", byname::loadFromCsv(&LoadFromCSV))
          .build();
  return info;
}

}  // namespace importers
