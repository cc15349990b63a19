#include "game/model/CSVDocument.h"

#include <iostream>
#include <stdexcept>

#include "engine/resources/TextResource.h"
#include "game/model/ParcelManager.h"
#include "runtime/Number.h"

namespace importers {

namespace {
CSVDocument::WarningSink& sink() {
  static CSVDocument::WarningSink s;
  return s;
}
}  // namespace

std::string CSVDocument::fetch(const std::string& path, const std::string& missingError) {
  // A document that is listed but has no text (not loaded yet, or failed) is as missing.
  auto resource = ParcelManager::findText(path);
  if (!resource || !resource->asset || !resource->asset->text)
    throw std::runtime_error(missingError);
  return *resource->asset->text;
}

std::vector<CSVDocument::Row> CSVDocument::rows(std::string_view text) {
  constexpr std::string_view bom = "\xEF\xBB\xBF";
  if (text.substr(0, bom.size()) == bom) text.remove_prefix(bom.size());
  std::vector<Row> result;
  for (const auto& line : rt::split(text, "\n")) result.push_back(rt::split(line, ";"));
  return result;
}

void CSVDocument::trimAll(Row& row) {
  for (auto& cell : row) cell = rt::trim(cell);
}

bool CSVDocument::absent(const Row& row, int column) {
  return column < 0 || column >= static_cast<int>(row.size());
}

std::string CSVDocument::text(const Row& row, int column) {
  return absent(row, column) ? std::string() : row[column];
}

int CSVDocument::integer(const Row& row, int column, int emptyValue) {
  if (absent(row, column)) return 0;
  std::string cell = rt::trim(row[column]);
  if (cell.empty()) return emptyValue;
  return rt::parse_leading_int(cell).value_or(0);
}

double CSVDocument::decimal(const Row& row, int column) {
  return rt::parse_leading_float(text(row, column));
}

void CSVDocument::setWarningSink(WarningSink s) {
  sink() = std::move(s);
}

void CSVDocument::warn(const std::string& message) {
  if (sink())
    sink()(message);
  else
    std::cerr << message << '\n';
}

}  // namespace importers
