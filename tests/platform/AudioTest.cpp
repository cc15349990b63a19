/*
 * Checks the audio registry: creating sounds through a replaceable module factory, keeping
 * per-name event handlers, passing controls to named sounds, pausing and resuming streams on
 * suspend and resume, and converting between bytes and seconds. CountingSound and CountingModule
 * stand in for real sounds and the native module, and count each call the registry makes, so tests
 * can assert on those counts. The fixture installs the factory before building the Audio, so that
 * constructor gets a counting module and the test can reach it through `module`. Sounds are added
 * either through `create`, which settles only when the promise queue is stepped, or directly
 * through `make`.
 */
#include "PlatformTestSupport.h"
#include "platform/api/DebugError.h"
#include "platform/api/Promises.h"
#include "platform/audio/Audio.h"
#include "platform/audio/NativeAudio.h"

using zerv::api::Promise;
using zerv::api::PromisePtr;
using zerv::api::Promises;
using zerv::system::audio::Audio;
using zerv::system::audio::Sound;
using zerv::system::audio::SoundHandler;

namespace {

// A sound that counts what the system asks of it.
class CountingSound : public Sound {
 public:
  using Sound::Sound;
  // Counts per method name; reading a name that was never called gives 0, because operator[]
  // inserts it with a zero count.
  std::map<std::string, int> calls;
  void play() override { ++calls["play"]; }
  void loop() override { ++calls["loop"]; }
  void pause() override { ++calls["pause"]; }
  void stop() override { ++calls["stop"]; }
  void internal_update() override { ++calls["internal_update"]; }
  void internal_play() override { ++calls["internal_play"]; }
  void internal_pause() override { ++calls["internal_pause"]; }
  // It emits "end" before asking the system to kill it, so end handlers run while this object
  // still exists in the system's eyes; DestroyEndsEverySound relies on that order.
  void destroy() override {
    ++calls["destroy"];
    emit("end");
    system->kill(std::static_pointer_cast<Sound>(shared_from_this()));
  }
};

// A module that makes counting sounds, marked loaded.
class CountingModule : public zerv::core::native::audio::Audio {
 public:
  using zerv::core::native::audio::Audio::Audio;
  std::vector<std::string> calls;
  void update() override { calls.push_back("update"); }
  void suspend() override { calls.push_back("suspend"); }
  void resume() override { calls.push_back("resume"); }
  void destroy() override { calls.push_back("destroy"); }
  // Every created sound is marked loaded, but the id "missing" rejects with a string reason and
  // never hands out the sound; tests match that exact text.
  PromisePtr create_sound(const std::string& id, const std::string& name, bool is_stream,
                          std::optional<int>) override {
    auto sound = std::make_shared<CountingSound>(system, name, is_stream);
    sound->set_loaded(true);
    return id == "missing" ? Promise::reject(rt::Value("no such asset " + id))
                           : Promise::resolve(rt::Value(sound));
  }
};

// The factory is set before the Audio is built, so the constructor picks it up, and `module` keeps
// a raw pointer to the module it made. TearDown clears the factory so later code gets the silent
// module.
class AudioTest : public platform_test::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    platform = std::make_shared<zerv::Zerv>();
    // Sounds read their stream buffer length from this config (see the "native" record used
    // below), so it must exist before any sound is built.
    platform->config = platform->default_config();
    Audio::module_factory = [this](Audio* a) {
      auto m = std::make_shared<CountingModule>(a);
      module = m.get();
      return m;
    };
    audio = std::make_shared<Audio>(platform.get());
  }
  void TearDown() override {
    Audio::module_factory = nullptr;
    PlatformTest::TearDown();
  }
  // Adds the sound straight to the registry and skips the module and the promise queue, so the
  // sound is usable at once.
  std::shared_ptr<CountingSound> make(const std::string& name, bool stream = false) {
    auto s = std::make_shared<CountingSound>(audio.get(), name, stream);
    audio->add(s);
    return s;
  }
  std::shared_ptr<zerv::Zerv> platform;
  std::shared_ptr<Audio> audio;
  CountingModule* module = nullptr;
};

// Holds only the data fields that bytes_to_seconds and seconds_to_bytes read: rate, channels and
// bits_per_sample.
rt::Value info(int rate, int channels, rt::Value bits) {
  return rt::Value(rt::Record::make(
      {{"data",
        rt::Record::make({{"rate", rate}, {"channels", channels}, {"bits_per_sample", bits}})}}));
}

}  // namespace

// The buffer length comes from config when each sound is constructed. Changing audio_buffer_length
// to 88200 therefore affects only sounds made afterwards, not `s`.
TEST_F(AudioTest, ANewSoundHasItsDefaultsAndTheConfiguredStreamBuffers) {
  auto s = make("a");
  EXPECT_EQ(s->get_pitch(), 1);
  EXPECT_EQ(s->get_volume(), 1);
  EXPECT_EQ(s->get_pan(), 0);
  EXPECT_EQ(s->get_position(), 0);
  EXPECT_EQ(s->get_duration(), 0);
  EXPECT_FALSE(s->get_playing() || s->get_paused() || s->get_loaded() || s->get_looping());
  EXPECT_TRUE(s->get_info().is_null());
  EXPECT_EQ(s->stream_buffer_length, 176400);
  EXPECT_EQ(s->stream_buffer_count, 4);
  platform->config->get("native").as_record()->set("audio_buffer_length", 88200);
  EXPECT_EQ(Sound(audio.get(), "b").stream_buffer_length, 88200);
}

// Order: the create promise resolves first, then the "load" handler fires, and only then is the
// sound registered. Passing true for stream also puts the name into stream_list.
TEST_F(AudioTest, CreateRegistersTheSoundThenResolvesThenEmitsLoad) {
  std::vector<std::string> order;
  audio->on("music", "load", [&](std::shared_ptr<Sound> s) { order.push_back("load " + s->name); });
  auto made = audio->create("song.ogg", "music", true);
  made->then([&](const rt::Value&) { order.push_back("resolved"); });
  EXPECT_FALSE(audio->get("music")) << "nothing happens before the queue is stepped";
  Promises::step();
  EXPECT_EQ(order, (std::vector<std::string>{"resolved", "load music"}));
  EXPECT_TRUE(audio->get("music"));
  EXPECT_EQ(audio->stream_list.count("music"), 1u);
  // A handler added once the sound is loaded runs at once and is not kept.
  int now_calls = 0;
  audio->on("music", "load", [&](std::shared_ptr<Sound>) { ++now_calls; });
  EXPECT_EQ(now_calls, 1);
}

// Without a name the registry picks a non-empty id of its own. A non-stream sound stays out of
// stream_list. A rejection passes the module's reason through unchanged and registers nothing
// under "m".
TEST_F(AudioTest, CreateWithoutANameUsesAFreshIdAndARejectionRegistersNothing) {
  std::string name;
  audio->create("effect.wav")->then([&](const rt::Value& v) { name = v.object_as<Sound>()->name; });
  rt::Value reason;
  audio->create("missing", "m")->error([&](const rt::Value& r) { reason = r; });
  Promises::step();
  ASSERT_FALSE(name.empty());
  EXPECT_TRUE(audio->get(name));
  EXPECT_EQ(audio->stream_list.count(name), 0u);
  EXPECT_EQ(reason.as_string(), "no such asset missing");
  EXPECT_FALSE(audio->get("m"));
}

// With no factory, create_from_bytes fails with a null_assertion DebugError instead of returning,
// while create rejects through its promise with a string reason.
TEST_F(AudioTest, TheSilentModuleMakesNoSound) {
  Audio::module_factory = nullptr;
  Audio silent(platform.get());
  try {
    silent.create_from_bytes("x", zerv::api::buffers::Uint8Array(4.0));
    FAIL() << "no error";
  } catch (const zerv::api::DebugError& e) {
    EXPECT_EQ(e.index(), zerv::api::DebugError::Case::null_assertion);
    EXPECT_EQ(e.argument(), "sound was null");
  }
  rt::Value reason;
  silent.create("a.ogg", "a")->error([&](const rt::Value& r) { reason = r; });
  Promises::step();
  EXPECT_TRUE(reason.is_string());
  EXPECT_FALSE(silent.get("a"));
}

// Handlers are keyed by event, splitter and sound name. Adding the same SoundHandler twice under
// one key throws, but the same handler under another name or event is allowed. Removing a handler
// made from a different lambda, or under an unknown name, leaves the list as it was.
TEST_F(AudioTest, AHandlerIsKeptOncePerNameAndEvent) {
  SoundHandler h([](std::shared_ptr<Sound>) {});
  audio->on("a", "end", h);
  audio->on("b", "end", h);
  audio->on("a", "load", h);
  try {
    audio->on("a", "end", h);
    FAIL() << "no error";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Audio on event adding the same handler twice");
  }
  audio->off("a", "end", SoundHandler([](std::shared_ptr<Sound>) {}));  // never added
  audio->off("zzz", "end", h);
  EXPECT_EQ((*audio->handlers)["end" + Audio::splitter + "a"].size(), 1u);
  audio->off("a", "end", h);
  EXPECT_TRUE((*audio->handlers)["end" + Audio::splitter + "a"].empty());
  EXPECT_EQ(Audio::splitter, " \u2022 ");
}

// A handler added to a key while that key is being dispatched is reached in the same dispatch.
// Emitting an event that has no handlers does nothing.
TEST_F(AudioTest, AHandlerAddedDuringADispatchRunsInThatDispatch) {
  auto s = make("a");
  std::vector<std::string> ran;
  audio->on("a", "end", [&](std::shared_ptr<Sound>) {
    ran.push_back("first");
    audio->on("a", "end", [&](std::shared_ptr<Sound>) { ran.push_back("late"); });
  });
  s->emit("end");
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "late"}));
  s->emit("nothing registered");
}

// Unknown names are ignored: play does nothing and volume returns 0, even when a value is set.
// After on_event with type 10 the controls stop reaching even known sounds.
TEST_F(AudioTest, ControlsReachTheNamedSoundOnlyWhileActive) {
  auto s = make("a");
  audio->play("a");
  audio->loop("a");
  audio->play("unknown");
  EXPECT_EQ(s->calls["play"], 1);
  EXPECT_EQ(s->calls["loop"], 1);
  EXPECT_EQ(audio->volume("unknown"), 0);
  EXPECT_EQ(audio->volume("unknown", 0.5), 0);
  EXPECT_EQ(audio->duration("unknown"), 0);
  EXPECT_EQ(audio->volume("a", 0.5), 0.5);
  EXPECT_EQ(audio->volume("a"), 0.5);
  audio->on_event(rt::Record::make({{"type", 10}}));
  audio->play("a");
  EXPECT_EQ(s->calls["play"], 1) << "suspended: controls do nothing";
}

// Only the playing stream is paused. The update made while suspended reaches neither the stream
// nor the module, which is why the module's log holds a single "update", the one after resume.
TEST_F(AudioTest, BackgroundAndForegroundPauseAndResumeStreamsOnce) {
  auto stream = make("music", true);
  auto effect = make("click");
  stream->set_playing(true);
  audio->on_event(rt::Record::make({{"type", 10}}));
  audio->suspend();
  audio->update();
  EXPECT_EQ(stream->calls["internal_pause"], 1);
  EXPECT_EQ(effect->calls["internal_pause"], 0);
  EXPECT_EQ(stream->calls["internal_update"], 0);
  audio->on_event(rt::Record::make({{"type", 12}}));
  audio->resume();
  audio->update();
  EXPECT_EQ(stream->calls["internal_play"], 1);
  EXPECT_EQ(stream->calls["internal_update"], 1);
  EXPECT_EQ(module->calls, (std::vector<std::string>{"suspend", "resume", "update"}));
}

// Seconds are bytes divided by rate, channels and bytes per sample: 88200 / (44100*2*2) = 0.5.
// With 8 bits, 24 bits or null bits the sample counts as 1 byte, e.g. 44100*2*1*1 = 88200 bytes
// for 1 s. A null info gives infinity.
TEST_F(AudioTest, BytesAndSecondsFollowTheFormat) {
  EXPECT_EQ(audio->bytes_to_seconds(info(44100, 2, 16), 88200), 0.5);
  EXPECT_EQ(audio->bytes_to_seconds(info(44100, 2, 8), 88200), 1.0);
  EXPECT_EQ(audio->bytes_to_seconds(info(44100, 2, 24), 88200), 1.0) << "24 bits counts as 1 byte";
  EXPECT_EQ(audio->seconds_to_bytes(info(44100, 1, 16), 0.25), 22050);
  EXPECT_EQ(audio->seconds_to_bytes(info(44100, 2, rt::Value()), 1.0), 88200);
  EXPECT_TRUE(std::isinf(audio->bytes_to_seconds(rt::Value(), 10)));
}

// Controls are off before sounds are destroyed, so the end handler's play() has no effect. The
// module is destroyed last, kill(nullptr) is accepted, and handlers stay in place after all sounds
// are gone.
TEST_F(AudioTest, DestroyEndsEverySoundWithControlsAlreadyOff) {
  auto s = make("a");
  audio->on("a", "end", [&](std::shared_ptr<Sound>) { audio->play("a"); });
  audio->destroy();
  EXPECT_EQ(s->calls["destroy"], 1);
  EXPECT_EQ(s->calls["play"], 0);
  EXPECT_TRUE(audio->sound_list.empty());
  EXPECT_EQ(module->calls.back(), "destroy");
  audio->kill(nullptr);
  EXPECT_TRUE(audio->handlers->count("end" + Audio::splitter + "a")) << "handlers outlive sounds";
}

// Toggle flips playing. Going to playing calls play(), or loop() when looping is set; going to
// stopped calls pause().
TEST_F(AudioTest, ToggleFlipsPlayingAndPlaysLoopsOrPauses) {
  auto s = make("a");
  s->toggle();
  EXPECT_TRUE(s->get_playing());
  EXPECT_EQ(s->calls["play"], 1);
  s->toggle();
  EXPECT_FALSE(s->get_playing());
  EXPECT_EQ(s->calls["pause"], 1);
  s->set_looping(true);
  s->toggle();
  EXPECT_EQ(s->calls["loop"], 1);
}

// stream_data_get is a plain std::function member: the default returns null, and a replacement
// receives start and length as given, so -1 + 100 = 99.
TEST_F(AudioTest, StreamDataComesFromReplaceableFunctions) {
  auto s = make("a", true);
  EXPECT_TRUE(s->stream_data_get(-1, 100).is_null()) << "no asset module installed";
  s->stream_data_get = [](int start, int length) { return rt::Value(start + length); };
  EXPECT_EQ(s->stream_data_get(-1, 100).as_int(), 99);
}

// Every update passes over the sounds by the names held when it starts, in name order, and
// updates those playing when it reaches them; a sound's update may start, stop, add or remove
// sounds, itself included. Each case acts during b's update with a, b, c, d playing and e
// loaded but stopped; the next update runs exactly the sounds then playing.
TEST_F(AudioTest, AnUpdateFollowsTheSoundsChangedDuringIt) {
  // Logs its tag on each update and runs `act` only once, because std::exchange empties it before
  // the call. Its destroy only removes it from the system, so destroying the registry does not
  // re-enter updates.
  struct Acting : Sound {
    Acting(Audio* system, const std::string& name, std::string tag, std::vector<std::string>* log)
        : Sound(system, name), tag(std::move(tag)), log(log) {}
    std::string tag;
    std::vector<std::string>* log;
    std::function<void()> act;
    void internal_update() override {
      log->push_back(tag);
      if (auto once = std::exchange(act, nullptr)) once();
    }
    void destroy() override { system->kill(std::static_pointer_cast<Sound>(shared_from_this())); }
  };
  std::vector<std::string> log;
  // Adding under a name already registered replaces that sound; the "replaces … by name" cases
  // rely on this.
  auto sound = [&](const std::string& name, const std::string& tag, bool playing) {
    auto s = std::make_shared<Acting>(audio.get(), name, tag, &log);
    s->set_playing(playing);
    audio->add(s);
    return s;
  };
  using Log = std::vector<std::string>;
  // `pass` is the log of the update in which b acts; `next` is the log of the update after it.
  struct Case {
    const char* what;
    std::function<void()> during_b;
    Log pass, next;
  } cases[] = {
      {"nothing", [] {}, {"a", "b", "c", "d"}, {"a", "b", "c", "d"}},
      {"starts e", [&] { audio->get("e")->set_playing(true); }, {"a", "b", "c", "d", "e"},
       {"a", "b", "c", "d", "e"}},
      {"stops c", [&] { audio->get("c")->set_playing(false); }, {"a", "b", "d"}, {"a", "b", "d"}},
      {"adds f, after the others", [&] { sound("f", "f", true); }, {"a", "b", "c", "d"},
       {"a", "b", "c", "d", "f"}},
      {"adds bb, next to it", [&] { sound("bb", "bb", true); }, {"a", "b", "c", "d"},
       {"a", "b", "bb", "c", "d"}},
      {"removes c", [&] { audio->uncreate("c"); }, {"a", "b", "d"}, {"a", "b", "d"}},
      {"removes a", [&] { audio->uncreate("a"); }, {"a", "b", "c", "d"}, {"b", "c", "d"}},
      {"removes itself", [&] { audio->uncreate("b"); }, {"a", "b", "c", "d"}, {"a", "c", "d"}},
      {"replaces c by name", [&] { sound("c", "c'", true); }, {"a", "b", "c'", "d"},
       {"a", "b", "c'", "d"}},
      {"removes c and adds it back",
       [&] {
         audio->uncreate("c");
         sound("c", "c'", true);
       },
       {"a", "b", "c'", "d"}, {"a", "b", "c'", "d"}},
      {"replaces itself by name", [&] { sound("b", "b'", true); }, {"a", "b", "c", "d"},
       {"a", "b'", "c", "d"}},
      {"destroys the registry", [&] { audio->destroy(); }, {"a", "b"}, {}},
  };
  // Each case gets a fresh Audio and five fresh sounds, so one case's changes cannot affect the
  // next; the still-installed factory gives each Audio its own counting module.
  for (const auto& c : cases) {
    audio = std::make_shared<Audio>(platform.get());
    sound("a", "a", true);
    auto b = sound("b", "b", true);
    sound("c", "c", true);
    sound("d", "d", true);
    sound("e", "e", false);
    // Only b carries an action, so each change happens part way through the first update, after a
    // has already run.
    b->act = c.during_b;
    log.clear();
    audio->update();
    EXPECT_EQ(log, c.pass) << c.what;
    log.clear();
    audio->update();
    EXPECT_EQ(log, c.next) << c.what << ", the next update";
  }
}
