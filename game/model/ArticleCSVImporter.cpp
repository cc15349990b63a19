/*
 * Turns the text of the articles CSV into ArticleData records. FromText walks the rows in order: a
 * "Title" row opens a new article, and each later "headline" or "content" row becomes one of that
 * article's lines, read by readLine through the column numbers held in the static ints. Rows of
 * any other kind are ignored. After reading, every headline of an article except its first is
 * marked scratched. classInfo exposes the column numbers and the loading helpers by name.
 */
#include "game/model/ArticleCSVImporter.h"

#include "game/model/ByName.h"
#include "game/model/CSVDocument.h"
#include "runtime/Number.h"

namespace importers {

// Column numbers, counted from 0; S is column 13 and so lies between M and N. They are plain ints,
// and readLine reads them again on each call.
int ArticleCSVImporter::A = 0, ArticleCSVImporter::B = 1, ArticleCSVImporter::C = 2,
    ArticleCSVImporter::D = 3, ArticleCSVImporter::E = 4, ArticleCSVImporter::F = 5,
    ArticleCSVImporter::G = 6, ArticleCSVImporter::H = 7, ArticleCSVImporter::I = 8,
    ArticleCSVImporter::J = 9, ArticleCSVImporter::K = 10, ArticleCSVImporter::L = 11,
    ArticleCSVImporter::M = 12, ArticleCSVImporter::S = 13, ArticleCSVImporter::N = 14,
    ArticleCSVImporter::O = 15, ArticleCSVImporter::P = 16, ArticleCSVImporter::Q = 17,
    ArticleCSVImporter::R = 18;

namespace {
using Doc = CSVDocument;

// An empty cell reads as "-1", the value the article code treats as no rebel requirement; e.g. ""
// gives "-1", while ">5" stays ">5".
std::string rebelReqCell(const Doc::Row& row, int column) {
  std::string s = Doc::text(row, column);
  return s.empty() ? "-1" : s;
}

std::shared_ptr<ArticleLineData> readLine(Doc::Row& row) {
  using I = ArticleCSVImporter;
  // A comma in this cell is turned into a point before the number is read, e.g. "2,5" becomes
  // "2.5". The row is changed in place, which is why it is taken by non-const reference.
  if (!Doc::absent(row, I::M)) row[I::M] = rt::replace_all(row[I::M], ",", ".");
  auto line = std::make_shared<ArticleLineData>();
  line->type = Doc::text(row, I::A);
  // Doubled quotes left by CSV escaping are collapsed, e.g. say ""hi"" becomes say "hi".
  line->text = rt::replace_all(Doc::text(row, I::B), "\"\"", "\"");
  // Score cells default to 0; the requirement cells below default to -1, which means no
  // requirement.
  line->rebel = Doc::integer(row, I::C, 0);
  line->loyalist = Doc::integer(row, I::D, 0);
  line->crime = Doc::integer(row, I::E, 0);
  line->celebrity = Doc::integer(row, I::F, 0);
  line->industrial = Doc::integer(row, I::G, 0);
  line->social = Doc::integer(row, I::H, 0);
  line->north = Doc::integer(row, I::I, 0);
  line->south = Doc::integer(row, I::J, 0);
  line->west = Doc::integer(row, I::K, 0);
  line->east = Doc::integer(row, I::L, 0);
  line->sensation = Doc::integer(row, I::M, 0);
  line->id = Doc::text(row, I::N);
  line->idReq = Doc::text(row, I::O);
  line->rebelReq = rebelReqCell(row, I::P);
  line->loyalistReq = Doc::integer(row, I::Q, -1);
  line->weekReq = Doc::integer(row, I::R, -1);
  line->political = Doc::integer(row, I::S, 0);
  return line;
}

// A Title row supplies only the title and the requirement columns; the article's score totals are
// added up later from its lines.
ArticlePtr readTitle(const Doc::Row& row) {
  using I = ArticleCSVImporter;
  auto article = std::make_shared<ArticleData>();
  article->title = Doc::text(row, I::B);
  article->id = Doc::text(row, I::N);
  article->idReq = Doc::text(row, I::O);
  article->rebelReq = rebelReqCell(row, I::P);
  article->loyalistReq = Doc::integer(row, I::Q, -1);
  article->weekReq = Doc::integer(row, I::R, -1);
  return article;
}
}  // namespace

ArticleArray ArticleCSVImporter::LoadFromCSV(const std::string& path) {
  return FromText(
      Doc::fetch(path, "Could not find ArticleCSV file " + path + " in ArticleCSVImporter"), path);
}

ArticleArray ArticleCSVImporter::FromText(const std::string& text, const std::string& path) {
  ArticleArray result;
  ArticlePtr open;
  // Every row is counted, skipped ones included, so a warning gives the row's position in the
  // text.
  int rowNumber = 0;
  for (auto& row : Doc::rows(text)) {
    ++rowNumber;
    Doc::trimAll(row);
    const std::string kind = Doc::text(row, A);
    // The kinds are matched exactly and with case: "Title" is capitalised, while "headline" and
    // "content" are lower case.
    if (kind == "Title") {
      if (open) result.push_back(open);
      open = readTitle(row);
    } else if (kind == "headline" || kind == "content") {
      if (!open) {
        Doc::warn(path + ": row " + std::to_string(rowNumber) + ": " + kind +
                  " row before the first Title row is skipped");
        continue;
      }
      open->content.push_back(readLine(row));
    }
  }
  // The last article has no later Title row to close it.
  if (open) result.push_back(open);

  // Within each article only the first headline stays unscratched; e.g. headlines H1, H2 and H3
  // leave H2 and H3 scratched. Content lines are never touched here.
  for (auto& article : result) {
    bool first = true;
    for (auto& line : article->content) {
      if (line->type != "headline") continue;
      if (!first) line->scratched = true;
      first = false;
    }
  }
  return result;
}

// Removes at most one quote from each end: "\"a\"" gives "a", and a lone "\"" gives an empty
// string.
std::string ArticleCSVImporter::trimQuotes(const std::string& s) {
  std::string r = s;
  if (!r.empty() && r.front() == '"') r.erase(0, 1);
  if (!r.empty() && r.back() == '"') r.pop_back();
  return r;
}

// Built once, on the first call; each column number is exposed as a static value under its own
// letter.
const rt::TypeInfo& ArticleCSVImporter::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<ArticleCSVImporter>("importers.ArticleCSVImporter")
          .static_fn("A", byname::staticValue(A))
          .static_fn("B", byname::staticValue(B))
          .static_fn("C", byname::staticValue(C))
          .static_fn("D", byname::staticValue(D))
          .static_fn("E", byname::staticValue(E))
          .static_fn("F", byname::staticValue(F))
          .static_fn("G", byname::staticValue(G))
          .static_fn("H", byname::staticValue(H))
          .static_fn("I", byname::staticValue(I))
          .static_fn("J", byname::staticValue(J))
          .static_fn("K", byname::staticValue(K))
          .static_fn("L", byname::staticValue(L))
          .static_fn("M", byname::staticValue(M))
          .static_fn("S", byname::staticValue(S))
          .static_fn("N", byname::staticValue(N))
          .static_fn("O", byname::staticValue(O))
          .static_fn("P", byname::staticValue(P))
          .static_fn("Q", byname::staticValue(Q))
          .static_fn("R", byname::staticValue(R))
          .static_fn("LoadFromCSV", byname::loadFromCsv(&LoadFromCSV))
          .static_fn("trimQuotes",
                     [](const rt::Args& a) {
                       return rt::Value(trimQuotes(rt::Convert<std::string>::from(rt::arg(a, 0))));
                     })
          .build();
  return info;
}

}  // namespace importers
