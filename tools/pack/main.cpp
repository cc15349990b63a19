// Builds the game's packed asset file from the asset folder:
//   ostrevel_pack ASSETS_DIR OUTPUT
// Every content file the game unpacks (pictures, descriptions, fonts, documents, polygons,
// sounds) goes in under its asset id ("assets/<path>"); the compiled-in built-ins and the pack
// itself stay out. Files are taken in path order and the stream carries no time or name, so the
// same folder always gives the same bytes.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "game/assets/Packer.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s ASSETS_DIR OUTPUT\n", argv[0]);
    return 2;
  }
  try {
    const fs::path root = argv[1];
    const fs::path output = argv[2];
    const std::set<std::string> kinds = {".png", ".jpg", ".json", ".fnt", ".txt",
                                         ".csv", ".wav", ".ogg", ".pcm"};
    std::vector<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      if (!entry.is_regular_file()) continue;
      const std::string relative = fs::relative(entry.path(), root).generic_string();
      if (relative.rfind("builtin/", 0) == 0) continue;
      if (!kinds.count(entry.path().extension().string())) continue;
      paths.push_back(relative);
    }
    std::sort(paths.begin(), paths.end());
    PackRecord pack;
    pack.id = "data";
    for (const auto& relative : paths) {
      std::ifstream in(root / relative, std::ios::binary);
      if (!in) throw std::runtime_error((root / relative).string() + ": cannot be read");
      pack.items["assets/" + relative] =
          std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    const std::vector<uint8_t> bytes = Packer::compress_pack(pack);
    // Written aside and renamed, so a program starting meanwhile never reads half a pack.
    const fs::path partial = output.string() + ".partial";
    {
      std::ofstream out(partial, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
      if (!out) throw std::runtime_error(partial.string() + ": cannot be written");
    }
    fs::rename(partial, output);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ostrevel_pack: %s\n", e.what());
    return 1;
  }
  return 0;
}
