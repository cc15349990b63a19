// The sprite animation component: stepping (loops, reverse, ping-pong, holds, one frame per
// update), frame events and their names, speed, event editing, how a frame is shown on the
// sprite, and the calls that must change nothing.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "VisualFixture.h"
#include "engine/components/SpriteAnimation.h"
#include "engine/core/Events.h"
#include "engine/visuals/Sprite.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Json.h"
#include "runtime/Reflect.h"

using vesk::components::sprite::SpriteAnimation;
using vesk::components::sprite::SpriteAnimationData;
using vesk::components::sprite::SpriteAnimationType;

// A sprite with a 128 x 32 texture and a 32 x 32 size carries one SpriteAnimation, and a wildcard
// listener records every event the sprite's bus emits.
class SpriteAnimationTest : public VisualTest {
 protected:
  std::shared_ptr<vesk::Sprite> sprite;
  std::shared_ptr<SpriteAnimation> anim;
  std::vector<std::string> fired;  // names of the events the sprite's bus saw
  // The full payload of each event, in step with fired.
  std::vector<rt::Value> payloads;

  void SetUp() override {
    VisualTest::SetUp();
    // Four 32 x 32 cells side by side.
    sprite = vesk::Entity::create<vesk::Sprite>(rt::Record::make(
        {{"texture", texture(128, 32)}, {"size", calvane::Vector::create(32, 32)}}));
    // The component is named through its creation record.
    anim = std::make_shared<SpriteAnimation>(rt::Record::make({{"name", "anim"}}));
    sprite->add(anim);
    // The wildcard also catches events fired by set_animation and init, not only those fired by
    // update.
    sprite->events->listen("*", [this](const rt::Value& payload) {
      payloads.push_back(payload);
      fired.push_back(rt::get(payload, "event").as_string());
    });
  }
  void TearDown() override {
    // The component and the sprite are released before the base fixture tears down.
    anim = nullptr;
    sprite = nullptr;
    VisualTest::TearDown();
  }

  // Adds the animations of a JSON object; each has 32 x 32 frames and speed 10 unless it says.
  void add(const std::string& json) { anim->add_from_json(json); }

  // The frames shown by `count` updates of `dt` seconds.
  std::vector<int> steps(int count, double dt = 0.25) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) {
      // The frame is read after each update, so the first entry is the frame the first update
      // moved to.
      anim->update(dt);
      out.push_back(anim->get_frame());
    }
    return out;
  }
};

TEST_F(SpriteAnimationTest, SteppingAtTheEnds) {
  // At speed 10 the frame time is 0.1, and each 0.25 s update moves exactly one frame. Without
  // loop the animation ends on its last frame and stops. Loop wraps 3 to 1, and with reverse it
  // runs 3, 2, 1, 3. Reverse alone already stands at its end on frame 1. Ping-pong shows each end
  // frame twice as it turns, and without loop it stops at 3 instead of turning back.
  struct Case {
    const char* flags;
    std::vector<int> frames;  // after the selection shows frame 1
    bool playing;
  } cases[] = {
      {"", {2, 3, 3, 3}, false},
      {R"("loop": true,)", {2, 3, 1, 2, 3, 1}, true},
      {R"("loop": true, "reverse": true,)", {3, 2, 1, 3, 2}, true},
      {R"("reverse": true,)", {1, 1}, false},
      {R"("loop": true, "pingpong": true,)", {2, 3, 3, 2, 1, 1, 2, 3}, true},
      {R"("pingpong": true,)", {2, 3, 3}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    // Clearing the map lets each case define walk from its own flags only.
    anim->animations.clear();
    add(std::string(R"({"walk": {)") + c.flags +
        R"("frameset": ["1-3"], "frame_size": {"x": 32, "y": 32}, "speed": 10}})");
    anim->set_animation("walk");
    anim->play();
    // Every case, reversed or not, shows frame 1 right after selection.
    EXPECT_EQ(anim->get_frame(), 1);
    EXPECT_EQ(steps(static_cast<int>(c.frames.size())), c.frames);
    EXPECT_EQ(anim->playing, c.playing);
  }
}

TEST_F(SpriteAnimationTest, OneFrameAtMostPerUpdateAndTheFirstMovesAtOnce) {
  add(R"({"walk": {"frameset": ["1-4"], "loop": true, "speed": 10}})");
  anim->set_animation("walk");
  anim->play();
  EXPECT_EQ(steps(3, 0.25), (std::vector<int>{2, 3, 4})) << "never two frames in one update";
  // Selecting the current animation again goes back to frame 1 and keeps playing without another
  // play(). After the first move, three updates of 0.04 s add up to 0.12, which passes the 0.1
  // frame time.
  anim->set_animation("walk");
  // Frame 1 for one update, then every 0.1 s of accumulated steps of 0.04 s.
  EXPECT_EQ(steps(7, 0.04), (std::vector<int>{2, 2, 2, 3, 3, 3, 4}));
}

TEST_F(SpriteAnimationTest, NothingStepsUntilPlayingAndStopHoldsTheFrame) {
  add(R"({"walk": {"frameset": ["1-3"], "loop": true, "speed": 10}})");
  anim->set_animation("walk");
  // Before play(), updates neither move the frame nor add to time.
  EXPECT_EQ(steps(2), (std::vector<int>{1, 1}));
  EXPECT_EQ(anim->time, 0) << "time runs only while playing";
  anim->play();
  steps(1);
  anim->stop();
  // stop() keeps frame 2 on show, and restart() returns to frame 1 and plays again.
  EXPECT_EQ(steps(2), (std::vector<int>{2, 2}));
  anim->restart();
  EXPECT_EQ(anim->get_frame(), 1);
  EXPECT_TRUE(anim->playing);
}

TEST_F(SpriteAnimationTest, HoldsRepeatAnImageFrameAndTheSpriteShowsItsCell) {
  // The frameset expands to records 1, 2, 2, 2, 4: the hold adds two more 2s after the range's own
  // 2.
  add(R"({"blink": {"frameset": ["1-2", "2 hold 2", "4"], "frame_size": {"x": 32, "y": 32},
                    "speed": 10}})");
  anim->set_animation("blink");
  anim->play();
  std::vector<int> images{anim->image_frame};
  std::vector<double> cells{sprite->uv->x};
  for (int i = 0; i < 4; ++i) {
    anim->update(0.25);
    images.push_back(anim->image_frame);
    cells.push_back(sprite->uv->x);
  }
  EXPECT_EQ(images, (std::vector<int>{1, 2, 2, 2, 4}));
  // In this one-row sheet each cell's x is (image_frame - 1) * 32, so image 4 sits at 96.
  EXPECT_EQ(cells, (std::vector<double>{0, 32, 32, 32, 96}));
  // The sprite's uv is the component's cached rectangle itself, so the component moves the cell by
  // writing into that one object.
  EXPECT_EQ(sprite->uv, anim->uv_cache);
  EXPECT_EQ(sprite->uv->w, 32);
}

TEST_F(SpriteAnimationTest, FrameEventsAreNamedAndCarryTheFrame) {
  // An unnamed event is named animation.event.image_frame, while a named one fires under its own
  // name.
  add(R"({"idle": {"frameset": ["1-3"], "speed": 10,
                   "events": [{"frame": 2}, {"frame": 3, "event": "tick"}]},
          "walk": {"frameset": ["1-2"], "speed": 10, "events": [{"frame": 1}]}})");
  anim->set_animation("idle");
  anim->play();
  steps(1);
  ASSERT_EQ(fired, (std::vector<std::string>{"idle.event.2"}));
  const rt::Value& payload = payloads.back();
  EXPECT_EQ(rt::get(payload, "animation").as_string(), "idle");
  EXPECT_EQ(rt::get(payload, "image_frame").as_int(), 2);
  // The payload carries the frame record and the event record themselves, compared by identity.
  EXPECT_EQ(rt::get(payload, "frame").as_record(), anim->current_frame);
  EXPECT_EQ(rt::get(payload, "frame_event").as_record(),
            anim->current_frame->get("events").as_array()->at(0).as_record());

  // A non-looping animation shows its last frame again when it ends: its events fire twice.
  steps(3);
  // The third of these steps finds the animation stopped and fires nothing.
  EXPECT_EQ(fired, (std::vector<std::string>{"idle.event.2", "tick", "tick"}));

  // The first frame of a new selection still carries the previous animation's name.
  fired.clear();
  anim->set_animation("walk");
  // Selecting fires the new first frame's events at once, before any update.
  EXPECT_EQ(fired, (std::vector<std::string>{"idle.event.1"}));
}

TEST_F(SpriteAnimationTest, TheVeryFirstSelectionNamesUnnamedEventsAfterNull) {
  add(R"({"idle": {"frameset": ["1"], "events": [{"frame": 1}]}})");
  anim->set_animation("idle");
  // Before any selection the previous name is null; it names the event and fills the payload's
  // animation field.
  EXPECT_EQ(fired, (std::vector<std::string>{"null.event.1"}));
  EXPECT_TRUE(rt::get(payloads.back(), "animation").is_null());
  EXPECT_EQ(anim->get_animation(), "idle");
}

TEST_F(SpriteAnimationTest, CallsOutsideTheAnimationChangeNothing) {
  // Initialised before any animation is selected.
  anim->init();
  // Init with no selection leaves no current frame. The frame still reads 1, and play and update
  // run without throwing.
  EXPECT_EQ(anim->current_frame, nullptr);
  EXPECT_EQ(anim->get_frame(), 1);
  anim->play();
  steps(2);

  add(R"({"walk": {"frameset": ["1-3"], "speed": 10, "events": [{"frame": 1}]},
          "empty": {"frameset": [], "loop": true}})");
  // An unknown name returns nullopt while nothing is selected. Once an animation is selected, it
  // returns the current name and keeps that selection.
  EXPECT_EQ(anim->set_animation("missing"), std::nullopt);
  anim->set_animation("walk");
  EXPECT_EQ(anim->set_animation("missing"), "walk");
  fired.clear();
  const double cell = sprite->uv->x;
  // Frames below 1 or past the three records are refused: set_frame returns the current frame, no
  // event fires and the cell stays where it was.
  for (int f : {0, -1, 4, 1000}) {
    EXPECT_EQ(anim->set_frame(f), 1) << f;
    EXPECT_EQ(anim->image_frame, 1) << f;
  }
  EXPECT_TRUE(fired.empty());
  EXPECT_EQ(sprite->uv->x, cell);

  // An animation without frames: selecting, stepping, looping, initialising do nothing.
  anim->set_animation("empty");
  EXPECT_EQ(anim->get_animation(), "empty");
  anim->play();
  steps(3);
  anim->init();
  EXPECT_EQ(anim->get_frame(), 1);
}

TEST_F(SpriteAnimationTest, SpeedSetsTheCurrentAnimationsFrameTimeOnly) {
  add(R"({"walk": {"frameset": ["1-3"], "speed": 4}, "run": {"frameset": ["1-3"], "speed": 20}})");
  // Before any selection, get_speed gives 30.
  EXPECT_EQ(anim->get_speed(), 30);
  anim->set_animation("walk");
  // set_speed writes 1 / 10 into the selected animation's data, which keeps it across reselection;
  // run keeps its own 1 / 20 = 0.05.
  EXPECT_EQ(anim->set_speed(10), 10);
  EXPECT_EQ(anim->get_speed(), 10);
  EXPECT_DOUBLE_EQ(anim->animations["walk"]->frame_time, 0.1);
  anim->set_animation("run");
  EXPECT_DOUBLE_EQ(anim->current->frame_time, 0.05);
  anim->set_animation("walk");
  EXPECT_DOUBLE_EQ(anim->current->frame_time, 0.1) << "the data keeps the change";
}

TEST_F(SpriteAnimationTest, EventsAreAddedOncePerFrameRecordAndRemoved) {
  add(R"({"blink": {"frameset": ["1", "2 hold 2", "3"]}})");
  // The frameset expands to records 1, 2, 2, 3, so image frame 2 is in records 1 and 2.
  auto count = [&](int record) {
    return anim->animations["blink"]->frameset[record]->get("events").as_array()->size();
  };
  // Events are added by image frame to every record showing it. A second "shut" is not added
  // again, an unnamed event is, and an unknown animation is ignored. This leaves 2 events in each
  // of records 1 and 2.
  anim->add_event("blink", 2, "shut");
  anim->add_event("blink", 2, "shut");
  anim->add_event("blink", 2);
  anim->add_event("nothing", 2, "shut");
  EXPECT_EQ(count(0), 0u);
  EXPECT_EQ(count(1), 2u);
  EXPECT_EQ(count(2), 2u);
  EXPECT_EQ(count(3), 0u);
  // remove_event takes out only the named event; remove_events empties the frame's events in every
  // record.
  anim->remove_event("blink", 2, "shut");
  EXPECT_EQ(count(1), 1u);
  anim->remove_events("blink", 2);
  EXPECT_EQ(count(1), 0u);
  EXPECT_EQ(count(2), 0u);
}

TEST_F(SpriteAnimationTest, ATrimmedFrameIsDrawnAtItsOffsetInsideTheSpritesQuad) {
  // Frame 1 is a 16 x 20 cut of a 32 x 32 frame at offset (4, 6), while frame 2 fills its whole
  // frame.
  add(R"({"trim": {"frameset": ["1-2"], "frame_size": {"x": 32, "y": 32},
          "frame_sources": [
            {"frame": 1, "source": {"x": 10, "y": 0, "w": 16, "h": 20},
             "size": {"x": 32, "y": 32}, "pos": {"x": 4, "y": 6}},
            {"frame": 2, "source": {"x": 32, "y": 0, "w": 32, "h": 32},
             "size": {"x": 32, "y": 32}, "pos": {"x": 0, "y": 0}}]}})");
  anim->set_animation("trim");
  const auto& t = sprite->geometry->transform;
  // The quad is scaled by source size over frame size, 16 / 32 = 0.5 and 20 / 32 = 0.625. Its
  // origin is minus the offset over that scale: -4 / 0.5 = -8 and -6 / 0.625 = -9.6.
  EXPECT_DOUBLE_EQ(t->get_scale()->x, 0.5);
  EXPECT_DOUBLE_EQ(t->get_scale()->y, 0.625);
  EXPECT_DOUBLE_EQ(t->get_origin()->x, -8);
  EXPECT_DOUBLE_EQ(t->get_origin()->y, -9.6);
  // The uv comes from the source rectangle.
  EXPECT_EQ(sprite->uv->x, 10);
  EXPECT_EQ(sprite->uv->w, 16);
  anim->set_frame(2);
  // A full frame restores scale 1 and origin 0.
  EXPECT_EQ(t->get_scale()->x, 1);
  EXPECT_EQ(t->get_origin()->x, 0);
  EXPECT_EQ(sprite->uv->x, 32);
}

TEST_F(SpriteAnimationTest, AnImageSequenceSwitchesTexturesAndSkipsFramesItHasNone) {
  // A hand-built animated_texture animation with one texture but two image frames.
  auto first = texture(8, 8, "seq_1.png");
  auto data = std::make_shared<SpriteAnimationData>(sprite, "seq");
  data->type = SpriteAnimationType::animated_texture;
  data->image_set = std::vector<rt::ObjectPtr>{first};
  for (int image : {1, 2})
    data->frameset.push_back(rt::Record::make(
        {{"image_frame", image},
         {"events", rt::Value(std::make_shared<rt::Array>())},
         {"frame_source", rt::Value(calvane::Rectangle::create(0, 0, 8, 8))}}));
  // Data built outside JSON is added as it is, under its name "seq".
  anim->add_from_anim_data(data);
  const auto before = sprite->texture;
  anim->set_animation("seq");
  EXPECT_EQ(sprite->texture, first);
  EXPECT_EQ(sprite->uv->w, 8);
  // The sprite's texture is put back so the effect of the next frame can be seen.
  sprite->set_texture(before);
  anim->set_frame(2);
  EXPECT_EQ(sprite->texture, before) << "no second texture: the sprite stays as it was";
}

TEST_F(SpriteAnimationTest, AHandlerThatDestroysTheSpriteEndsTheFrameSafely) {
  // Both events sit on frame 2, with "die" first.
  add(R"({"walk": {"frameset": ["1-3"], "loop": true, "speed": 10,
                   "events": [{"frame": 2, "event": "die"}, {"frame": 2, "event": "after"}]}})");
  anim->set_animation("walk");
  anim->play();
  // The handler destroys the sprite and drops the fixture's hold on it while the frame's events
  // are firing.
  sprite->events->listen("die", [this](const rt::Value&) {
    sprite->destroy();
    sprite = nullptr;
  });
  steps(1);
  EXPECT_EQ(std::count(fired.begin(), fired.end(), "after"), 0)
      << "no event after the entity is gone";
  // Further updates run on the component after its entity is gone.
  steps(2);
}

TEST_F(SpriteAnimationTest, OnAnEntityThatIsNoSpriteItStepsWithoutShowing) {
  // A plain Entity is no sprite, so the component's weak sprite reference stays empty.
  auto plain = vesk::Entity::create(rt::Record::make({{"name", "plain"}}));
  auto other = std::make_shared<SpriteAnimation>();
  plain->add(other);
  other->add_from_json(R"({"walk": {"frameset": ["1-2"], "loop": true}})");
  EXPECT_TRUE(other->sprite.expired());
  other->set_animation("walk");
  other->play();
  // One update of 1 s still moves only one frame, from 1 to 2.
  other->update(1);
  EXPECT_EQ(other->get_frame(), 2);
  plain->destroy();
}

TEST_F(SpriteAnimationTest, TheEntityInitialisesTheSelectedAnimationAgain) {
  add(R"({"walk": {"frameset": ["1-3"], "events": [{"frame": 1, "event": "start"}]}})");
  anim->set_animation("walk");
  anim->set_frame(3);
  // The sprite's own _init re-initialises the selected animation: frame 3 goes back to 1, and
  // frame 1's "start" fires again after the one from selection.
  sprite->_init();
  EXPECT_EQ(anim->get_frame(), 1);
  EXPECT_EQ(fired, (std::vector<std::string>{"start", "start"}));
}

TEST_F(SpriteAnimationTest, ByNameFrameAnimationAndSpeedGoThroughTheirSetters) {
  add(R"({"walk": {"frameset": ["1-3"], "frame_size": {"x": 32, "y": 32}}})");
  // Setting "animation" by name selects the animation through set_animation.
  rt::set(*anim, "animation", rt::Value("walk"));
  EXPECT_EQ(anim->current, anim->animations["walk"]);
  // Frame 3 moves the cell to (3 - 1) * 32 = 64.
  rt::set(*anim, "frame", rt::Value(3));
  EXPECT_EQ(anim->image_frame, 3);
  EXPECT_EQ(sprite->uv->x, 64);
  // Speed 5 gives the selected animation a frame time of 1 / 5 = 0.2.
  rt::set(*anim, "speed", rt::Value(5));
  EXPECT_DOUBLE_EQ(anim->current->frame_time, 0.2);
  EXPECT_EQ(rt::get(*anim, "animation").as_string(), "walk");
  // The "sprite" property gives the sprite the component is attached to.
  EXPECT_EQ(rt::get(*anim, "sprite").as_object(), sprite);
}
