// Atlas documents (JSON) through the atlas importer in both forms: only JsonError and
// TexturePackerError escape, frames come out sorted by file name (nameless ones last), and
// each named one is found again by its name without extension.
// fuzz-seeds: assets/textures/*.json
#include <cstdint>
#include <optional>
#include <string>

#include "engine/resources/TexturePackerJSON.h"
#include "fuzz/support/FuzzSupport.h"
#include "runtime/Json.h"

using namespace vesk::importers::texturepacker;

namespace {

void check(const rt::Value& document, std::optional<TexturePackerJSONType> type) {
  try {
    auto atlas = TexturePackerJSON::parse(document, type);
    if (!atlas) return;
    for (size_t i = 0; i < atlas->frames.size(); ++i) {
      const auto& frame = atlas->frames[i];
      if (!frame) __builtin_trap();
      // Named frames in byte order, nameless ones after them.
      const auto& before = i > 0 ? atlas->frames[i - 1]->filename : frame->filename;
      if (!before ? frame->filename.has_value() : (frame->filename && *before > *frame->filename))
        __builtin_trap();
      if (frame->filename && !atlas->frame(TexturePackerData::without_extension(*frame->filename)))
        __builtin_trap();
    }
  } catch (const TexturePackerError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<rt::Value> parsed = fuzzsupport::json_of(data, size);
  if (!parsed) return 0;
  const rt::Value& document = *parsed;
  check(document, std::nullopt);
  check(document, TexturePackerJSONType::hash);
  check(document, TexturePackerJSONType::array);
  return 0;
}
