#pragma once
// The documents the game ships (assets/documents), read from the repository into a test's
// document cache as the game's pack leaves them: every CSV a text resource and every JSON file
// a JSON resource, each under its asset id.
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "tests/game/ModelTestSupport.h"
#include "tests/support/SourceFiles.h"

namespace shipped {

// The repository, as the tests that read the source tree find it.
inline std::string sourceDir() { return testsupport::source_dir(); }

inline std::optional<std::string> readFile(const std::string& id) {
  std::ifstream in(sourceDir() + "/" + id, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void loadDocuments(MemoryDocuments& documents) {
  const std::filesystem::path root = sourceDir();
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(root / "assets" / "documents")) {
    if (!entry.is_regular_file()) continue;
    std::string id = std::filesystem::relative(entry.path(), root).generic_string();
    auto text = readFile(id);
    if (!text) continue;
    if (id.ends_with(".json"))
      documents.json(id, rt::json_parse(*text));
    else if (id.ends_with(".csv"))
      documents.text(id, *text);
  }
}

}  // namespace shipped
