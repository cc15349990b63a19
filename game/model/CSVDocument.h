#pragma once
// The reading rules every game document shares: rows at line feeds, cells at ";" (no quoting),
// trimming of codes 9-13 and 32, leading-number cells, and what an empty or absent cell reads.
#include <cstddef>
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

  // The rows of a text, one at a time, each split into untrimmed cells. There is one Row, filled
  // again for each line: a document costs the memory of its widest row, not of all its cells,
  // and the strings keep their room from row to row. The text must outlive the loop.
  class Rows {
   public:
    class iterator {
     public:
      using value_type = Row;
      using difference_type = std::ptrdiff_t;
      iterator() = default;
      Row& operator*() const { return _rows->_row; }
      iterator& operator++() {
        if (!_rows->next()) _rows = nullptr;
        return *this;
      }
      bool operator==(const iterator& other) const { return _rows == other._rows; }

     private:
      friend class Rows;
      explicit iterator(Rows* rows) : _rows(rows) {}
      Rows* _rows = nullptr;
    };

    explicit Rows(std::string_view text);
    iterator begin();
    iterator end() { return {}; }

   private:
    bool next();  // fills the row from the next line; false past the last
    std::string_view _rest;
    bool _done = false;
    Row _row;
  };

  // Rows at line feeds, cells at ";", as splitting would give them: an empty text or a final
  // line feed still makes one row of one empty cell. A byte-order mark at the start is dropped.
  static Rows rows(std::string_view text);
  // Trims every cell in place.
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
