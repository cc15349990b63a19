/*
 * Builds sprite-animation records from a TexturePackerData. Both builders start from the same base
 * record: the data itself under "raw", no ping-pong, no loop and an empty "frame_sources" list.
 * They fill "frame_sources" through `append_frames` with one `parse_source` record per frame, then
 * set a "frameset" range over the frames added. `parse` takes every frame and wraps the animation
 * under a name; `parse_by_sequence` takes only the frames whose names match and returns the
 * animation itself.
 */
#include "engine/resources/TexturePackerSpriteAnimation.h"

#include "platform/api/DebugError.h"
#include "runtime/Regex.h"

namespace vesk::importers::texturepacker {

namespace {

rt::RecordPtr start_animation(const TexturePackerDataPtr& json) {
  zerv::api::DebugError::check_not_null(json, "json");
  return rt::Record::make({{"raw", rt::Value(json)},
                           {"pingpong", false},
                           {"loop", false},
                           {"frame_sources", rt::Value::array()}});
}

void append_frames(const rt::RecordPtr& anim, const std::vector<TexturePackerFramePtr>& frames) {
  rt::Array& sources = *anim->get("frame_sources").as_array();
  // Frame numbers start at 1 and follow the order of the list given, so for atlas frames they
  // follow the sorted file names.
  int index = 1;
  for (const auto& f : frames) {
    rt::RecordPtr source = TexturePackerSpriteAnimation::parse_source(*f);
    source->set("frame", index++);
    sources.push_back(rt::Value(source));
  }
}

rt::Value xy(double x, double y) {
  return rt::Value(rt::Record::make({{"x", x}, {"y", y}}));
}

}  // namespace

rt::RecordPtr TexturePackerSpriteAnimation::parse(const TexturePackerDataPtr& json,
                                                  const std::string& name) {
  rt::RecordPtr anim = start_animation(json);
  anim->set("speed", 30);
  // With no frames the range ends at 0 and no "frame_size" is set.
  const size_t count = json->frames.size();
  anim->set("frameset", rt::Value::array({"\"1-" + std::to_string(count) + "\""}));
  if (count) {
    const auto& first = json->frames.front()->sourceSize;
    anim->set("frame_size", xy(first.w, first.h));
  }
  append_frames(anim, json->frames);
  return rt::Record::make({{name, rt::Value(anim)}});
}

rt::RecordPtr TexturePackerSpriteAnimation::parse_by_sequence(const TexturePackerDataPtr& json,
                                                              const std::string& sequence) {
  rt::RecordPtr anim = start_animation(json);
  // The sequence text goes into each pattern unescaped, so characters such as "." or "(" in it act
  // as pattern syntax.
  const rt::Regex patterns[] = {rt::Regex("(" + sequence + ")(\\d+\\b)", "gi"),
                                rt::Regex("(" + sequence + ")(_\\d+\\b)", "gi"),
                                rt::Regex("(" + sequence + ")(-\\d+\\b)", "gi")};
  std::vector<TexturePackerFramePtr> selected;
  for (const auto& f : json->frames) {
    // A nameless frame is tested as empty text, which cannot match because every pattern needs
    // digits.
    const std::string name = f->filename.value_or("");
    for (const rt::Regex& p : patterns)
      if (p.test(name)) {
        selected.push_back(f);
        // The loop stops at the first matching pattern, so a frame is added once.
        break;
      }
  }
  append_frames(anim, selected);
  anim->set("frameset", rt::Value::array({"1-" + std::to_string(selected.size())}));
  return anim;
}

rt::RecordPtr TexturePackerSpriteAnimation::parse_by_sequences(
    const TexturePackerDataPtr& json, const std::vector<std::string>& sequences) {
  rt::RecordPtr out = rt::Record::make();
  for (const std::string& s : sequences) out->set(s, rt::Value(parse_by_sequence(json, s)));
  return out;
}

// pos comes from spriteSourceSize, size from sourceSize, and source is the frame's rectangle in
// the atlas.
rt::RecordPtr TexturePackerSpriteAnimation::parse_source(const TexturePackerFrame& frame) {
  const auto& r = frame.frame;
  return rt::Record::make(
      {{"pos", xy(frame.spriteSourceSize.x, frame.spriteSourceSize.y)},
       {"size", xy(frame.sourceSize.w, frame.sourceSize.h)},
       {"source", rt::Value(rt::Record::make({{"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}}))}});
}

}  // namespace vesk::importers::texturepacker
