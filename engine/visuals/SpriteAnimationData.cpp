/*
 * Reads an animation description, a record or an object, into a list of frame records. from_json
 * turns the frameset items into frame numbers with parse_frameset, which picks one of four
 * patterns per item. The per-frame parsers then attach each frame's events, source rectangle, size
 * and position; the source falls back to a cell of a grid laid over the owning sprite's texture.
 * An image_sequence switches the frames to whole textures looked up by resource id. The owning
 * sprite is held weakly and read only for its texture width; the engine's utils and resources are
 * optional.
 */
#include "engine/visuals/SpriteAnimationData.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "engine/core/Vesk.h"
#include "engine/resources/Resources.h"
#include "engine/utils/Utils.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/resource/Resource.h"
#include "renderer/resource/ResourceTypes.h"
#include "runtime/Json.h"
#include "runtime/Number.h"
#include "runtime/Reflect.h"
#include "runtime/Regex.h"

namespace vesk::components::sprite {

namespace {

// Every number of the description may also be written as text, so each value is read through
// its text form.
std::string text_of(const rt::Value& v) {
  // Numbers go through number_to_string and arrays and records become JSON text, so the readers
  // below work on one form whatever the value's kind.
  switch (v.kind()) {
    case rt::Value::Kind::Null:
      return "null";
    case rt::Value::Kind::Bool:
      return v.as_bool() ? "true" : "false";
    case rt::Value::Kind::Int:
    case rt::Value::Kind::Double:
      return rt::number_to_string(v.as_number());
    case rt::Value::Kind::String:
      return v.as_string();
    case rt::Value::Kind::Array:
    case rt::Value::Kind::Record:
      return rt::json_stringify(v);
    default:
      return "[object]";
  }
}

int32_t int_of(const rt::Value& v) {
  // Text without a leading integer gives 0; null, for example, reads as "null" and gives 0.
  return rt::parse_leading_int(text_of(v)).value_or(0);
}
int32_t int_of(const std::string& text) {
  return rt::parse_leading_int(text).value_or(0);
}
double decimal_of(const rt::Value& v) {
  return rt::parse_leading_float(text_of(v));
}

// A field of a record or object by name; null for anything else.
rt::Value field(const rt::Value& v, std::string_view name) {
  // Records are read directly, other objects by name through rt::get.
  if (v.is_record()) return v.as_record()->get(name);
  if (v.is_object()) return rt::get(v, name);
  return {};
}

bool is_true(const rt::Value& v) {
  // Only the boolean true or the text "true" counts: 1 becomes "1" and is false.
  return !v.is_null() && text_of(v) == "true";
}

std::vector<rt::Value> elements(const rt::Value& list) {
  if (!list.is_array()) return {};
  // A copy of the elements; a non-array gives an empty list.
  return *list.as_array();
}

}  // namespace

// Held weakly, so this data does not keep the sprite alive, and grid_cell finds nothing once the
// sprite is gone.
SpriteAnimationData::SpriteAnimationData(std::weak_ptr<rt::Object> sprite_, std::string name_)
    : name(std::move(name_)),
      frame_size(calvane::Vector::create(0, 0, 0, 0)),
      sprite(std::move(sprite_)) {}

const rt::Regex& SpriteAnimationData::frame_range_regex() {
  // A range such as "3-7" or "7 - 3"; group 2 is the dash, so the numbers are groups 1 and 3.
  static const rt::Regex regex("(\\d*)(\\b\\s*?-\\s*?\\b)(\\d*)", "gi");
  return regex;
}
const rt::Regex& SpriteAnimationData::frame_hold_regex() {
  // "4 hold 3": the frame is group 1 and the count group 3.
  static const rt::Regex regex("(\\d*)(\\shold\\s)(\\d*)", "gi");
  return regex;
}
const rt::Regex& SpriteAnimationData::frame_hold_prev_regex() {
  // "hold 3" with no frame before it: the count is group 2.
  static const rt::Regex regex("(\\bhold\\s)(\\d*)", "gi");
  return regex;
}
const rt::Regex& SpriteAnimationData::frame_regex() {
  // Digits at the first match.
  static const rt::Regex regex("(\\d*)", "gi");
  return regex;
}

int32_t SpriteAnimationData::get_frame_count() const {
  return static_cast<int32_t>(frameset.size());
}

SpriteAnimationData& SpriteAnimationData::from_json(const rt::Value& json) {
  // Items are read as text, so 5 and "5" are the same item.
  std::vector<std::string> items;
  for (const rt::Value& item : elements(field(json, "frameset"))) items.push_back(text_of(item));
  const rt::Value json_frame_size = field(json, "frame_size");
  const rt::Value json_speed = field(json, "speed");
  const rt::Value json_sequence = field(json, "image_sequence");
  const rt::Value json_filter = field(json, "filter_type");
  const rt::Value json_events = field(json, "events");
  const rt::Value json_sources = field(json, "frame_sources");

  const std::vector<int32_t> frames = parse_frameset(items);
  // Set before the frame records are built because parse_source_for_frame uses the texture grid
  // only for animated_uv. An image sequence switches the type afterwards, so those frames still
  // hold grid sources.
  type = SpriteAnimationType::animated_uv;
  if (!json_filter.is_null()) {
    const std::string filter = text_of(json_filter);
    // Any other filter text leaves filter_type as it was.
    if (filter == "nearest") filter_type = filter_nearest;
    if (filter == "linear") filter_type = filter_linear;
  }
  calvane::VectorPtr size = calvane::Vector::create(0, 0);
  if (!json_frame_size.is_null())
    size = calvane::Vector::create(decimal_of(field(json_frame_size, "x")),
                                   decimal_of(field(json_frame_size, "y")));
  const bool new_pingpong = is_true(field(json, "pingpong"));
  const bool new_loop = is_true(field(json, "loop"));
  const bool new_reverse = is_true(field(json, "reverse"));
  // A missing speed gives 2, so frame_time = 1 / 2 = 0.5; a speed of 4 gives 0.25.
  const double speed = json_speed.is_null() ? 2.0 : decimal_of(json_speed);

  std::optional<Records> events;
  if (!json_events.is_null()) events = parse_event_set(json_events);
  // Must be set before the loop: each frame's grid cell, fallback source and default size read it.
  frame_size = size;
  std::optional<Records> sources;
  if (!json_sources.is_null()) sources = parse_frame_sources_set(json_sources);

  // Frames are appended; nothing here clears frameset, so the new records follow any already
  // there. A repeated frame number gets its own record with the same data.
  for (int32_t f : frames) {
    frameset.push_back(
        rt::Record::make({{"image_frame", f},
                          {"events", rt::Value(parse_event_for_frame(events, f))},
                          {"frame_source", rt::Value(parse_source_for_frame(sources, f))},
                          {"frame_size", rt::Value(parse_source_size_for_frame(sources, f))},
                          {"frame_pos", rt::Value(parse_source_pos_for_frame(sources, f))}}));
  }

  // Runs after the frame records exist, because it adds image_source to them.
  if (!json_sequence.is_null()) apply_image_sequence(text_of(json_sequence));

  pingpong = new_pingpong;
  loop = new_loop;
  reverse = new_reverse;
  frame_time = 1.0 / speed;
  return *this;
}

void SpriteAnimationData::apply_image_sequence(const std::string& sequence) {
  std::vector<std::string> names;
  if (Vesk::utils) names = Vesk::utils->find_assets_image_sequence(sequence);
  type = SpriteAnimationType::animated_texture;
  // image_set becomes an empty list even when no names are found; image_set_list keeps its earlier
  // contents in that case.
  image_set.emplace();
  if (!names.empty()) {
    image_set_list = names;
    for (const std::string& id : names) {
      resource::ResourcePtr res = Vesk::resources ? Vesk::resources->get(id) : nullptr;
      const bool texture = res && (res->resource_type == vesk::ResourceType::texture ||
                                   res->resource_type == vesk::ResourceType::render_texture);
      // A resource that is missing or not a texture keeps its slot as null, so positions in
      // image_set still match image_set_list.
      image_set->push_back(texture ? rt::ObjectPtr(res) : nullptr);
    }
  }
  const auto count = static_cast<int64_t>(image_set->size());
  for (const rt::RecordPtr& frame : frameset) {
    // image_frame counts from 1: frame 2 takes image_set[1]. With three images, frame 4 is skipped
    // and gets no image_source, and frame 0 or below gets a null one.
    const int64_t index = int64_t{frame->get("image_frame").as_int()} - 1;
    if (index + 1 > count) continue;
    const rt::ObjectPtr texture = index >= 0 ? (*image_set)[static_cast<size_t>(index)] : nullptr;
    frame->set("image_source", rt::Value(texture));
    if (filter_type && texture) {
      rt::set(*texture, "filter_mag", *filter_type);
      rt::set(*texture, "filter_min", rt::get(*texture, "filter_mag"));
    }
  }
}

SpriteAnimationData::Records SpriteAnimationData::parse_event_set(const rt::Value& events) {
  Records out;
  for (const rt::Value& e : elements(events)) {
    const rt::Value frame = field(e, "frame");
    // An entry without a frame is dropped; a missing event becomes an empty string.
    if (frame.is_null()) continue;
    const rt::Value event = field(e, "event");
    out.push_back(rt::Record::make(
        {{"frame", int_of(frame)}, {"event", event.is_null() ? std::string() : text_of(event)}}));
  }
  return out;
}

SpriteAnimationData::Records SpriteAnimationData::parse_frame_sources_set(
    const rt::Value& sources) {
  Records out;
  for (const rt::Value& s : elements(sources)) {
    const rt::Value source = field(s, "source");
    const rt::Value size = field(s, "size");
    const rt::Value pos = field(s, "pos");
    auto part = [](const rt::Value& record, std::string_view name) {
      // A missing source, size or pos record reads as zeros, and a missing frame reads as 0.
      return record.is_null() ? 0.0 : decimal_of(field(record, name));
    };
    out.push_back(rt::Record::make(
        {{"frame", int_of(field(s, "frame"))},
         {"source", rt::Value(calvane::Rectangle::create(part(source, "x"), part(source, "y"),
                                                         part(source, "w"), part(source, "h")))},
         {"size", rt::Value(calvane::Vector::create(part(size, "x"), part(size, "y")))},
         {"pos", rt::Value(calvane::Vector::create(part(pos, "x"), part(pos, "y")))}}));
  }
  return out;
}

rt::ArrayPtr SpriteAnimationData::parse_event_for_frame(const std::optional<Records>& events,
                                                        int32_t frame) {
  // A new list on each call; without events or without a match it stays empty.
  auto out = std::make_shared<rt::Array>();
  if (!events) return out;
  for (const rt::RecordPtr& e : *events)
    if (e->get("frame").as_int() == frame) out->push_back(rt::Value(e));
  return out;
}

std::optional<calvane::RectanglePtr> SpriteAnimationData::grid_cell(int32_t frame) const {
  const rt::ObjectPtr owner = sprite.lock();
  if (!owner) return std::nullopt;
  const rt::Value texture = rt::get(*owner, "texture");
  if (!texture.is_object()) return std::nullopt;
  const double tw = rt::get(texture, "width").to_number();
  const double w = frame_size->x;
  const double h = frame_size->y;
  // Whole columns only: tw = 96 and w = 32 give 96 / 32 = 3, and tw = 100 gives (100 - 4) / 32 = 3
  // as well.
  const double columns = (tw - std::fmod(tw, w)) / w;
  // No whole column (zero width, a texture narrower than a frame, unreadable sizes): the grid
  // has no cells, so the caller falls back to the frame's own size at the origin.
  if (!(w > 0) || !(columns >= 1)) return std::nullopt;
  // Frames count from 1, left to right, then down. With 3 columns of 32 by 32 on a 96-wide
  // texture, frame 5 has row ceil(5 / 3) = 2, x = (4 * 32) mod 96 = 32 and y = 32, giving (32, 32,
  // 32, 32).
  const double row = std::ceil(frame / columns);
  const double x = std::fmod((frame - 1) * w, tw);
  const double y = (row - 1) * h;
  return calvane::Rectangle::create(x, y, w, h);
}

calvane::RectanglePtr SpriteAnimationData::parse_source_for_frame(
    const std::optional<Records>& sources, int32_t frame) {
  calvane::RectanglePtr found;
  // Every matching entry is checked, so the last one with a rectangle wins; a match whose source
  // is not a rectangle is ignored.
  if (sources)
    for (const rt::RecordPtr& s : *sources)
      if (s->get("frame").as_int() == frame)
        if (auto rect = s->get("source").object_as<calvane::Rectangle>()) found = rect;
  if (found) return found;
  if (type == SpriteAnimationType::animated_uv)
    if (auto cell = grid_cell(frame)) return *cell;
  // For animated_texture, or when there is no grid, the source is the whole frame size at the
  // origin.
  return calvane::Rectangle::create(0, 0, frame_size->x, frame_size->y);
}

calvane::VectorPtr SpriteAnimationData::parse_source_size_for_frame(
    const std::optional<Records>& sources, int32_t frame) {
  // Unlike the source lookup, the first matching entry wins here and in the position lookup below.
  if (sources)
    for (const rt::RecordPtr& s : *sources)
      if (s->get("frame").as_int() == frame) return s->get("size").object_as<calvane::Vector>();
  // With no match the frame_size pointer itself is returned, so all such frames share that one
  // vector object.
  return frame_size;
}

calvane::VectorPtr SpriteAnimationData::parse_source_pos_for_frame(
    const std::optional<Records>& sources, int32_t frame) {
  if (sources)
    for (const rt::RecordPtr& s : *sources)
      if (s->get("frame").as_int() == frame) return s->get("pos").object_as<calvane::Vector>();
  // A new zero vector for each frame without a source.
  return calvane::Vector::create(0, 0, 0, 0);
}

namespace {
// The numbers of groups `a` and `b` of the item's first match; a missing number counts as 0.
std::pair<int32_t, int32_t> numbers(const rt::Regex& regex, const std::string& item, size_t a,
                                    size_t b) {
  // Group b is read only when the match has that many groups.
  const auto m = regex.search(item);
  if (!m) return {0, 0};
  return {int_of(m->group(a)), b < m->group_count() ? int_of(m->group(b)) : 0};
}

// A range or hold from a broken description ("1-2000000000", "1 hold 999999999") would
// otherwise exhaust memory before anything could report it.
void reserve_frames(const std::vector<int32_t>& target, int64_t more, const std::string& item) {
  // Checked before anything is added, so a rejected item leaves target unchanged; the sum is taken
  // in 64 bits.
  if (int64_t(target.size()) + more > SpriteAnimationData::max_frames)
    throw std::length_error("animation frameset item \"" + item + "\" makes more than " +
                            std::to_string(SpriteAnimationData::max_frames) + " frames");
}
}  // namespace

SpriteAnimationData& SpriteAnimationData::parse_frameset_range(std::vector<int32_t>& target,
                                                               const rt::Regex& regex,
                                                               const std::string& item) {
  const auto [from, to] = numbers(regex, item, 1, 3);
  // Worked in 64 bits so the span of two 32-bit numbers cannot overflow. "5-2" gives a span of 4
  // and the frames 5, 4, 3, 2; "3-3" gives the single frame 3.
  const int64_t span = std::abs(int64_t{to} - int64_t{from}) + 1;
  reserve_frames(target, span, item);
  const int32_t step = from <= to ? 1 : -1;
  // Stops on reaching to, so both ends are included in either direction.
  for (int64_t f = from;; f += step) {
    target.push_back(static_cast<int32_t>(f));
    if (f == to) break;
  }
  return *this;
}

SpriteAnimationData& SpriteAnimationData::parse_frameset_hold(std::vector<int32_t>& target,
                                                              const rt::Regex& regex,
                                                              const std::string& item) {
  const auto [frame, count] = numbers(regex, item, 1, 3);
  reserve_frames(target, count, item);
  // "4 hold 3" adds 4, 4, 4; a count of 0 adds nothing.
  target.insert(target.end(), static_cast<size_t>(std::max(count, 0)), frame);
  return *this;
}

SpriteAnimationData& SpriteAnimationData::parse_frameset_prev_hold(std::vector<int32_t>& target,
                                                                   const rt::Regex& regex,
                                                                   const std::string& item) {
  const int32_t count = numbers(regex, item, 2, 2).first;
  // "hold 2" repeats the last frame so far twice; at the start of the list it repeats frame 0.
  const int32_t frame = target.empty() ? 0 : target.back();
  reserve_frames(target, count, item);
  target.insert(target.end(), static_cast<size_t>(std::max(count, 0)), frame);
  return *this;
}

SpriteAnimationData& SpriteAnimationData::parse_frameset_frame(std::vector<int32_t>& target,
                                                               const rt::Regex& regex,
                                                               const std::string& item) {
  reserve_frames(target, 1, item);
  // Text with no digits, such as "abc", gives frame 0.
  target.push_back(numbers(regex, item, 1, 1).first);
  return *this;
}

std::vector<int32_t> SpriteAnimationData::parse_frameset(const std::vector<std::string>& items) {
  std::vector<int32_t> out;
  for (const std::string& item : items) {
    // The order of these tests matters: "4 hold 3" also matches the bare-hold pattern, which would
    // repeat the previous frame instead of frame 4, so the hold test comes first.
    if (frame_range_regex().test(item))
      parse_frameset_range(out, frame_range_regex(), item);
    else if (frame_hold_regex().test(item))
      parse_frameset_hold(out, frame_hold_regex(), item);
    else if (frame_hold_prev_regex().test(item))
      parse_frameset_prev_hold(out, frame_hold_prev_regex(), item);
    else
      parse_frameset_frame(out, frame_regex(), item);
  }
  return out;
}

namespace {
rt::Value records_value(const SpriteAnimationData::Records& records) {
  rt::Array out;
  for (const rt::RecordPtr& r : records) out.push_back(rt::Value(r));
  return rt::Value::array(std::move(out));
}
std::optional<SpriteAnimationData::Records> records_of(const rt::Value& v) {
  // A non-array gives none, so the per-frame lookups fall back to their defaults; elements that
  // are not records are dropped.
  if (!v.is_array()) return std::nullopt;
  SpriteAnimationData::Records out;
  for (const rt::Value& e : *v.as_array())
    if (e.is_record()) out.push_back(e.as_record());
  return out;
}
rt::Value ints_value(const std::vector<int32_t>& ints) {
  rt::Array out(ints.begin(), ints.end());
  return rt::Value::array(std::move(out));
}
std::vector<std::string> texts_of(const rt::Value& v) {
  std::vector<std::string> out;
  for (const rt::Value& e : elements(v)) out.push_back(text_of(e));
  return out;
}
}  // namespace

const rt::TypeInfo& SpriteAnimationData::type_info() const {
  return type_table();
}

const rt::TypeInfo& SpriteAnimationData::type_table() {
  using S = SpriteAnimationData;
  // Exposes each shared pattern's text by name.
  auto regex_static = [](const rt::Regex& (*get)()) {
    return [get](const rt::Args&) { return rt::Value(get().pattern()); };
  };
  static const rt::TypeInfo info =
      rt::TypeBuilder<S>("vesk.components.sprite.SpriteAnimationData")
          .factory([](const rt::Args& a) {
            // Arguments: the owning sprite object (or none) and the name, "anim" by default.
            const rt::Value n = rt::arg(a, 1);
            return std::make_shared<S>(
                rt::arg(a, 0).is_object() ? rt::arg(a, 0).as_object() : nullptr,
                n.is_null() ? "anim" : text_of(n));
          })
          .field("name", &S::name)
          .field(
              "type",
              [](S& s) { return s.type ? rt::Value(static_cast<int32_t>(*s.type)) : rt::Value(); },
              [](S& s, const rt::Value& v) {
                // Null clears the type; 0 means animated_texture and any other number animated_uv.
                if (v.is_null())
                  s.type.reset();
                else
                  s.type = v.to_number() != 0 ? SpriteAnimationType::animated_uv
                                              : SpriteAnimationType::animated_texture;
              })
          .field("filter_type", &S::filter_type)
          .field(
              "frameset", [](S& s) { return records_value(s.frameset); },
              [](S& s, const rt::Value& v) { s.frameset = records_of(v).value_or(Records{}); })
          .field("image_set_list",
                 [](S& s) {
                   // Null until an image sequence has set the list.
                   if (!s.image_set_list) return rt::Value();
                   rt::Array out(s.image_set_list->begin(), s.image_set_list->end());
                   return rt::Value::array(std::move(out));
                 })
          .field("image_set",
                 [](S& s) {
                   if (!s.image_set) return rt::Value();
                   rt::Array out(s.image_set->begin(), s.image_set->end());
                   return rt::Value::array(std::move(out));
                 })
          .field("frame_size", &S::frame_size)
          .field("frame_time", &S::frame_time)
          .field("loop", &S::loop)
          .field("pingpong", &S::pingpong)
          .field("reverse", &S::reverse)
          .field(
              "sprite", [](S& s) { return rt::Value(s.sprite.lock()); },
              [](S& s, const rt::Value& v) { s.sprite = v.is_object() ? v.as_object() : nullptr; })
          .field("frame_count", &S::frame_count)
          .property("frame_count", [](S& s) { return rt::Value(s.get_frame_count()); })
          .static_fn("frame_range_regex", regex_static(&S::frame_range_regex))
          .static_fn("frame_hold_regex", regex_static(&S::frame_hold_regex))
          .static_fn("frame_hold_prev_regex", regex_static(&S::frame_hold_prev_regex))
          .static_fn("frame_regex", regex_static(&S::frame_regex))
          .method("get_frame_count", [](S& s, const rt::Args&) { return s.get_frame_count(); })
          .method("from_json",
                  [](S& s, const rt::Args& a) {
                    s.from_json(rt::arg(a, 0));
                    // Returns this same object; shared_from_this requires it to be owned by a
                    // shared_ptr, as it is when made by the factory.
                    return rt::Value(std::static_pointer_cast<S>(s.shared_from_this()));
                  })
          .method("parse_frameset",
                  [](S& s, const rt::Args& a) {
                    return ints_value(s.parse_frameset(texts_of(rt::arg(a, 0))));
                  })
          .method("parse_event_set",
                  [](S& s, const rt::Args& a) {
                    return records_value(s.parse_event_set(rt::arg(a, 0)));
                  })
          .method("parse_frame_sources_set",
                  [](S& s, const rt::Args& a) {
                    return records_value(s.parse_frame_sources_set(rt::arg(a, 0)));
                  })
          .method("parse_event_for_frame",
                  [](S& s, const rt::Args& a) {
                    // A non-array first argument counts as no list, so the lookup falls back as it
                    // does in from_json.
                    return rt::Value(
                        s.parse_event_for_frame(records_of(rt::arg(a, 0)), int_of(rt::arg(a, 1))));
                  })
          .method("parse_source_for_frame",
                  [](S& s, const rt::Args& a) {
                    return rt::Value(
                        s.parse_source_for_frame(records_of(rt::arg(a, 0)), int_of(rt::arg(a, 1))));
                  })
          .method("parse_source_size_for_frame",
                  [](S& s, const rt::Args& a) {
                    return rt::Value(s.parse_source_size_for_frame(records_of(rt::arg(a, 0)),
                                                                   int_of(rt::arg(a, 1))));
                  })
          .method("parse_source_pos_for_frame",
                  [](S& s, const rt::Args& a) {
                    return rt::Value(s.parse_source_pos_for_frame(records_of(rt::arg(a, 0)),
                                                                  int_of(rt::arg(a, 1))));
                  })
          .build();
  return info;
}

}  // namespace vesk::components::sprite
