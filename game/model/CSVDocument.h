#pragma once
// The reading rules every game document shares: rows at line feeds, cells at ";" (no quoting),
// trimming of codes 9-13 and 32, leading-number cells, and what an empty or absent cell reads.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace importers {

class CSVDocument {
 public:
  using Row = std::vector<std::string>;

  CSVDocument() = delete;

  // The document text of a loaded resource, or a std::runtime_error carrying `missingError`.
  static std::string fetch(const std::string& path, const std::string& missingError);

  // Rows split into untrimmed cells; a byte-order mark at the start of the text is dropped.
  static std::vector<Row> rows(std::string_view text);
  static void trimAll(Row& row);

  static bool absent(const Row& row, int column);
  // An absent string cell reads as "".
  static std::string text(const Row& row, int column);
  // Empty cells read `emptyValue`, absent cells 0, others their leading integer (0 if none).
  static int integer(const Row& row, int column, int emptyValue);
  // The leading decimal number; NaN when there is none.
  static double decimal(const Row& row, int column);

  // Where the readers report rows they skip for a reason worth knowing. Defaults to stderr.
  using WarningSink = std::function<void(const std::string&)>;
  static void setWarningSink(WarningSink sink);
  static void warn(const std::string& message);
};

}  // namespace importers
