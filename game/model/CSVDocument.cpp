/*
 * Carries out the shared reading rules. fetch pulls a loaded text resource, and Rows walks that
 * text line by line, refilling one reused row of cells. The cell readers turn a cell into text, an
 * integer or a decimal, with fixed answers for absent and empty cells. Warnings go through one
 * process-wide sink, which is read on every warn.
 */
#include "game/model/CSVDocument.h"

#include <algorithm>
#include <iostream>
#include <stdexcept>

#include "engine/resources/TextResource.h"
#include "game/model/ParcelManager.h"
#include "runtime/Number.h"

namespace importers {

namespace {
// A function-local static, so the sink exists on first use, even when that use comes from another
// static initialiser.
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

CSVDocument::Rows::Rows(std::string_view text) : _rest(text) {
  constexpr std::string_view bom = "\xEF\xBB\xBF";
  if (_rest.substr(0, bom.size()) == bom) _rest.remove_prefix(bom.size());
}

CSVDocument::Rows::iterator CSVDocument::Rows::begin() {
  return next() ? iterator(this) : iterator();
}

bool CSVDocument::Rows::next() {
  if (_done) return false;
  // A last line with no feed ends the rows once it is filled. So "a\nb" gives rows "a" and "b",
  // and "a\n" gives "a" and then one row of one empty cell.
  const size_t feed = _rest.find('\n');
  std::string_view line = _rest.substr(0, feed);
  if (feed == std::string_view::npos)
    _done = true;
  else
    _rest.remove_prefix(feed + 1);
  // Room for every cell at once: a row of a million cells must not be moved as it grows.
  const size_t wanted = static_cast<size_t>(std::count(line.begin(), line.end(), ';')) + 1;
  if (wanted > _row.capacity()) _row.reserve(wanted);
  size_t cells = 0;
  for (;;) {
    const size_t semicolon = line.find(';');
    const std::string_view cell = line.substr(0, semicolon);
    // Cells already in the row are overwritten in place so their strings keep their room; only
    // columns beyond the last row's width are appended.
    if (cells < _row.size())
      _row[cells].assign(cell);
    else
      _row.emplace_back(cell);
    ++cells;
    if (semicolon == std::string_view::npos) break;
    line.remove_prefix(semicolon + 1);
  }
  // Drops cells left from a wider earlier row: a 3-cell line after a 5-cell one leaves exactly 3.
  _row.resize(cells);
  return true;
}

CSVDocument::Rows CSVDocument::rows(std::string_view text) {
  return Rows(text);
}

void CSVDocument::trimAll(Row& row) {
  for (auto& cell : row) {
    size_t end = cell.size();
    while (end > 0 && rt::is_space_code(cell[end - 1])) --end;
    size_t start = 0;
    while (start < end && rt::is_space_code(cell[start])) ++start;
    cell.erase(end).erase(0, start);
  }
}

bool CSVDocument::absent(const Row& row, int column) {
  return column < 0 || column >= static_cast<int>(row.size());
}

std::string CSVDocument::text(const Row& row, int column) {
  return absent(row, column) ? std::string() : row[column];
}

int CSVDocument::integer(const Row& row, int column, int emptyValue) {
  // An absent column reads 0, not emptyValue. A present cell is trimmed first, so " 12x" reads 12
  // and "x" reads 0.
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
