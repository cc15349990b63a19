// The document rows as the readers see them: one reused row per line must give exactly the
// cells that splitting the whole text at line feeds and then at ";" gives, for the shipped
// documents and for the texts at the edges, and trimming in place must match trimming a copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/model/CSVDocument.h"
#include "runtime/Number.h"
#include "tests/game/ShippedDocuments.h"

namespace {

using importers::CSVDocument;
using Rows = std::vector<CSVDocument::Row>;

// What the rows are by definition.
Rows splitWhole(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  Rows rows;
  for (const auto& line : rt::split(text, "\n")) rows.push_back(rt::split(line, ";"));
  return rows;
}

Rows read(std::string_view text, bool trim) {
  Rows rows;
  for (auto& row : CSVDocument::rows(text)) {
    if (trim) CSVDocument::trimAll(row);
    rows.push_back(row);
  }
  return rows;
}

Rows trimmedCopies(Rows rows) {
  for (auto& row : rows)
    for (auto& cell : row) cell = rt::trim(cell);
  return rows;
}

}  // namespace

TEST(CSVDocumentRows, GiveTheCellsOfSplittingTheWholeText) {
  const std::string longCell(100000, 'x');
  const std::vector<std::string> texts = {
      "",
      "\n",
      "\n\n",
      ";",
      ";;\n;",
      "a",
      "a\n",
      "a;b;c\nd;e\n\nf",
      "\xEF\xBB\xBFKind;Text\nTitle;x",
      "\xEF\xBB\xBF",
      "\xEF\xBB",
      "a\xEF\xBB\xBF;b",
      "wide;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;\nnarrow\n" + longCell + ";x\nshort;" + longCell,
      " \t padded ;\r\n  ; \x0b\x0c\rcell\r\n \n",
      std::string("nul\0inside;cell", 15),
      std::string(5000, ';'),
      std::string(5000, '\n'),
  };
  for (const auto& text : texts) {
    SCOPED_TRACE(testing::PrintToString(text.substr(0, 60)));
    EXPECT_EQ(read(text, false), splitWhole(text));
    EXPECT_EQ(read(text, true), trimmedCopies(splitWhole(text)));
  }
}

TEST(CSVDocumentRows, ShippedDocumentsReadAsSplittingGivesThem) {
  const std::filesystem::path root = shipped::sourceDir();
  int documents = 0;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(root / "assets" / "documents")) {
    if (entry.path().extension() != ".csv") continue;
    const std::string id = std::filesystem::relative(entry.path(), root).generic_string();
    SCOPED_TRACE(id);
    auto text = shipped::readFile(id);
    ASSERT_TRUE(text);
    ++documents;
    EXPECT_EQ(read(*text, false), splitWhole(*text));
    EXPECT_EQ(read(*text, true), trimmedCopies(splitWhole(*text)));
  }
  EXPECT_GE(documents, 7);
}

// The loop's one row is filled again for every line, so a row read into a copy stays as it was.
TEST(CSVDocumentRows, EachRowIsFilledAfreshWhateverTheLastOneLeft) {
  std::vector<CSVDocument::Row> seen;
  for (auto& row : CSVDocument::rows("a;b;c\nd\n;e")) {
    seen.push_back(row);
    row.assign(7, "scribbled");
  }
  EXPECT_EQ(seen, (Rows{{"a", "b", "c"}, {"d"}, {"", "e"}}));
}
