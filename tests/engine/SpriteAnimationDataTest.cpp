// Sprite animation data read from its JSON description: the frame-list grammar, events, frame
// rectangles (given, or cut from a grid over the sprite's texture) and image sequences.
#include "engine/visuals/SpriteAnimationData.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Vesk.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TexturePackerJSON.h"
#include "engine/resources/TexturePackerSpriteAnimation.h"
#include "engine/utils/Utils.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/resource/Resource.h"
#include "runtime/Json.h"
#include "runtime/Reflect.h"

namespace {

using vesk::components::sprite::SpriteAnimationData;
using vesk::components::sprite::SpriteAnimationType;

// A texture as the animation data sees it: a width and two filters, by name.
class FakeTexture : public vesk::resource::Resource {
 public:
  using Resource::Resource;
  // Read by the animation data through the reflected "width" field; the grid tests treat it as the
  // sheet's width in pixels when counting columns.
  int32_t width = 0;
  // Every filter write, in call order, so a test can see that both filters were set and in which
  // order.
  std::vector<std::string> calls;
  // Both filters start at 9729, so a write of any other value shows up in the texture's state as
  // well as in calls.
  int32_t filter_mag = 9729;
  int32_t filter_min = 9729;
  int32_t get_filter_mag() { return filter_mag; }
  int32_t get_filter_min() { return filter_min; }
  // Logs before assigning and returns the stored value, which the reflected property uses as the
  // setter's result.
  int32_t set_filter_mag(int32_t v) {
    calls.push_back("mag " + std::to_string(v));
    return filter_mag = v;
  }
  int32_t set_filter_min(int32_t v) {
    calls.push_back("min " + std::to_string(v));
    return filter_min = v;
  }
  // Built once and chained to Resource's table. Width is exposed as a plain field and the filters
  // as getter/setter properties, so code that sets the filters by name passes through the logging
  // setters.
  const rt::TypeInfo& type_info() const override {
    static const rt::TypeInfo info =
        rt::TypeBuilder<FakeTexture>("test.FakeTexture", &Resource::type_table())
            .field("width", &FakeTexture::width)
            .property("filter_mag", &FakeTexture::get_filter_mag, &FakeTexture::set_filter_mag)
            .property("filter_min", &FakeTexture::get_filter_min, &FakeTexture::set_filter_min)
            .build();
    return info;
  }
};

// The id and texture resource type go into the creation record, and the width is set afterwards on
// the shared object. ImageSequenceTest's cache looks textures up by this id.
std::shared_ptr<FakeTexture> texture(const std::string& id, int width) {
  auto t = vesk::resource::Resource::create<FakeTexture>(
      rt::Record::make({{"id", id}, {"resource_type", int(vesk::ResourceType::texture)}}));
  t->width = width;
  return t;
}

// Exposes its texture only through the reflected "texture" field; a null tex is how a test gives
// the sprite no texture.
class FakeSprite : public rt::Object {
 public:
  std::shared_ptr<FakeTexture> tex;
  const rt::TypeInfo& type_info() const override {
    static const rt::TypeInfo info =
        rt::TypeBuilder<FakeSprite>("test.FakeSprite").field("texture", &FakeSprite::tex).build();
    return info;
  }
};

rt::Value json(const std::string& text) {
  return rt::json_parse(text);
}

// One entry per frame record in frameset order, so holds show up as repeated image frames.
std::vector<int32_t> image_frames(const SpriteAnimationData& data) {
  std::vector<int32_t> out;
  for (const auto& f : data.frameset) out.push_back(f->get("image_frame").as_int());
  return out;
}

// Uses at(), so asking for a record past the last one throws instead of reading out of range.
calvane::RectanglePtr source_of(const SpriteAnimationData& data, size_t i) {
  return data.frameset.at(i)->get("frame_source").object_as<calvane::Rectangle>();
}

// ASSERT_TRUE in a void helper only returns from the helper, so on a null rectangle the calling
// test goes on but has already failed.
void expect_rect(const calvane::RectanglePtr& r, double x, double y, double w, double h) {
  ASSERT_TRUE(r);
  EXPECT_EQ(r->x, x);
  EXPECT_EQ(r->y, y);
  EXPECT_EQ(r->w, w);
  EXPECT_EQ(r->h, h);
}

class SpriteAnimationDataTest : public ::testing::Test {
 protected:
  std::shared_ptr<FakeSprite> sprite = std::make_shared<FakeSprite>();
  // The data is built over the fixture's sprite. The grid tests set sprite->tex before calling
  // from_json, so the texture is read when the description is read, not at construction.
  std::shared_ptr<SpriteAnimationData> data = std::make_shared<SpriteAnimationData>(sprite);
};

TEST_F(SpriteAnimationDataTest, ConstructionDefaults) {
  SpriteAnimationData d(sprite);
  EXPECT_EQ(d.name, "anim");
  EXPECT_FALSE(d.type.has_value());
  EXPECT_FALSE(d.filter_type.has_value());
  // Construction gives 0.05, while from_json with no speed gives 0.5, so reading a description
  // replaces the constructed frame time even when it names no speed.
  EXPECT_EQ(d.frame_time, 0.05);
  EXPECT_EQ(d.get_frame_count(), 0);
  EXPECT_EQ(d.frame_size->x, 0);
  EXPECT_EQ(SpriteAnimationData(sprite, "walk").name, "walk");
}

TEST_F(SpriteAnimationDataTest, RangesHoldsAndSpeed) {
  // "hold 2" repeats the previous frame, here 3, twice. "5 hold 2" gives two 5s in all, not a 5
  // followed by two more. Speed 10 gives a frame time of 1 / 10 = 0.1, and a frameset without an
  // image sequence makes the type animated_uv.
  data->from_json(json(R"({"frameset": ["1-3", "hold 2", "5 hold 2"], "speed": 10})"));
  EXPECT_EQ(image_frames(*data), (std::vector<int32_t>{1, 2, 3, 3, 3, 5, 5}));
  EXPECT_EQ(data->get_frame_count(), 7);
  EXPECT_DOUBLE_EQ(data->frame_time, 0.1);
  EXPECT_EQ(data->type, SpriteAnimationType::animated_uv);
  EXPECT_FALSE(data->loop);
  EXPECT_FALSE(data->pingpong);
  EXPECT_FALSE(data->reverse);
}

TEST_F(SpriteAnimationDataTest, FramesetItemGrammar) {
  // Ranges may run downwards and may have spaces round the dash, and quotes are stripped. Hold is
  // case-insensitive, and a bare "hold K" copies the previous frame, or 0 when there is none.
  // "hold " with an empty count adds nothing, while "hold" alone gives 0. A leading non-digit or
  // space gives 0, a trailing dash is ignored, and "12abc" reads its leading digits.
  const struct {
    std::vector<std::string> items;
    std::vector<int32_t> frames;
  } cases[] = {
      {{"4-2"}, {4, 3, 2}},
      {{"7-7"}, {7}},
      {{"8 - 6"}, {8, 7, 6}},
      {{"\"1-3\""}, {1, 2, 3}},
      {{"hold 3"}, {0, 0, 0}},
      {{"2 HOLD 3"}, {2, 2, 2}},
      {{"6", "Hold 2"}, {6, 6, 6}},
      {{"hold "}, {}},
      {{"hold"}, {0}},
      {{"x5"}, {0}},
      {{"-5"}, {0}},
      {{"5-"}, {5}},
      {{" 5"}, {0}},
      {{"12abc"}, {12}},
  };
  for (const auto& c : cases) {
    SpriteAnimationData d(sprite);
    // A fresh data object per case keeps the cases independent; the first item is printed to name
    // a failing case.
    EXPECT_EQ(d.parse_frameset(c.items), c.frames) << c.items.front();
  }
}

TEST_F(SpriteAnimationDataTest, AFramesetExpandingPastTheLimitIsRefusedNotAllocated) {
  // Both the range and the hold are refused with length_error instead of being expanded into
  // memory, while a 100-frame range is still allowed.
  EXPECT_THROW(data->parse_frameset({"1-2000000000"}), std::length_error);
  EXPECT_THROW(data->parse_frameset({"1 hold 999999999"}), std::length_error);
  EXPECT_EQ(data->parse_frameset({"1-100"}).size(), 100u);
}

TEST_F(SpriteAnimationDataTest, FlagsAreTrueOnlyForTrueOrItsText) {
  const struct {
    const char* value;
    bool expected;
  } cases[] = {{"true", true}, {"\"true\"", true}, {"\"false\"", false},
               {"1", false},   {"false", false},   {"null", false}};
  for (const auto& c : cases) {
    SpriteAnimationData d(sprite);
    // The same value is used for all three flags in one description, so each row checks loop,
    // pingpong and reverse together.
    d.from_json(json(std::string(R"({"loop": )") + c.value + R"(, "pingpong": )" + c.value +
                     R"(, "reverse": )" + c.value + "}"));
    EXPECT_EQ(d.loop, c.expected) << c.value;
    EXPECT_EQ(d.pingpong, c.expected) << c.value;
    EXPECT_EQ(d.reverse, c.expected) << c.value;
  }
  SpriteAnimationData absent(sprite);
  absent.from_json(json("{}"));
  EXPECT_FALSE(absent.loop);
  // With no speed key, the frame time after from_json is 0.5.
  EXPECT_DOUBLE_EQ(absent.frame_time, 0.5);
  SpriteAnimationData still(sprite);
  // A speed given as the string "0" is still read as a number, and a zero speed yields an infinite
  // frame time rather than an error.
  still.from_json(json(R"({"speed": "0"})"));
  EXPECT_TRUE(std::isinf(still.frame_time));
}

TEST_F(SpriteAnimationDataTest, EventsAttachToEveryRecordOfTheirFrame) {
  // The frameset expands to image frames 1, 2, 3, 3, 2, so image frame 3 sits in records 2 and 3.
  // An event's frame is matched against image frames, not record positions. A frame given as the
  // string "3" matches too, and an entry without a frame is attached nowhere.
  data->from_json(json(R"({"frameset": ["1-3", "3", "2"],
      "events": [{"frame": 3, "event": "step"}, {"frame": "3"}, {"event": "lost"}]})"));
  ASSERT_EQ(data->get_frame_count(), 5);
  for (size_t i : {2u, 3u}) {
    const rt::ArrayPtr events = data->frameset[i]->get("events").as_array();
    ASSERT_EQ(events->size(), 2u);
    EXPECT_EQ(rt::get((*events)[0], "event").as_string(), "step");
    // A missing event name is stored as an empty string, while the entry keeps its frame as the
    // integer 3.
    EXPECT_EQ(rt::get((*events)[1], "event").as_string(), "");
    EXPECT_EQ(rt::get((*events)[1], "frame").as_int(), 3);
  }
  EXPECT_TRUE(data->frameset[0]->get("events").as_array()->empty());
}

TEST_F(SpriteAnimationDataTest, GridRectanglesOverTheSpriteTexture) {
  sprite->tex = texture("sheet", 128);
  // 128 / 32 gives 4 columns, so image frame n sits at column (n - 1) % 4 and row (n - 1) / 4:
  // frame 5 lands at (0, 32) and frame 4 at (96, 0). The y size, given as the string "32", is read
  // as a number.
  data->from_json(json(R"({"frameset": ["1-5"], "frame_size": {"x": 32, "y": "32"}})"));
  expect_rect(source_of(*data, 4), 0, 32, 32, 32);
  expect_rect(source_of(*data, 3), 96, 0, 32, 32);
  expect_rect(source_of(*data, 0), 0, 0, 32, 32);
  // Frames without a source share the animation's own size vector.
  EXPECT_EQ(data->frameset[0]->get("frame_size").object_as<calvane::Vector>(), data->frame_size);
}

// In each row the texture holds no whole column of frames: the frame width is zero, the texture is
// narrower than one frame, or the texture has zero width. Frame 3 then falls back to the origin,
// with the frame size as its rectangle.
TEST_F(SpriteAnimationDataTest, AGridWithoutAWholeColumnGivesTheFrameAtTheOrigin) {
  const struct {
    int texture_width;
    const char* frame_size;
    double w, h;
  } cases[] = {{128, R"({"x": 0, "y": 16})", 0, 16},
               {20, R"({"x": 32, "y": 32})", 32, 32},
               {0, R"({"x": 8, "y": 8})", 8, 8}};
  for (const auto& c : cases) {
    sprite->tex = texture("sheet", c.texture_width);
    SpriteAnimationData d(sprite);
    d.from_json(json(std::string(R"({"frameset": ["3"], "frame_size": )") + c.frame_size + "}"));
    SCOPED_TRACE(c.texture_width);
    expect_rect(source_of(d, 0), 0, 0, c.w, c.h);
  }
  // With no texture at all, the rectangle is also placed at the origin.
  sprite->tex = nullptr;
  data->from_json(json(R"({"frameset": ["3"], "frame_size": {"x": 8, "y": 4}})"));
  expect_rect(source_of(*data, 0), 0, 0, 8, 4);
}

TEST_F(SpriteAnimationDataTest, FrameSourcesGiveRectangleSizeAndOffset) {
  // Frame 1 has two entries, and frame 2's entry has no source, size or pos.
  data->from_json(json(R"({"frameset": ["1-2"], "frame_size": {"x": 10, "y": 10},
      "frame_sources": [
        {"frame": 1, "source": {"x": 1, "y": 2, "w": 3, "h": 4}, "size": {"x": 5, "y": 6},
         "pos": {"x": 7, "y": 8}},
        {"frame": 1, "source": {"x": 9, "y": 9, "w": 9, "h": 9}},
        {"frame": 2}]})"));
  // The last matching source gives the rectangle; the first gives size and offset.
  expect_rect(source_of(*data, 0), 9, 9, 9, 9);
  auto size = data->frameset[0]->get("frame_size").object_as<calvane::Vector>();
  auto pos = data->frameset[0]->get("frame_pos").object_as<calvane::Vector>();
  EXPECT_EQ(size->x, 5);
  EXPECT_EQ(size->y, 6);
  EXPECT_EQ(pos->x, 7);
  EXPECT_EQ(pos->y, 8);
  // An entry without a "source" leaves an empty rectangle rather than a grid cell, even though a
  // frame size is given.
  expect_rect(source_of(*data, 1), 0, 0, 0, 0);
}

TEST_F(SpriteAnimationDataTest, AnAtlasAnimationReadsItsFramesFromTheAtlas) {
  // Two atlas frames named cup_1 and cup_2; cup_2 is trimmed, with its spriteSourceSize starting
  // one pixel down.
  auto atlas = vesk::importers::texturepacker::TexturePackerJSON::parse(json(R"({
    "frames": [
      {"filename": "cup_1", "frame": {"x": 0, "y": 0, "w": 16, "h": 20},
       "spriteSourceSize": {"x": 0, "y": 0, "w": 16, "h": 20}, "sourceSize": {"w": 16, "h": 20}},
      {"filename": "cup_2", "frame": {"x": 16, "y": 0, "w": 16, "h": 20},
       "spriteSourceSize": {"x": 0, "y": 1, "w": 16, "h": 19}, "sourceSize": {"w": 16, "h": 20}}],
    "meta": {"size": {"w": 32, "h": 20}}})"));
  rt::RecordPtr anims =
      vesk::importers::texturepacker::TexturePackerSpriteAnimation::parse(atlas, "cup");
  data->from_json(anims->get("cup"));
  EXPECT_EQ(image_frames(*data), (std::vector<int32_t>{1, 2}));
  // The frame time of 1 / 30 comes from the imported description, since no speed is written here.
  EXPECT_DOUBLE_EQ(data->frame_time, 1.0 / 30);
  expect_rect(source_of(*data, 1), 16, 0, 16, 20);
  // The trim offset becomes the frame's position vector, so cup_2 sits one pixel down.
  EXPECT_EQ(data->frameset[1]->get("frame_pos").object_as<calvane::Vector>()->y, 1);
}

TEST_F(SpriteAnimationDataTest, ASecondDescriptionAppendsToTheFrames) {
  // A second from_json appends its frames after the existing ones rather than replacing them.
  data->from_json(json(R"({"frameset": ["1-2"]})"));
  data->from_json(json(R"({"frameset": ["4"]})"));
  EXPECT_EQ(image_frames(*data), (std::vector<int32_t>{1, 2, 4}));
}

TEST_F(SpriteAnimationDataTest, ReadableAndCallableByName) {
  rt::Value self(data);
  // from_json is invoked by name with its argument list; the string speed "4" gives 1 / 4 = 0.25.
  rt::call(*data, "from_json", {json(R"({"frameset": ["1-4"], "speed": "4"})")});
  EXPECT_EQ(rt::get(self, "frame_count").as_int(), 4);
  EXPECT_EQ(rt::get(self, "frame_time").as_number(), 0.25);
  // The type is read as an integer. This description has no image sequence, which is the
  // animated_uv case seen in RangesHoldsAndSpeed.
  EXPECT_EQ(rt::get(self, "type").as_int(), 1);
  EXPECT_EQ(rt::get(self, "frameset").as_array()->size(), 4u);
}

// Installs a Utils and a Resources cache on the engine's globals, so an image sequence name can be
// resolved to cached textures.
class ImageSequenceTest : public SpriteAnimationDataTest {
 protected:
  void SetUp() override {
    auto utils = std::make_shared<vesk::utils::Utils>(nullptr);
    auto cache = std::make_shared<vesk::Resources>();
    for (const char* id : {"walk_1.png", "walk_2.png", "walk_3.png"}) {
      textures.push_back(texture(id, 16));
      cache->add(textures.back());
    }
    // The lambda holds the cache, so the cache lives as long as the utils; existence is answered
    // from the cache alone.
    utils->resource_exists = [cache](const std::string& id) { return cache->get(id) != nullptr; };
    utils->asset_ids = [] {
      // The list is unsorted and includes an unrelated id, so the test shows the sequence is
      // filtered by name and put in the order walk_1, walk_2, walk_3.
      return std::vector<std::string>{"walk_3.png", "walk_1.png", "other.png", "walk_2.png"};
    };
    vesk::Vesk::utils = utils;
    vesk::Vesk::resources = cache;
  }
  // Clears the globals so later tests do not see this cache or utils.
  void TearDown() override { vesk::Vesk::reset(); }
  std::vector<std::shared_ptr<FakeTexture>> textures;
};

TEST_F(ImageSequenceTest, FramesTakeTheTexturesOfTheSequenceInOrder) {
  // Image frame n takes the sequence's texture n - 1, so frames 1 to 3 get walk_1 to walk_3. Frame
  // 4 has no fourth texture, and frame 0 has none.
  data->from_json(json(R"({"frameset": ["1-4", "0"], "image_sequence": "walk",
                           "filter_type": "nearest"})"));
  EXPECT_EQ(data->type, SpriteAnimationType::animated_texture);
  ASSERT_TRUE(data->image_set_list);
  EXPECT_EQ(*data->image_set_list,
            (std::vector<std::string>{"walk_1.png", "walk_2.png", "walk_3.png"}));
  ASSERT_EQ(data->image_set->size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(data->frameset[i]->get("image_source").object_as<FakeTexture>(), textures[i]);
    // "nearest" writes 9728 to both filters of each texture, mag first, once each.
    EXPECT_EQ(textures[i]->calls, (std::vector<std::string>{"mag 9728", "min 9728"}));
  }
  EXPECT_FALSE(data->frameset[3]->has("image_source"));
  EXPECT_FALSE(data->frameset[4]->has("image_source"));
}

TEST_F(ImageSequenceTest, AnUnknownSequenceLeavesAnEmptyTextureSet) {
  // "run" names no asset and "x" is no known filter type; the image_sequence key alone still makes
  // the type animated_texture.
  data->from_json(json(R"({"frameset": ["1"], "image_sequence": "run", "filter_type": "x"})"));
  EXPECT_EQ(data->type, SpriteAnimationType::animated_texture);
  EXPECT_FALSE(data->image_set_list.has_value());
  ASSERT_TRUE(data->image_set.has_value());
  EXPECT_TRUE(data->image_set->empty());
  EXPECT_FALSE(data->filter_type.has_value());
}

}  // namespace
