#pragma once
#include <string>

#include "game/model/ArticleData.h"
#include "runtime/Reflect.h"

namespace importers {

class ArticleCSVImporter {
 public:
  // The by-name table of the class.
  static const rt::TypeInfo& classInfo();

  ArticleCSVImporter() = delete;

  static int A, B, C, D, E, F, G, H, I, J, K, L, M, S, N, O, P, Q, R;

  // Reads the loaded article document `path`; fails with a message naming the file when it is
  // not loaded.
  static ArticleArray LoadFromCSV(const std::string& path);
  // Reads a document's text; `path` names it in warnings.
  static ArticleArray FromText(const std::string& text, const std::string& path);
  static std::string trimQuotes(const std::string& s);
};

}  // namespace importers
