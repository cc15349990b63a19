// The bitmap-font description reader: only BitmapFontParseError escapes, every character is
// stored under its own id, and quoted values come out without their quotes.
// fuzz-seeds: assets/fonts/*.fnt assets/builtin/*.fnt
#include <cstdint>
#include <string>

#include "renderer/resource/BitmapFontParser.h"
#include "fuzz/support/FuzzSupport.h"

using vesk::importers::bitmapfont::BitmapFontParseError;
using vesk::importers::bitmapfont::BitmapFontParser;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    auto info = BitmapFontParser::parse(fuzzsupport::text_of(data, size));
    for (const auto& [id, c] : info.chars)
      if (!c.id || *c.id != id) __builtin_trap();
    if (info.face && info.face->find('"') != std::string::npos) __builtin_trap();
    for (const auto& page : info.pages)
      if (page.file.find('"') != std::string::npos) __builtin_trap();
  } catch (const BitmapFontParseError&) {
  }
  return 0;
}
