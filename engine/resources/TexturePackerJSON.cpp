/*
 * Turns a parsed atlas JSON value into a TexturePackerData. `parse` reads "frames" and "meta",
 * chooses the hash or array reader, and each reader hands every entry to `parse_frame`. That
 * method reads the entry's rectangles and sizes through `parse_rect` and `parse_size` and derives
 * the frame's uv, size and origin. Every number and text goes through `text_of` and `number_of`,
 * so a number written as text reads the same as a JSON number. The finished frames are sorted
 * before the data is built.
 */
#include "engine/resources/TexturePackerJSON.h"

#include <algorithm>
#include <cmath>

#include "runtime/Json.h"
#include "runtime/Number.h"

namespace vesk::importers::texturepacker {

namespace {

// Any value that is not a record gives a default value for every field instead of failing.
rt::Value field(const rt::Value& v, const char* name) {
  return v.is_record() ? v.as_record()->get(name) : rt::Value();
}

// True only for a boolean true or the exact text "true": 1, "1" and "TRUE" all read as false.
bool flag(const rt::Value& v) {
  return TexturePackerJSON::text_of(v) == "true";
}

std::string describe(const std::optional<std::string>& filename) {
  return filename ? "\"" + *filename + "\"" : std::string("without a filename");
}

}  // namespace

std::optional<std::string> TexturePackerJSON::text_of(const rt::Value& value) {
  // Lists, records and every other kind fall to the default branch and come back as their JSON
  // text.
  switch (value.kind()) {
    case rt::Value::Kind::Null:
      return std::nullopt;
    case rt::Value::Kind::String:
      return value.as_string();
    case rt::Value::Kind::Bool:
      return std::string(value.as_bool() ? "true" : "false");
    case rt::Value::Kind::Int:
    case rt::Value::Kind::Double:
      return rt::number_to_string(value.as_number());
    default:
      return rt::json_stringify(value);
  }
}

double TexturePackerJSON::number_of(const rt::Value& value) {
  // Example: "12.5px" gives 12.5, and the number 3 gives 3 through its text "3". A value with no
  // text form gives NaN without parsing.
  auto text = text_of(value);
  return text ? rt::parse_leading_float(*text) : std::nan("");
}

TexturePackerDataPtr TexturePackerJSON::parse(const rt::Value& json,
                                              std::optional<TexturePackerJSONType> type) {
  rt::Value frames = field(json, "frames");
  rt::Value meta = field(json, "meta");
  // Without "frames" there is no atlas at all, so the result is null even when "meta" is present.
  if (frames.is_null()) return nullptr;
  std::optional<TexturePackerMeta> meta_record;
  if (!meta.is_null()) meta_record = parse_meta(meta);
  // A given type wins over detection. Forcing array on a frames record makes the array reader
  // return an empty list, so the data has no frames rather than an error.
  if (!type) type = frames.is_array() ? TexturePackerJSONType::array : TexturePackerJSONType::hash;
  auto list = *type == TexturePackerJSONType::array ? parse_frames_array(frames)
                                                    : parse_frames_hash(frames);
  std::vector<TexturePackerFramePtr> sorted = list.value_or(std::vector<TexturePackerFramePtr>{});
  // Ascending by file name, byte by byte, nameless frames last; equal names keep their order.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const TexturePackerFramePtr& a, const TexturePackerFramePtr& b) {
                     // Nameless frames are never before anything, and any named frame is before a
                     // nameless one; e.g. ["b", none, "a"] becomes ["a", "b", none].
                     if (!a->filename) return false;
                     if (!b->filename) return true;
                     return *a->filename < *b->filename;
                   });
  return std::make_shared<TexturePackerData>(std::move(meta_record), std::move(sorted));
}

TexturePackerFramePtr TexturePackerJSON::parse_frame(const std::optional<std::string>& filename,
                                                     const rt::Value& entry) {
  // A null entry yields null here, and each reader turns that into its own error naming the key or
  // the index.
  if (entry.is_null()) return nullptr;
  auto frame = parse_rect(field(entry, "frame"));
  auto sprite = parse_rect(field(entry, "spriteSourceSize"));
  auto source = parse_size(field(entry, "sourceSize"));
  // Only the first missing part is named, checked in this order.
  const char* missing = !frame    ? "frame"
                        : !sprite ? "spriteSourceSize"
                        : !source ? "sourceSize"
                                  : nullptr;
  if (missing)
    throw TexturePackerError("atlas frame " + describe(filename) + " has no \"" + missing + "\"");
  auto f = std::make_shared<TexturePackerFrame>();
  f->filename = filename;
  f->frame = *frame;
  f->sourceSize = *source;
  f->spriteSourceSize = *sprite;
  f->rotated = flag(field(entry, "rotated"));
  f->trimmed = flag(field(entry, "trimmed"));
  // uv is the frame's rectangle in the atlas image and size is the trimmed sprite's width and
  // height. origin is what the trim removed from the source size; e.g. source 64x64 with sprite
  // 50x60 gives origin (14, 4).
  f->uv = calvane::Rectangle::create(frame->x, frame->y, frame->w, frame->h);
  f->size = calvane::Vector::create(sprite->w, sprite->h);
  f->origin = calvane::Vector::create(source->w - sprite->w, source->h - sprite->h);
  return f;
}

std::optional<std::vector<TexturePackerFramePtr>> TexturePackerJSON::parse_frames_hash(
    const rt::Value& frames) {
  if (frames.is_null()) return std::nullopt;
  std::vector<TexturePackerFramePtr> out;
  if (!frames.is_record()) return out;
  // Each key becomes the frame's file name; the sort in `parse` fixes the final order.
  for (const auto& [key, entry] : frames.as_record()->entries()) {
    auto f = parse_frame(key, entry);
    if (!f) throw TexturePackerError("atlas frame \"" + key + "\" is null");
    out.push_back(f);
  }
  return out;
}

std::optional<std::vector<TexturePackerFramePtr>> TexturePackerJSON::parse_frames_array(
    const rt::Value& frames) {
  if (frames.is_null()) return std::nullopt;
  std::vector<TexturePackerFramePtr> out;
  if (!frames.is_array()) return out;
  const rt::Array& items = *frames.as_array();
  for (size_t i = 0; i < items.size(); ++i) {
    // The name comes from the item's own "filename" field through `text_of`. A numeric name
    // therefore becomes its text, and a missing one leaves the frame nameless and sorted last.
    auto f = parse_frame(text_of(field(items[i], "filename")), items[i]);
    if (!f) throw TexturePackerError("atlas frame " + std::to_string(i) + " is null");
    out.push_back(f);
  }
  return out;
}

std::optional<TexturePackerMeta> TexturePackerJSON::parse_meta(const rt::Value& meta) {
  if (meta.is_null()) return std::nullopt;
  TexturePackerMeta m;
  m.app = text_of(field(meta, "app"));
  m.version = text_of(field(meta, "version"));
  m.image = text_of(field(meta, "image"));
  m.format = text_of(field(meta, "format"));
  m.size = parse_size(field(meta, "size"));
  // A missing or non-numeric scale leaves NaN, not the field's default 0.
  m.scale = number_of(field(meta, "scale"));
  return m;
}

std::optional<TexturePackerRect> TexturePackerJSON::parse_rect(const rt::Value& rect) {
  if (rect.is_null()) return std::nullopt;
  return TexturePackerRect{number_of(field(rect, "x")), number_of(field(rect, "y")),
                           number_of(field(rect, "w")), number_of(field(rect, "h"))};
}

std::optional<TexturePackerSize> TexturePackerJSON::parse_size(const rt::Value& size) {
  if (size.is_null()) return std::nullopt;
  return TexturePackerSize{number_of(field(size, "w")), number_of(field(size, "h"))};
}

}  // namespace vesk::importers::texturepacker
