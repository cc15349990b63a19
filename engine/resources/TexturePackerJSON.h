#pragma once
// The texture-atlas importer: a parsed atlas JSON document (hash form, frames keyed by file
// name, or array form, entries carrying "filename") becomes a TexturePackerData with its
// frames sorted by file name. Stateless; every call builds new data.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/resources/TexturePackerData.h"
#include "runtime/Value.h"

namespace vesk::importers::texturepacker {

// A frame entry the importer cannot build a frame from (null, or without one of "frame",
// "spriteSourceSize" and "sourceSize"). The message names the frame and what is missing.
class TexturePackerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TexturePackerJSON {
 public:
  // Null when the document has no "frames". Raises TexturePackerError for a broken entry.
  static TexturePackerDataPtr parse(const rt::Value& json,
                                    std::optional<TexturePackerJSONType> type = std::nullopt);
  static TexturePackerFramePtr parse_frame(const std::optional<std::string>& filename,
                                           const rt::Value& entry);
  static std::optional<std::vector<TexturePackerFramePtr>> parse_frames_hash(
      const rt::Value& frames);
  static std::optional<std::vector<TexturePackerFramePtr>> parse_frames_array(
      const rt::Value& frames);
  static std::optional<TexturePackerMeta> parse_meta(const rt::Value& meta);
  static std::optional<TexturePackerRect> parse_rect(const rt::Value& rect);
  static std::optional<TexturePackerSize> parse_size(const rt::Value& size);

  // The value's text form: numbers as "%.15g", flags as "true"/"false", texts as they are,
  // lists and records as JSON; none for null.
  static std::optional<std::string> text_of(const rt::Value& value);
  // The leading decimal number of the text form; NaN when there is none.
  static double number_of(const rt::Value& value);
};

}  // namespace vesk::importers::texturepacker
