// The atlas importer and the animations built from atlas frames.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/resources/TexturePackerJSON.h"
#include "engine/resources/TexturePackerSpriteAnimation.h"
#include "platform/api/DebugError.h"
#include "runtime/Json.h"
#include "runtime/Regex.h"

using namespace vesk::importers::texturepacker;

namespace {

// Builds the fields every test frame shares: the atlas rectangle 1,2,30,40, a trimmed box 50×52
// placed at 4,6, and a 64×64 source; `extra` is appended verbatim after the `sourceSize` object.
std::string entry(const std::string& extra = "") {
  return R"("frame": {"x": 1, "y": 2, "w": 30, "h": 40},
            "spriteSourceSize": {"x": 4, "y": 6, "w": 50, "h": 52},
            "sourceSize": {"w": 64, "h": 64})" +
         extra;
}

// Hash form, with each frame keyed by its name. Every name but the first is prefixed with a comma,
// so an empty list gives `"frames": {}`. The meta block carries `scale` as the string "1".
std::string hash_doc(const std::vector<std::string>& names) {
  std::string s = R"({"frames": {)";
  for (size_t i = 0; i < names.size(); ++i)
    s += (i ? "," : "") + ("\"" + names[i] + "\": {" + entry() + "}");
  return s + R"(}, "meta": {"app": "tool", "version": "1.0", "image": "atlas.png",
                 "format": "RGBA8888", "size": {"w": 256, "h": 128}, "scale": "1"}})";
}

// Array form, with the name inside each entry as `filename`; it has no meta block, so only the
// frames can be compared with the hash form.
std::string array_doc(const std::vector<std::string>& names) {
  std::string s = R"({"frames": [)";
  for (size_t i = 0; i < names.size(); ++i)
    s += (i ? "," : "") + ("{\"filename\": \"" + names[i] + "\", " + entry() + "}");
  return s + "]}";
}

TexturePackerDataPtr parse(const std::string& doc) {
  return TexturePackerJSON::parse(rt::json_parse(doc));
}

// A frame without a filename shows as "<null>" so that whole lists compare with `EXPECT_EQ`; the
// placeholder does not affect where the importer puts that frame.
std::vector<std::string> names(const TexturePackerDataPtr& d) {
  std::vector<std::string> out;
  for (const auto& f : d->frames) out.push_back(f->filename.value_or("<null>"));
  return out;
}

// Order is plain byte order, not numeric: "walk_10" precedes "walk_2" because '1' < '2', and
// "walk_1.png" precedes "walk_10.png" because '.' (0x2E) < '0' (0x30). `frame()` looks names up
// without their extension, so the full file name is not a key.
TEST(AtlasTest, FramesAreSortedByteWiseInBothForms) {
  std::vector<std::string> input{"walk_10.png", "walk_2.png", "walk_1.png"};
  auto hash = parse(hash_doc(input));
  auto array = parse(array_doc(input));
  std::vector<std::string> expected{"walk_1.png", "walk_10.png", "walk_2.png"};
  EXPECT_EQ(names(hash), expected);
  EXPECT_EQ(names(array), expected);
  EXPECT_EQ(hash->frame_map.size(), 3u);
  EXPECT_EQ(array->frame("walk_10")->filename, "walk_10.png");
  EXPECT_EQ(hash->frame("walk_10.png"), nullptr);
}

TEST(AtlasTest, FrameRecordsAndMeta) {
  auto d = parse(hash_doc({"hero/walk_01.png"}));
  auto f = d->frame("hero/walk_01");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->frame.w, 30);
  EXPECT_EQ(f->uv->x, 1);
  EXPECT_EQ(f->uv->h, 40);
  EXPECT_EQ(f->size->x, 50);
  EXPECT_EQ(f->size->y, 52);
  // The expected 14 and 12 equal the source size minus the trimmed size (64 − 50, 64 − 52), while
  // `uv` repeats the atlas rectangle and `size` the trimmed width and height.
  EXPECT_EQ(f->origin->x, 14);
  EXPECT_EQ(f->origin->y, 12);
  EXPECT_FALSE(f->rotated);
  ASSERT_TRUE(d->meta.has_value());
  EXPECT_EQ(d->meta->app, "tool");
  EXPECT_EQ(d->meta->image, "atlas.png");
  EXPECT_EQ(d->meta->size->w, 256);
  // The meta scale arrives as the string "1" and is read as the number 1.0.
  EXPECT_EQ(d->meta->scale, 1.0);
}

TEST(AtlasTest, DuplicateNamesAndExtensions) {
  // Two array entries named a.png keep input order; the later one wins the map.
  auto d = TexturePackerJSON::parse(rt::json_parse(R"({"frames": [
      {"filename": "a.png", "frame": {"x": 1}, "spriteSourceSize": {}, "sourceSize": {}},
      {"filename": "a.png", "frame": {"x": 2}, "spriteSourceSize": {}, "sourceSize": {}},
      {"filename": "b.png", "frame": {"x": 3}, "spriteSourceSize": {}, "sourceSize": {}},
      {"filename": "b.jpg", "frame": {"x": 4}, "spriteSourceSize": {}, "sourceSize": {}},
      {"frame": {"x": 5}, "spriteSourceSize": {}, "sourceSize": {}},
      {"filename": "dir.v2/noext", "frame": {"x": 6}, "spriteSourceSize": {}, "sourceSize": {}}]})"));
  // The unnamed frame is placed last even though '<' would sort before letters. Sorting keeps
  // input order for equal names, which is why frames[0] has x 1.
  EXPECT_EQ(names(d), (std::vector<std::string>{"a.png", "a.png", "b.jpg", "b.png", "dir.v2/noext",
                                                "<null>"}));
  EXPECT_EQ(d->frames[0]->frame.x, 1);
  // When several frames share a name without extension, the later one in sorted order holds the
  // map entry: "a" gives x 2, and "b" gives b.png (x 3), which sorts after b.jpg.
  EXPECT_EQ(d->frame("a")->frame.x, 2);
  EXPECT_EQ(d->frame("b")->frame.x, 3);
  // Only a dot after the last slash starts an extension, so "dir.v2/noext" is kept whole as its
  // key.
  EXPECT_EQ(d->frame("dir.v2/noext")->frame.x, 6);
  // A coordinate absent from the JSON becomes NaN in both `frame` and `uv`, not zero.
  EXPECT_TRUE(std::isnan(d->frames[0]->frame.y));
  EXPECT_TRUE(std::isnan(d->frames[0]->uv->y));
}

TEST(AtlasTest, ValueConversions) {
  auto d = TexturePackerJSON::parse(rt::json_parse(R"({"frames": {
      "t.png": {"frame": {"x": "16", "y": 12.0, "w": "7px", "h": "px"}, "rotated": true,
                "trimmed": "true", "spriteSourceSize": {}, "sourceSize": {}},
      "u.png": {"frame": {}, "rotated": 1, "trimmed": "yes", "spriteSourceSize": {},
                "sourceSize": {}}}})"));
  auto t = d->frame("t");
  // Numeric strings are parsed, "7px" yields its leading 7, and "px" yields NaN.
  EXPECT_EQ(t->frame.x, 16.0);
  EXPECT_EQ(t->frame.y, 12.0);
  EXPECT_EQ(t->frame.w, 7.0);
  EXPECT_TRUE(std::isnan(t->frame.h));
  EXPECT_TRUE(t->rotated);
  EXPECT_TRUE(t->trimmed);
  // Only a JSON true or the string "true" sets a flag; the number 1 and the string "yes" both
  // leave it false.
  EXPECT_FALSE(d->frame("u")->rotated);
  EXPECT_FALSE(d->frame("u")->trimmed);
  EXPECT_FALSE(d->meta.has_value());
  auto m = TexturePackerJSON::parse(rt::json_parse(R"({"frames": {}, "meta": {}})"));
  EXPECT_TRUE(std::isnan(m->meta->scale));
  EXPECT_FALSE(m->meta->app.has_value());
}

// Documents with missing or malformed parts: no frames gives no atlas; a broken frame entry is
// an error naming the frame and what it lacks; other odd values give empty data.
TEST(AtlasTest, MalformedDocuments) {
  // A document with no "frames" key, or one that is not an object, yields nullptr rather than an
  // error.
  for (const char* doc : {"null", "{}", R"({"meta": {}})", "[]", "5"})
    EXPECT_EQ(TexturePackerJSON::parse(rt::json_parse(doc)), nullptr) << doc;
  // A "frames" value that is an empty object, a number or a string yields an atlas with no frames.
  for (const char* doc : {R"({"frames": {}})", R"({"frames": 5})", R"({"frames": "abc"})"}) {
    auto d = TexturePackerJSON::parse(rt::json_parse(doc));
    ASSERT_NE(d, nullptr) << doc;
    EXPECT_TRUE(d->frames.empty());
    EXPECT_TRUE(d->frame_map.empty());
  }
  struct Broken {
    const char* doc;
    const char* message;
  };
  // The message names the hash key, or the `filename` in array form, and reports the first of
  // frame, spriteSourceSize and sourceSize that is absent. A null array entry is named by its
  // index. A non-object entry has no filename and so fails on "frame".
  for (const Broken& c : std::vector<Broken>{
           {R"({"frames": {"x.png": {"spriteSourceSize": {}, "sourceSize": {}}}})",
            "atlas frame \"x.png\" has no \"frame\""},
           {R"({"frames": {"x.png": {"frame": {}, "sourceSize": {}}}})",
            "atlas frame \"x.png\" has no \"spriteSourceSize\""},
           {R"({"frames": [{"filename": "y.png", "frame": {}, "spriteSourceSize": {}}]})",
            "atlas frame \"y.png\" has no \"sourceSize\""},
           {R"({"frames": {"z.png": null}})", "atlas frame \"z.png\" is null"},
           {R"({"frames": [null]})", "atlas frame 0 is null"},
           {R"({"frames": [7]})", "atlas frame without a filename has no \"frame\""},
       }) {
    // try plus `ADD_FAILURE` checks both the exception type and its exact text, which
    // `EXPECT_THROW` cannot do.
    try {
      TexturePackerJSON::parse(rt::json_parse(c.doc));
      ADD_FAILURE() << "accepted " << c.doc;
    } catch (const TexturePackerError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(AtlasAnimationTest, ParsePlaysEveryFrameInNameOrder) {
  std::vector<std::string> input;
  // Names from run_12 down to run_1, so the sorted order (run_1, run_10, run_11, run_12, run_2, …)
  // differs from both the input order and the numeric order.
  for (int i = 12; i >= 1; --i) input.push_back("run_" + std::to_string(i) + ".png");
  auto d = parse(hash_doc(input));
  auto rec = TexturePackerSpriteAnimation::parse(d);
  EXPECT_EQ(rec->keys(), std::vector<std::string>{"anim"});
  auto anim = rec->get("anim").as_record();
  EXPECT_EQ(anim->keys(), (std::vector<std::string>{"raw", "pingpong", "loop", "frame_sources",
                                                    "speed", "frameset", "frame_size"}));
  EXPECT_EQ(anim->get("speed").as_int(), 30);
  EXPECT_EQ(anim->get("frameset").as_array()->at(0).as_string(), "\"1-12\"");
  auto sources = anim->get("frame_sources").as_array();
  ASSERT_EQ(sources->size(), 12u);
  auto second = (*sources)[1].as_record();
  EXPECT_EQ(second->get("frame").as_int(), 2);
  EXPECT_EQ(second->get("pos").as_record()->get("x").as_number(), 4);
  EXPECT_EQ(second->get("size").as_record()->get("y").as_number(), 64);
  EXPECT_EQ(second->get("source").as_record()->get("w").as_number(), 30);
  EXPECT_EQ(d->frames[1]->filename, "run_10.png");
  EXPECT_EQ(anim->get("frame_size").as_record()->get("x").as_number(), 64);
  EXPECT_EQ(anim->get("raw").object_as<TexturePackerData>(), d);

  // An empty atlas gives frameset "1-0", no frame_size key and an empty source list, and a null
  // atlas throws `DebugError`.
  auto walk = TexturePackerSpriteAnimation::parse(parse(hash_doc({})), "walk");
  auto empty = walk->get("walk").as_record();
  EXPECT_EQ(empty->get("frameset").as_array()->at(0).as_string(), "\"1-0\"");
  EXPECT_FALSE(empty->has("frame_size"));
  EXPECT_TRUE(empty->get("frame_sources").as_array()->empty());
  EXPECT_THROW(TexturePackerSpriteAnimation::parse(nullptr), zerv::api::DebugError);
}

TEST(AtlasAnimationTest, SequencesSelectNumberedNames) {
  auto d = parse(hash_doc({"walk01.png", "walk_01.png", "WALK-1.png", "sidewalk7.png", "walk.png",
                           "walk01a.png", "idle_1.png"}));
  auto walk = TexturePackerSpriteAnimation::parse_by_sequence(d, "walk");
  auto sources = walk->get("frame_sources").as_array();
  // Four of the seven names count as numbered "walk" frames, and the result carries no speed key.
  EXPECT_EQ(sources->size(), 4u);
  EXPECT_EQ(walk->get("frameset").as_array()->at(0).as_string(), "1-4");
  EXPECT_FALSE(walk->has("speed"));
  auto none = TexturePackerSpriteAnimation::parse_by_sequence(d, "jump");
  EXPECT_EQ(none->get("frameset").as_array()->at(0).as_string(), "1-0");
  // A repeated name is built once, and keys keep first-appearance order.
  auto both = TexturePackerSpriteAnimation::parse_by_sequences(d, {"idle", "walk", "idle"});
  EXPECT_EQ(both->keys(), (std::vector<std::string>{"idle", "walk"}));
  EXPECT_EQ(both->get("idle").as_record()->get("frame_sources").as_array()->size(), 1u);
  // The sequence name goes into a regular expression as it stands, so "((" fails with
  // `RegexError`.
  EXPECT_THROW(TexturePackerSpriteAnimation::parse_by_sequence(d, "(("), rt::RegexError);
}

}  // namespace
