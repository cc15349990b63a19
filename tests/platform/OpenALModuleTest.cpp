// The OpenAL module and its sounds: call order against recording natives, and playback through
// OpenAL Soft's null device.
#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include <filesystem>
#include <fstream>
#include "AlTestSupport.h"
#include "PlatformTestSupport.h"

#include "platform/api/Promise.h"
#include "platform/assets/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/audio/openal/AL.h"
#include "platform/audio/openal/ALHelper.h"
#include "platform/audio/openal/Audio.h"
#include "platform/audio/openal/sound/ALStream.h"
#include "platform/audio/openal/sound/Sound.h"
#include "platform/native/NativeAudioDecoder.h"
#include "platform/types/Error.h"
#include "platform/types/EventTypes.h"
#include "platform/api/buffers/ArrayBuffer.h"
#include "tests/support/ScratchDir.h"

namespace {

using rt::Value;
using SystemAudio = zerv::system::audio::Audio;
using SystemSound = zerv::system::audio::Sound;
using zerv::modules::openal::AL;
using zerv::modules::openal::ALHelper;
using OpenALAudio = zerv::modules::openal::Audio;
using ALSoundObj = zerv::modules::openal::sound::Sound;
using zerv::modules::openal::sound::ALStream;

// Decoded PCM served to streams by the portion and seek hooks, keyed by the info's handle.
struct Source {
  // The whole decoded bytes of one stream, copied from the file's samples when its stream info was
  // made.
  zerv::api::buffers::Uint8Array pcm;
  // The next byte load_portion hands out. Seeks move it, and so does each portion read.
  int pos = 0;
  // The byte offset of the latest seek_source call, or -1 until one happens. Tests use it to tell
  // a fill that reads on from one that rewinds.
  int last_seek = -1;
};

class OpenALModuleTest : public platform_test::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    platform = std::make_shared<zerv::Zerv>();
    platform->config = platform->default_config();
    // Replaces file decoding. Every requested path is logged in `paths`, and an unknown one throws
    // the loader's message. A known one comes back whole, or, when not loaded, as stream_info
    // without its samples.
    OpenALAudio::load_info = [this](zerv::Zerv*, const std::string& path, bool load,
                                    std::optional<int>) -> Value {
      paths.push_back(path);
      auto it = files.find(path);
      if (it == files.end())
        throw zerv::types::Error(zerv::types::Error::error,
                                 "failed to load " + path + " : does the file exist?");
      return load ? it->second : stream_info(it->second);
    };
    // Serves a portion from the stream's Source. A start of -1 reads on from pos; any other start
    // moves pos first. The length is clamped to what remains: 4410 bytes with pos 4000 and length
    // 1000 gives 410 bytes and complete true, and past the end it gives 0.
    SystemSound::load_portion = [this](const Value& info, int start, int length) -> Value {
      auto& src = sources.at(rt::get(info, "handle").as_int());
      if (start != -1) src.pos = start;
      int n = std::max(0, std::min(length, src.pcm.byte_length() - src.pos));
      zerv::api::buffers::Uint8Array out(static_cast<double>(n));
      for (int i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(src.pcm[src.pos + i]);
      src.pos += n;
      return Value(rt::Record::make(
          {{"bytes", Value(out.view())}, {"complete", src.pos >= src.pcm.byte_length()}}));
    };
    // Always reports success, setting both the read position and last_seek.
    SystemSound::seek_source = [this](const Value& info, int position) {
      auto& src = sources.at(rt::get(info, "handle").as_int());
      src.pos = src.last_seek = position;
      return true;
    };
  }
  // The audio system is destroyed while the hooks are still installed, and only then are they
  // cleared.
  void TearDown() override {
    if (audio) audio->destroy();
    audio.reset();
    OpenALAudio::load_info = nullptr;
    SystemSound::load_portion = nullptr;
    SystemSound::seek_source = nullptr;
    PlatformTest::TearDown();
  }

  // A stream's info: no samples, a handle on its own read position.
  Value stream_info(const Value& whole) {
    // Handles count up from 1 for each stream made by this fixture, so the first stream reads from
    // sources[1].
    int handle = static_cast<int>(sources.size()) + 1;
    sources[handle] = Source{
        zerv::api::buffers::Uint8Array(rt::get(rt::get(whole, "data"), "samples")
                                           .object_as<zerv::api::buffers::ArrayBufferView>())};
    // The records are cloned, so the entry in `files` keeps its samples for a later whole load.
    auto data = rt::get(whole, "data").as_record()->clone();
    data->set("samples", Value());
    auto info = whole.as_record()->clone();
    info->set("data", Value(data));
    info->set("handle", handle);
    return Value(info);
  }

  // A file of `seconds` of 16-bit tone at 22050 Hz.
  void add_tone(const std::string& id, double seconds, int channels = 1, int rate = 22050) {
    // For example, 0.1 s at 22050 Hz is 2205 frames, which is 4410 bytes in mono.
    int frames = static_cast<int>(seconds * rate);
    auto pcm = al_test::tone_pcm(frames, channels, rate);
    files[id] = al_test::audio_info(Value(pcm.view()), pcm.byte_length(), channels, rate);
  }

  void start(int buffer_length = 0, int buffer_count = 4) {
    // A zero length keeps the default buffer settings. Otherwise the length in bytes and the count
    // both go into the native config before the system is built from it.
    if (buffer_length) {
      auto native = platform->config->get("native").as_record();
      native->set("audio_buffer_length", buffer_length);
      native->set("audio_buffer_count", buffer_count);
    }
    audio = std::make_shared<SystemAudio>(platform.get());
  }

  // The sound created from `id`, once the promise step has registered it.
  std::shared_ptr<ALSoundObj> create(const std::string& id, const std::string& name,
                                     bool stream = false) {
    // The promise is stepped once so the sound gets registered. The cast yields null when nothing
    // is registered under the name.
    auto promise = audio->create(id, name, stream);
    zerv::api::Promises::step();
    return std::dynamic_pointer_cast<ALSoundObj>(audio->get(name));
  }

  // Counts the "end" events of `name` in end_count.
  void ends(const std::string& name) {
    audio->on(name, "end", zerv::system::audio::SoundHandler([this](std::shared_ptr<SystemSound>) {
                ++end_count;
              }));
  }

  // Updates the system until `done` holds, sleeping between frames; false after 10 seconds.
  bool run_until(const std::function<bool()>& done) {
    for (int i = 0; i < 1000; ++i) {
      // done is checked right after each update, so a state reached by that update counts without
      // waiting.
      audio->update();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  std::shared_ptr<zerv::Zerv> platform;
  std::shared_ptr<SystemAudio> audio;
  std::map<std::string, Value> files;
  std::map<int, Source> sources;
  std::vector<std::string> paths;
  // Incremented by the handlers that `ends` installs. Tests that loop over cases reset it
  // themselves.
  int end_count = 0;
};

// ---- recording natives ------------------------------------------------------------------

class OpenALModuleCallsTest : public OpenALModuleTest {
 protected:
  void SetUp() override {
    OpenALModuleTest::SetUp();
    // Each answer is a fake AL name: device 11, context 22, source 7, buffer 8 and ring buffers 31
    // to 34. These are the numbers in the expected call lists below.
    fake = std::make_unique<al_test::AlRecorder>();
    fake->answer("alcOpenDevice", Value(11.0));
    fake->answer("alcCreateContext", Value(22.0));
    fake->answer("GenSource", Value(7));
    fake->answer("GenBuffer", Value(8));
    fake->answer("GenBuffers", Value::array({Value(31), Value(32), Value(33), Value(34)}));
  }
  std::unique_ptr<al_test::AlRecorder> fake;
};

TEST_F(OpenALModuleCallsTest, StartupSelectsTheOpenALModuleAndOpensDeviceAndContext) {
  start();
  ASSERT_TRUE(std::dynamic_pointer_cast<OpenALAudio>(audio->module));
  EXPECT_EQ(fake->take(),
            (std::vector<std::string>{"alcOpenDevice(null)", "alcCreateContext(11,null)",
                                      "alcMakeContextCurrent(22)"}));
  // The type-10 event produces the suspend pair at the head of the list below, and the type-12
  // event produces the resume pair. destroy adds the last three calls.
  audio->on_event(rt::Record::make({{"type", 10}}));
  audio->on_event(rt::Record::make({{"type", 12}}));
  audio->destroy();
  EXPECT_EQ(fake->take(),
            (std::vector<std::string>{"alcSuspendContext(22)", "alcMakeContextCurrent(null)",
                                      "alcProcessContext(22)", "alcMakeContextCurrent(22)",
                                      "alcMakeContextCurrent(null)", "alcDestroyContext(22)",
                                      "alcCloseDevice(11)"}));
  audio.reset();
  // Dropping the destroyed system issues no further calls.
  EXPECT_TRUE(fake->take().empty());  // closed once
}

TEST_F(OpenALModuleCallsTest, WithoutADeviceNothingElseIsOpenedAndTheEndPassesNulls) {
  // With a null device, startup stops after the open, but destroy still makes its three teardown
  // calls with nulls.
  fake->answer("alcOpenDevice", Value());
  start();
  EXPECT_EQ(fake->take(), std::vector<std::string>{"alcOpenDevice(null)"});
  audio->destroy();
  EXPECT_EQ(fake->take(),
            (std::vector<std::string>{"alcMakeContextCurrent(null)", "alcDestroyContext(null)",
                                      "alcCloseDevice(null)"}));
}

TEST_F(OpenALModuleCallsTest, AWholeSoundMakesItsSourceAndUploadsItsSamples) {
  // Four mono 16-bit frames, 8 bytes in all, uploaded whole into buffer 8 once source 7 is set up.
  files["a.wav"] = al_test::audio_info(Value(al_test::tone_pcm(4, 1, 22050).view()), 8, 1, 22050);
  start();
  fake->take();
  auto s = create("a.wav", "a");
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->get_loaded());
  EXPECT_EQ(fake->take(),
            (std::vector<std::string>{
                "GenSource()", "Sourcef(7,4099,1)", "Sourcef(7,4106,1)", "Source3f(7,4100,0,0,0)",
                "Source3f(7,4102,0,0,0)", "Sourcei(7,4103,0)", "GenBuffer()",
                "BufferData(8,4353,bytes:8,0,8,22050)", "Sourcei(7,4105,8)"}));
  // Pan places the source on a half circle around the listener.
  s->set_pan(-1);
  // Pan values of -1, 0 and 1 give the three positions checked below. Their tiny non-zero
  // components are compared exactly as the recorder prints them.
  s->set_pan(0);
  s->set_pan(1);
  EXPECT_EQ(fake->take(),
            (std::vector<std::string>{"Source3f(7,4100,-1,0,0)", "Source3f(7,4100,0.0001,0,1)",
                                      "Source3f(7,4100,1,0,0.0002)"}));
  EXPECT_EQ(s->get_pan(), 1);
}

TEST_F(OpenALModuleCallsTest, AWholeSoundKeepsNoDecodedSamplesOnceTheyAreInItsBuffer) {
  const Value decoded = al_test::audio_info(Value(al_test::tone_pcm(4, 1, 22050).view()), 8, 1, 22050);
  files["a.wav"] = decoded;
  start();
  auto module = std::dynamic_pointer_cast<OpenALAudio>(audio->module);
  ASSERT_TRUE(module);
  fake->take();
  auto from_file = create("a.wav", "a");
  // The installed decoder is saved and put back after the one call, so later tests get it
  // unchanged.
  const auto installed = OpenALAudio::info_from_bytes;
  OpenALAudio::info_from_bytes = [&decoded](zerv::Zerv*, const zerv::api::buffers::Uint8Array&,
                                            std::optional<int>) { return decoded; };
  auto from_bytes = std::dynamic_pointer_cast<ALSoundObj>(
      module->create_sound_from_bytes("b", zerv::api::buffers::Uint8Array(1.0), std::nullopt));
  OpenALAudio::info_from_bytes = installed;
  for (const auto& s : {from_file, from_bytes}) {
    ASSERT_TRUE(s);
    // Both ways of making a sound drop the samples from the sound's own info once they are
    // uploaded.
    EXPECT_TRUE(rt::get(rt::get(s->get_info(), "data"), "samples").is_null());
    // What the sound still answers comes from the rest of its info.
    EXPECT_EQ(s->get_length_bytes(), 8);
    EXPECT_EQ(rt::get(rt::get(s->get_info(), "data"), "rate").as_int(), 22050);
  }
  // Both uploaded the whole samples first; the decoder's own record is left as it was.
  const auto calls = fake->take();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "BufferData(8,4353,bytes:8,0,8,22050)"), 2);
  // The sound worked on a copy: the record the decoder returned still holds its samples.
  EXPECT_FALSE(rt::get(rt::get(decoded, "data"), "samples").is_null());
}

TEST_F(OpenALModuleCallsTest, PlayLoopPauseStopAndDestroyDriveTheSourceAndTheFlags) {
  add_tone("a.wav", 0.01);
  start();
  auto s = create("a.wav", "a");
  ends("a");
  fake->take();
  // loop sets looping and starts the source with the looping flag at 1. The play after it sets the
  // flag back to 0, so play also ends looping.
  s->loop();
  EXPECT_TRUE(s->get_looping());
  s->play();
  EXPECT_FALSE(s->get_looping());
  EXPECT_EQ(fake->take(), (std::vector<std::string>{"Sourcei(7,4103,1)", "SourcePlay(7)",
                                                    "Sourcei(7,4103,0)", "SourcePlay(7)"}));
  s->pause();
  EXPECT_TRUE(s->get_paused());
  EXPECT_FALSE(s->get_playing());
  s->play();
  // The recorder reports the source as playing, then as stopped. The first stopped update raises
  // one end, and the next update adds none.
  fake->answer("GetSourcei", Value(AL::PLAYING));
  audio->update();
  EXPECT_EQ(end_count, 0);
  fake->answer("GetSourcei", Value(AL::STOPPED));
  audio->update();
  audio->update();
  EXPECT_EQ(end_count, 1);  // the natural end, reported once
  EXPECT_FALSE(s->get_playing());
  // An explicit stop raises an end even though the source had already stopped. uncreate then
  // raises another.
  s->stop();
  EXPECT_EQ(end_count, 2);
  fake->take();
  audio->uncreate("a");
  EXPECT_EQ(end_count, 3);
  EXPECT_FALSE(audio->get("a"));
  EXPECT_EQ(fake->take(),
            (std::vector<std::string>{"SourceStop(7)", "DeleteSource(7)", "DeleteBuffer(8)"}));
}

TEST_F(OpenALModuleCallsTest, UploadsAreCutToWholeFramesOfTheViewsOwnBytes) {
  struct Case {
    int channels, bits, offset, length;
    std::string upload;
  };
  // Each case uploads a view over the same 16-byte buffer. The size sent is cut to whole frames,
  // and the view's own offset is passed. Stereo 16-bit has 4-byte frames, so 10 bytes at offset 4
  // send 8; stereo 8-bit has 2-byte frames, so 5 bytes send 4.
  const std::vector<Case> cases = {
      {1, 16, 0, 8, "BufferData(5,4353,bytes:16,0,8,100)"},   // 4 frames, whole
      {1, 16, 0, 7, "BufferData(5,4353,bytes:16,0,6,100)"},   // odd byte dropped
      {1, 8, 0, 5, "BufferData(5,4352,bytes:16,0,5,100)"},    // 8-bit: every byte a frame
      {2, 16, 4, 10, "BufferData(5,4355,bytes:16,4,8,100)"},  // its own offset
      {2, 8, 2, 5, "BufferData(5,4354,bytes:16,2,4,100)"},
      {1, 16, 0, 1, ""},  // not a single frame: nothing uploaded
  };
  auto bytes = zerv::api::buffers::ArrayBuffer::_new(16);
  for (const auto& c : cases) {
    Value info = al_test::audio_info(Value(), 0, c.channels, 100, c.bits);
    int format = ALHelper::determine_format(info);
    zerv::api::buffers::Uint8Array view(bytes, c.offset, c.length);
    ALHelper::upload(5, format, Value(view.view()), 100);
    auto calls = fake->take();
    EXPECT_EQ(calls.empty() ? "" : calls[0], c.upload) << c.channels << "/" << c.bits;
  }
  // With no data at all, nothing is uploaded and upload returns 0.
  EXPECT_EQ(ALHelper::upload(5, AL::FORMAT_MONO16, Value(), 100), 0);
}

TEST_F(OpenALModuleCallsTest, FormatFollowsChannelsAndSampleWidth) {
  struct Case {
    Value channels, bits;
    int format;
  };
  // Other pairings fall back as listed: 6 channels at 24 bits gives stereo 16-bit, and a record
  // with neither field gives mono 16-bit.
  const std::vector<Case> cases = {
      {1, 8, AL::FORMAT_MONO8},     {1, 16, AL::FORMAT_MONO16},
      {2, 8, AL::FORMAT_STEREO8},   {2, 16, AL::FORMAT_STEREO16},
      {6, 24, AL::FORMAT_STEREO16}, {Value(), Value(), AL::FORMAT_MONO16}};
  for (const auto& c : cases) {
    auto data = rt::Record::make({{"channels", c.channels}, {"bits_per_sample", c.bits}});
    EXPECT_EQ(ALHelper::determine_format(Value(rt::Record::make({{"data", Value(data)}}))),
              c.format);
  }
}

TEST_F(OpenALModuleCallsTest, AStreamQueuesItsRingAndHandlesAtMostItsCountPerStep) {
  add_tone("m.ogg", 0.1);  // 4410 bytes
  start(1000, 4);
  fake->take();
  // Made as a stream, the sound gets its own source and four ring buffer names, but no data yet.
  auto s = create("m.ogg", "m", true);
  ASSERT_TRUE(std::dynamic_pointer_cast<ALStream>(s->instance));
  EXPECT_TRUE(audio->stream_list.count("m"));
  std::vector<std::string> expected = {"GenSource()",
                                       "Sourcef(7,4099,1)",
                                       "Sourcef(7,4106,1)",
                                       "Source3f(7,4100,0,0,0)",
                                       "Source3f(7,4102,0,0,0)",
                                       "Sourcei(7,4103,0)",
                                       "GenBuffers(4)"};
  EXPECT_EQ(fake->take(), expected);

  // The ring is filled from the start of the data as the stream first plays.
  s->play();
  expected.clear();
  // In turn, each ring buffer gets 1000 bytes, an error check and a queue call; a single play
  // follows.
  for (int b : {31, 32, 33, 34}) {
    expected.push_back("BufferData(" + std::to_string(b) + ",4353,bytes:1000,0,1000,22050)");
    expected.push_back("GetError()");
    expected.push_back("SourceQueueBuffers(7,1,[" + std::to_string(b) + "])");
  }
  expected.push_back("SourcePlay(7)");
  EXPECT_EQ(fake->take(), expected);
  auto unqueued = std::make_shared<int>(0);  // outlives the test body: teardown unqueues too
  fake->answers["GetSourcei"] = [](const rt::Args& a) {
    // Nine buffers are reported processed, yet the update unqueues only 4, the ring's count. The
    // unqueue answers cycle through the four ring names.
    return Value(a[1].as_int() == AL::BUFFERS_PROCESSED ? 9 : AL::PLAYING);
  };
  fake->answers["SourceUnqueueBuffers"] = [unqueued](const rt::Args&) {
    return Value::array({Value(31 + (*unqueued)++ % 4)});
  };
  fake->answer("GetBufferi", Value(1000));
  audio->update();
  EXPECT_EQ(*unqueued, 4);
  // Mono 16-bit at 22050 Hz plays 44100 bytes a second, so four 1000-byte buffers advance the
  // position by 4000/44100 s, about 0.0907.
  EXPECT_NEAR(s->instance->get_position(), 4 * 1000 / 44100.0, 1e-9);
  EXPECT_TRUE(s->get_playing());
}

// A slow frame lets the source play its whole queue and stop; the refill must restart it, and
// only a source with nothing left queued has ended.
TEST_F(OpenALModuleCallsTest, AStreamThatRanDryPlaysOnFromItsRefill) {
  add_tone("m.ogg", 0.1);
  start(1000, 4);
  auto s = create("m.ogg", "m", true);
  ends("m");
  s->play();
  auto queued = std::make_shared<int>(4);  // outlives the test body: teardown asks too
  // Four buffers are reported processed on every step. The queued count is what the test changes
  // between updates.
  fake->answers["GetSourcei"] = [queued](const rt::Args& a) {
    switch (a[1].as_int()) {
      case AL::BUFFERS_PROCESSED:
        return Value(4);
      case AL::BUFFERS_QUEUED:
        return Value(*queued);
      default:
        return Value(AL::STOPPED);
    }
  };
  fake->answer("SourceUnqueueBuffers", Value::array({Value(31)}));
  fake->answer("GetBufferi", Value(1000));
  fake->take();
  audio->update();
  auto calls = fake->take();
  // The source reports stopped while buffers are still queued, so the refill plays it again and no
  // end is raised.
  EXPECT_EQ(calls.back(), "SourcePlay(7)");
  EXPECT_TRUE(s->get_playing());
  EXPECT_EQ(end_count, 0);

  *queued = 0;
  // Once nothing is queued, the stopped source has ended: it raises one end and is no longer
  // playing.
  audio->update();
  EXPECT_FALSE(s->get_playing());
  EXPECT_EQ(end_count, 1);
}

// A source's state as the refill step reads it: a stream ends when its source is no longer
// playing, but a state nobody gave (no sound device, so no source answers) keeps it playing
// unheard, as a whole sound is kept, instead of ending, being rewound and decoding its first
// buffers again at every frame.
TEST_F(OpenALModuleCallsTest, AStreamEndsOnlyWhenItsSourceSaysItStopped) {
  struct Case {
    const char* label;
    Value state;
    bool plays_on;
  };
  // Each case runs on a fresh audio system, which is destroyed and cleared at the end of the loop
  // so TearDown finds none left.
  for (const Case& c : {Case{"playing", Value(AL::PLAYING), true},
                        Case{"stopped with nothing queued", Value(AL::STOPPED), false},
                        Case{"paused under it", Value(AL::PAUSED), false},
                        Case{"no state given (no device)", Value(), true},
                        Case{"a number that is no state", Value(0), true}}) {
    add_tone("m.ogg", 0.1);
    start(1000, 4);
    auto s = create("m.ogg", "m", true);
    end_count = 0;
    ends("m");
    s->play();
    const Value state = c.state;
    // Only the state query answers with the case's value. Every other query, processed buffers
    // included, answers 0, so nothing is unqueued or refilled.
    fake->answers["GetSourcei"] = [state](const rt::Args& a) {
      return a[1].as_int() == AL::SOURCE_STATE ? state : Value(0);
    };
    fake->take();
    for (int frame = 0; frame < 5; ++frame) audio->update();
    const auto calls = fake->take();
    const auto count = [&calls](const char* call) {
      return std::count_if(calls.begin(), calls.end(),
                           [call](const std::string& c) { return c.rfind(call, 0) == 0; });
    };
    EXPECT_EQ(s->get_playing(), c.plays_on) << c.label;
    EXPECT_EQ(end_count, c.plays_on ? 0 : 1) << c.label;
    // Ended once, it is rewound once (its ring let go, to be filled when it next plays); playing
    // on, it neither refills nor lets go of anything.
    EXPECT_EQ(count("BufferData"), 0) << c.label;
    EXPECT_EQ(count("DeleteBuffers"), c.plays_on ? 0 : 1) << c.label;
    // The answer captures the case's state. Erasing it before destroy keeps that state out of the
    // teardown queries.
    fake->answers.erase("GetSourcei");
    audio->destroy();
    audio = nullptr;
  }
}

TEST_F(OpenALModuleCallsTest, ARefillDropsOtherErrorsButReportsItsOwnUnqueueFailure) {
  add_tone("m.ogg", 0.1);
  start(1000, 4);
  auto s = create("m.ogg", "m", true);
  s->play();
  // The queue of answers outlives the test body: teardown asks too.
  auto errors = std::make_shared<std::vector<int>>(
      std::vector<int>{AL::INVALID_VALUE, AL::NO_ERROR, AL::NO_ERROR});
  fake->answers["GetError"] = [errors](const rt::Args&) {
    int e = errors->empty() ? AL::NO_ERROR : errors->front();
    if (!errors->empty()) errors->erase(errors->begin());
    return Value(e);
  };
  fake->answers["GetSourcei"] = [](const rt::Args& a) {
    return Value(a[1].as_int() == AL::BUFFERS_PROCESSED ? 1 : AL::PLAYING);
  };
  fake->answer("SourceUnqueueBuffers", Value::array({Value(31)}));
  EXPECT_NO_THROW(audio->update());  // a stale error from elsewhere
  *errors = {AL::NO_ERROR, AL::NO_ERROR, AL::INVALID_VALUE};
  // In this update, INVALID_VALUE is the third answer. It surfaces as the unqueue failure, with
  // its AL name and text in the message.
  try {
    audio->update();
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(),
                 "sourceUnqueueBuffer failed with AL.INVALID_VALUE: Invalid parameter value");
  }
}

TEST_F(OpenALModuleCallsTest, PausingAStreamKeepsItsQueue) {
  add_tone("m.ogg", 0.1);
  start(1000, 4);
  auto s = create("m.ogg", "m", true);
  s->play();
  fake->take();
  // The pause and the suspend each pause the source. Resume restarts the context but leaves a
  // paused source paused.
  s->pause();
  audio->suspend();
  audio->resume();
  EXPECT_EQ(fake->take(),
            (std::vector<std::string>{"SourcePause(7)", "SourcePause(7)", "alcSuspendContext(22)",
                                      "alcMakeContextCurrent(null)", "alcProcessContext(22)",
                                      "alcMakeContextCurrent(22)"}));
  // Once it is playing again, resume restarts the source and leaves its queue alone.
  s->play();
  audio->suspend();
  audio->resume();
  auto calls = fake->take();
  EXPECT_EQ(calls.back(), "SourcePlay(7)");  // resumed where it was, nothing unqueued
  for (const auto& c : calls) EXPECT_EQ(c.find("Unqueue"), std::string::npos) << c;
}

TEST_F(OpenALModuleCallsTest, AStreamSeeksWithinItsDurationToWholeFrames) {
  add_tone("m.ogg", 0.1);  // 0.1 s
  start(1000, 4);
  auto s = create("m.ogg", "m", true);
  // Every source query answers 4, so the seek's refill treats four buffers as processed.
  fake->answer("GetSourcei", Value(4));
  // A negative position is clamped to 0.
  EXPECT_EQ(s->set_position(-3), 0);
  EXPECT_EQ(sources[1].pos, 4000);  // sought to 0, then 4 buffers read
  fake->take();
  // 10 s is past the 0.1 s duration and is clamped to it, which is byte 4410, the end of the data.
  EXPECT_NEAR(s->instance->set_position(10), 0.1, 1e-12);
  EXPECT_EQ(sources[1].last_seek, 4410);
  // 1471 bytes in: the seek lands on the frame that holds that byte.
  s->instance->set_position(1471 / 44100.0);
  // With 2-byte frames, frames start at even offsets, so byte 1471 falls in the frame at 1470.
  EXPECT_EQ(sources[1].last_seek, 1470);
}

// A stream holds no decoded PCM in OpenAL until it plays: made, it has its names only; each
// way of starting it fills the ring from where the data stands; a stop lets go of the ring and the
// next start fills it again from the first byte.
TEST_F(OpenALModuleCallsTest, AStreamFillsItsRingWhenItStartsAndLetsItGoWhenStopped) {
  struct Case {
    const char* label;
    std::function<void(ALSoundObj&)> start;
  };
  const std::vector<Case> cases = {
      {"play", [](ALSoundObj& s) { s.play(); }},
      {"loop", [](ALSoundObj& s) { s.loop(); }},
  };
  const auto count = [](const std::vector<std::string>& calls, const std::string& call) {
    return std::count_if(calls.begin(), calls.end(),
                         [&call](const std::string& c) { return c.rfind(call, 0) == 0; });
  };
  for (const Case& c : cases) {
    // Clearing `sources` lets each case's new stream get handle 1 again.
    sources.clear();
    add_tone("m.ogg", 0.1);
    start(1000, 4);
    auto s = create("m.ogg", "m", true);
    auto calls = fake->take();
    EXPECT_EQ(count(calls, "BufferData"), 0) << c.label;
    EXPECT_EQ(count(calls, "SourceQueueBuffers"), 0) << c.label;
    EXPECT_EQ(sources[1].pos, 0) << c.label;  // nothing decoded

    c.start(*s);
    calls = fake->take();
    EXPECT_EQ(count(calls, "BufferData"), 4) << c.label;
    EXPECT_EQ(count(calls, "SourceQueueBuffers"), 4) << c.label;
    EXPECT_EQ(sources[1].last_seek, -1) << c.label;  // read from where the new data stands
    EXPECT_EQ(sources[1].pos, 4000) << c.label;
    EXPECT_EQ(calls.back(), "SourcePlay(7)") << c.label;

    // stop deletes the ring and generates fresh names for it, uploads nothing, and rewinds to 0.
    s->stop();
    calls = fake->take();
    EXPECT_EQ(count(calls, "BufferData"), 0) << c.label;
    EXPECT_EQ(count(calls, "DeleteBuffers"), 1) << c.label;
    EXPECT_EQ(count(calls, "GenBuffers"), 1) << c.label;
    EXPECT_NEAR(s->get_position(), 0, 1e-12) << c.label;

    // The second start seeks to 0 before filling, unlike the first, which read on from where the
    // fresh data stood.
    c.start(*s);
    calls = fake->take();
    EXPECT_EQ(count(calls, "BufferData"), 4) << c.label;
    EXPECT_EQ(sources[1].last_seek, 0) << c.label;  // from the first byte again
    EXPECT_EQ(calls.back(), "SourcePlay(7)") << c.label;
    audio->destroy();
    audio = nullptr;
  }
}

// ---- the faults ----------------------------------------------------------------------------

TEST_F(OpenALModuleCallsTest, AMissingFileRejectsTheCreatePromiseWithItsMessage) {
  start();
  fake->take();
  Value reason;
  // The load_info hook throws for the unknown path, and stepping the promise turns that into a
  // rejection with the same message.
  auto promise = audio->create("sounds/none.ogg", "n");
  promise->then([](const Value&) {}, [&](const Value& r) { reason = r; });
  EXPECT_NO_THROW(zerv::api::Promises::step());
  EXPECT_EQ(reason, Value("failed to load sounds/none.ogg : does the file exist?"));
  EXPECT_FALSE(audio->get("n"));
  EXPECT_TRUE(fake->take().empty());  // no AL object made
}

TEST_F(OpenALModuleCallsTest, ANewSoundUnderTheSameNameSurvivesTheOldOnesTeardown) {
  add_tone("a.wav", 0.01);
  add_tone("b.wav", 0.01);
  start();
  // A stream and then a whole sound are made under the same name "x". The second replaces the
  // first in the registry.
  auto first = create("a.wav", "x", true);
  auto second = create("b.wav", "x");
  ASSERT_NE(first, second);
  // Destroying the replaced stream removes its own stream_list entry but leaves the newer sound
  // under "x".
  first->destroy();
  EXPECT_EQ(audio->get("x"), second);
  EXPECT_FALSE(audio->stream_list.count("x"));  // the old stream's own entry is gone
  second->destroy();
  EXPECT_FALSE(audio->get("x"));
}

TEST_F(OpenALModuleCallsTest, EndHandlersDoNotRunOnceTheAudioSystemIsGone) {
  add_tone("a.wav", 0.01);
  start();
  auto s = create("a.wav", "a");
  ends("a");
  s->play();
  // Destroying the system ends the playing sound once.
  audio->destroy();
  EXPECT_EQ(end_count, 1);  // the sound's own destroy
  s->stop();
  s->destroy();
  EXPECT_EQ(end_count, 1);
  audio.reset();
  // After the system is freed, the sound's calls reach nothing, so no handler runs.
  s->play();
  s->stop();  // the system is freed: nothing reaches it
  EXPECT_EQ(end_count, 1);
}

TEST_F(OpenALModuleCallsTest, ASecondInfoDestroysTheSoundFirst) {
  add_tone("a.wav", 0.01);
  start();
  auto s = create("a.wav", "a");
  ends("a");
  s->set_pitch(2);
  fake->take();
  // Setting an info on a sound that already has one destroys it first: one end, and it is
  // unregistered. It is then built again, loaded with its pitch kept, and a new source is made
  // after the old one is deleted.
  s->set_info(files["a.wav"]);
  EXPECT_EQ(end_count, 1);
  EXPECT_FALSE(audio->get("a"));
  EXPECT_TRUE(s->get_loaded());
  EXPECT_EQ(s->get_pitch(), 2);
  auto calls = fake->take();
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls[1], "DeleteSource(7)");
  EXPECT_EQ(calls[3], "GenSource()");
}

TEST_F(OpenALModuleCallsTest, AnUnknownStreamFlagLeavesNoInstance) {
  start();
  try {
    // A stream flag of 3 leaves the sound with no instance, and the constructor throws. A null
    // flag makes a whole sound.
    ALSoundObj bad(audio.get(), "x", Value(3));
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "instance was null");
  }
  ALSoundObj whole(audio.get(), "y", Value());
  EXPECT_FALSE(whole.is_stream);
}

TEST_F(OpenALModuleCallsTest, DurationFollowsThePcmLength) {
  // 176400 bytes at 44100 Hz in stereo is 1.0 s with 2-byte samples: 176400 / (44100 × 2 × 2).
  files["s.wav"] = al_test::audio_info(Value(), 176400, 2, 44100);
  start();
  auto s = create("s.wav", "s");
  EXPECT_EQ(s->get_length_bytes(), 176400);
  EXPECT_EQ(s->get_duration(), 1.0);
  EXPECT_EQ(audio->duration("s"), 1.0);
}

// ---- OpenAL Soft's null device -----------------------------------------------------------

TEST_F(OpenALModuleTest, AWholeSoundPlaysToItsEndOnce) {
  add_tone("a.wav", 0.05);
  start();
  // A non-null context shows OpenAL Soft opened a device here, so the sounds below really play.
  ASSERT_FALSE(std::dynamic_pointer_cast<OpenALAudio>(audio->module)->context.is_null());
  auto s = create("a.wav", "a");
  ends("a");
  s->play();
  EXPECT_TRUE(run_until([&] { return end_count > 0; }));
  // Further updates after the end must not report it again.
  for (int i = 0; i < 3; ++i) audio->update();
  EXPECT_EQ(end_count, 1);
  EXPECT_EQ(AL::getError(), AL::NO_ERROR);
}

TEST_F(OpenALModuleTest, AWholeSoundSeeksInSampleFramesAndLoopsWithoutEnding) {
  add_tone("a.wav", 1.0, 2, 44100);
  start();
  auto s = create("a.wav", "a");
  ends("a");
  s->play();
  s->pause();
  // 22050 reads back as 0.5 s of a 44100 Hz sound, so the value counts sample frames, as the test
  // name says.
  s->set_position_bytes(22050);
  EXPECT_EQ(s->get_position_bytes(), 22050);
  EXPECT_NEAR(s->get_position(), 0.5, 1e-3);
  // Looping from 0.95 s of a 1 s sound, the position can drop below 0.9 only by wrapping to the
  // start. No end is reported for the wrap.
  s->set_position(0.95);
  s->loop();
  EXPECT_TRUE(run_until([&] { return s->get_position() < 0.9; }));  // wrapped round
  audio->update();
  EXPECT_TRUE(s->get_playing());
  EXPECT_EQ(end_count, 0);
}

TEST_F(OpenALModuleTest, OddLengthDataUploadsWithoutError) {
  auto pcm = al_test::tone_pcm(3, 1, 22050);
  // A 5-byte view over 3 mono 16-bit frames. The 16-bit file keeps the 4 bytes of whole frames;
  // the 8-bit one keeps all 5.
  zerv::api::buffers::Uint8Array odd(pcm.view()->buffer, 0, 5);
  files["odd.wav"] = al_test::audio_info(Value(odd.view()), 5, 1, 22050);
  files["eight.wav"] = al_test::audio_info(Value(odd.view()), 5, 1, 22050, 8);
  start();
  auto a = create("odd.wav", "odd");
  auto b = create("eight.wav", "eight");
  EXPECT_EQ(AL::getBufferi(a->instance->buffer, AL::SIZE), 4);
  EXPECT_EQ(AL::getBufferi(b->instance->buffer, AL::SIZE), 5);
  EXPECT_EQ(AL::getError(), AL::NO_ERROR);
}

TEST_F(OpenALModuleTest, AStreamPlaysPausesResumesAndEndsOnce) {
  add_tone("m.ogg", 0.3);
  // 2205 bytes of mono 16-bit at 22050 Hz make 0.05 s per buffer.
  start(2205, 4);  // 0.05 s buffers
  auto s = create("m.ogg", "m", true);
  ends("m");
  // A seek before the first play refills the ring without growing it.
  s->set_position(0.05);
  s->set_position(0);
  EXPECT_EQ(AL::getSourcei(s->instance->source, AL::BUFFERS_QUEUED), 4);
  EXPECT_EQ(AL::getError(), AL::NO_ERROR);
  s->play();
  EXPECT_TRUE(run_until([&] { return s->get_position() > 0.06; }));
  s->pause();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  // Suspend and resume while paused, then again while playing, must neither end nor break the
  // stream.
  audio->suspend();
  audio->resume();
  s->play();
  audio->suspend();
  audio->resume();
  EXPECT_NO_THROW(EXPECT_TRUE(run_until([&] { return end_count > 0; })));
  EXPECT_EQ(end_count, 1);
  EXPECT_FALSE(s->get_playing());
  // Once ended, the stream is back at its start with its source stopped, and a second play runs it
  // to a second end.
  EXPECT_NEAR(s->get_position(), 0, 1e-6);  // rewound
  EXPECT_EQ(AL::getSourcei(s->instance->source, AL::SOURCE_STATE), AL::STOPPED);
  s->play();
  EXPECT_TRUE(run_until([&] { return end_count > 1; }));  // plays again from the start
}

TEST_F(OpenALModuleTest, ALoopingStreamKeepsPlayingAndReportsEachPass) {
  add_tone("m.ogg", 0.1);
  start(1102, 4);
  auto s = create("m.ogg", "m", true);
  ends("m");
  s->loop();
  // A looping stream reports one end per pass and is still playing after two.
  EXPECT_TRUE(run_until([&] { return end_count >= 2; }));
  EXPECT_TRUE(s->get_playing());
}

// Through OpenAL Soft: the ring's buffers hold nothing until the stream plays and again once it
// is stopped, and the stream plays from its start each time.
TEST_F(OpenALModuleTest, AStreamsRingHoldsPcmOnlyWhileItIsPlayedOrPaused) {
  add_tone("m.ogg", 0.1);
  // With 1102-byte buffers, the four of them hold 4408 of the 4410 bytes once the stream plays.
  start(1102, 4);
  auto s = create("m.ogg", "m", true);
  auto instance = std::dynamic_pointer_cast<ALStream>(s->instance);
  ASSERT_TRUE(instance);
  const auto held = [&instance] {
    int bytes = 0;
    for (int b : instance->buffers) bytes += AL::getBufferi(b, AL::SIZE);
    return bytes;
  };
  ends("m");
  EXPECT_EQ(held(), 0);
  s->play();
  EXPECT_EQ(held(), 4408);
  s->pause();
  EXPECT_EQ(held(), 4408);
  s->stop();
  EXPECT_EQ(held(), 0);
  EXPECT_EQ(AL::getSourcei(instance->source, AL::BUFFERS_QUEUED), 0);
  EXPECT_EQ(end_count, 1);
  // Playing to its end by itself releases the ring just as stop does, in both further rounds.
  for (int round = 2; round <= 3; ++round) {
    s->play();
    EXPECT_TRUE(run_until([&] { return end_count == round; })) << "round " << round;
    EXPECT_FALSE(s->get_playing());
    EXPECT_EQ(held(), 0) << "round " << round;  // ended by itself: stopped and let go
  }
  EXPECT_EQ(AL::getError(), AL::NO_ERROR);
}

// ---- decoded by the platform's asset module --------------------------------------------

// A WAV file of `frames` frames of 16-bit mono tone (8-bit when `eight`).
void write_wave(const std::string& path, int frames, int rate, bool eight = false) {
  auto pcm = al_test::tone_pcm(frames, 1, rate);
  std::string body;
  for (int f = 0; f < frames; ++f) {
    // tone_pcm is read as little-endian 16-bit samples. The 8-bit form keeps the high byte shifted
    // to unsigned, so 0 becomes 128.
    int16_t v = static_cast<int16_t>(pcm[2 * f] | pcm[2 * f + 1] << 8);
    if (eight) {
      body.push_back(static_cast<char>((v >> 8) + 128));
    } else {
      body.push_back(static_cast<char>(v & 0xFF));
      body.push_back(static_cast<char>((v >> 8) & 0xFF));
    }
  }
  auto u32 = [](uint32_t v) {
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
  };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  int width = eight ? 1 : 2;
  // The WAV format chunk holds PCM tag 1, one channel, the rate, bytes per second, block align and
  // bits per sample, each little-endian.
  std::string fmt = u16(1) + u16(1) + u32(rate) + u32(rate * width) + u16(width) + u16(width * 8);
  // RIFF chunks are padded to an even length. An odd data size therefore gets one zero byte after
  // it, which the data size does not count.
  std::string pad = body.size() % 2 ? std::string(1, '\0') : std::string();
  std::string riff = "WAVE" + std::string("fmt ") + u32(16) + fmt + "data" +
                     u32(static_cast<uint32_t>(body.size())) + body + pad;
  // The RIFF size counts everything after the size field itself: "WAVE", both chunks and the pad.
  std::ofstream(path, std::ios::binary)
      << "RIFF" << u32(static_cast<uint32_t>(riff.size())) << riff;
}

class OpenALDecodedTest : public OpenALModuleTest {
 protected:
  void SetUp() override {
    OpenALModuleTest::SetUp();
    // Called after the base SetUp, so files load from the scratch folder through the platform's
    // loaders rather than the `files` map.
    OpenALAudio::install_asset_loaders();
    dir = scratch.root();
    platform->assets = std::make_shared<zerv::system::assets::Assets>(platform.get());
    platform->assets->root = dir.string() + "/";
  }
  void TearDown() override {
    // The base teardown destroys the audio system before the assets it read from are dropped.
    OpenALModuleTest::TearDown();
    platform->assets.reset();
  }
  // Creates a sound under the name "bad" and returns the rejection reason, checking that nothing
  // was registered.
  Value rejection(const std::string& id) {
    Value reason;
    audio->create(id, "bad")->then([](const Value&) {}, [&](const Value& r) { reason = r; });
    EXPECT_NO_THROW(zerv::api::Promises::step());
    EXPECT_FALSE(audio->get("bad"));
    return reason;
  }
  testsupport::ScratchDir scratch;
  std::filesystem::path dir;
};

TEST_F(OpenALDecodedTest, WaveFilesPlayWholeAndStreamed) {
  // 2205 frames at 22050 Hz make 4410 bytes, 0.1 s. The 8-bit file has 1101 one-byte frames, an
  // odd length.
  write_wave((dir / "tone.wav").string(), 2205, 22050);       // 0.1 s
  write_wave((dir / "odd.wav").string(), 1101, 22050, true);  // 8-bit, odd length
  start(1000, 4);
  auto whole = create("tone.wav", "whole");
  ASSERT_TRUE(whole);
  EXPECT_NEAR(whole->get_duration(), 0.1, 1e-9);
  EXPECT_EQ(AL::getBufferi(whole->instance->buffer, AL::SIZE), 4410);
  auto odd = create("odd.wav", "odd");
  ASSERT_TRUE(odd);
  EXPECT_EQ(AL::getBufferi(odd->instance->buffer, AL::SIZE), 1101);
  auto stream = create("tone.wav", "stream", true);
  ASSERT_TRUE(stream);
  ends("stream");
  stream->play();
  EXPECT_TRUE(run_until([&] { return end_count > 0; }));
  EXPECT_EQ(AL::getError(), AL::NO_ERROR);
}

// A configured portion size that is not a whole number of frames: every buffer holds decoded
// bytes only, in whole frames, never the padding a portion carries after them.
TEST_F(OpenALDecodedTest, StreamBuffersHoldOnlyDecodedBytesWhateverThePortionSize) {
  write_wave((dir / "tone.wav").string(), 1103, 22050);  // 2206 bytes of 16-bit mono
  // 1003 is odd, so each portion's buffer keeps 1002 bytes, which is 501 frames. Of 2206 bytes,
  // that leaves 202 for the third buffer and none for the fourth.
  start(1003, 4);
  auto stream = create("tone.wav", "stream", true);
  ASSERT_TRUE(stream);
  auto instance = std::dynamic_pointer_cast<ALStream>(stream->instance);
  ASSERT_TRUE(instance);
  stream->play();
  std::vector<int> sizes;
  for (int b : instance->buffers) sizes.push_back(AL::getBufferi(b, AL::SIZE));
  EXPECT_EQ(sizes, (std::vector<int>{1002, 1002, 202, 0}));
  EXPECT_EQ(AL::getError(), AL::NO_ERROR);
}

TEST_F(OpenALDecodedTest, DestroyingAStreamClosesItsDecoderSource) {
  write_wave((dir / "tone.wav").string(), 2205, 22050);
  start(1000, 4);
  // Each live stream holds one decoder source, so destroy must bring the count back in every
  // round.
  size_t before = zerv::native::NativeAudioDecoder::source_count();
  for (int round = 0; round < 3; ++round) {
    auto stream = create("tone.wav", "stream", true);
    ASSERT_TRUE(stream);
    EXPECT_EQ(zerv::native::NativeAudioDecoder::source_count(), before + 1);
    stream->destroy();
    EXPECT_EQ(zerv::native::NativeAudioDecoder::source_count(), before) << "round " << round;
  }
}

// The bytes of a file of the scratch folder, as a buffer of their own.
zerv::api::buffers::Uint8Array file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // The bytes are copied into a new ArrayBuffer, so a test can overwrite them without touching the
  // file.
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  return zerv::api::buffers::Uint8Array(zerv::api::buffers::ArrayBuffer::from(bytes));
}

// A whole sound is read once into its OpenAL buffer: the decoder source it was read through (a
// copy of the file's bytes and the decoder's state) does not stay open behind it, and the sound
// still plays to its end.
TEST_F(OpenALDecodedTest, AWholeSoundLeavesNoDecoderSourceOpen) {
  write_wave((dir / "tone.wav").string(), 2205, 22050);
  start(1000, 4);
  const size_t before = zerv::native::NativeAudioDecoder::source_count();
  auto from_file = create("tone.wav", "file");
  // Built from the file's bytes as WAV. Neither this route nor loading from the file leaves the
  // decoder's source count raised.
  auto from_bytes = std::dynamic_pointer_cast<ALSoundObj>(audio->create_from_bytes(
      "bytes", file_bytes(dir / "tone.wav"), zerv::types::AudioFormatType::wav));
  EXPECT_EQ(zerv::native::NativeAudioDecoder::source_count(), before);
  for (const auto& [name, sound] : {std::pair{"file", from_file}, std::pair{"bytes", from_bytes}}) {
    ASSERT_TRUE(sound) << name;
    EXPECT_EQ(AL::getBufferi(sound->instance->buffer, AL::SIZE), 4410) << name;
    end_count = 0;
    ends(name);
    sound->play();
    EXPECT_TRUE(run_until([&] { return end_count > 0; })) << name;
  }
  EXPECT_EQ(AL::getError(), AL::NO_ERROR);
}

// A stream over bytes reads its own copy of them a portion at a time, as a stream from a file
// does: the same buffers, played to its end, its source closed when it goes.
TEST_F(OpenALDecodedTest, AStreamFromBytesPlaysLikeAStreamFromItsFile) {
  write_wave((dir / "tone.wav").string(), 1103, 22050);  // 2206 bytes of 16-bit mono
  start(1003, 4);
  const size_t before = zerv::native::NativeAudioDecoder::source_count();
  auto bytes = file_bytes(dir / "tone.wav");
  auto stream = std::dynamic_pointer_cast<ALSoundObj>(
      audio->create_stream_from_bytes("stream", bytes, zerv::types::AudioFormatType::wav));
  ASSERT_TRUE(stream);
  // The caller's bytes may go once the stream is made.
  for (int i = 0; i < bytes.byte_length(); ++i) bytes[i] = 0;
  EXPECT_TRUE(stream->is_stream);
  EXPECT_EQ(audio->stream_list.count("stream"), 1u);
  EXPECT_EQ(audio->get("stream"), stream);
  EXPECT_NEAR(stream->get_duration(), 1103.0 / 22050, 1e-9);
  auto instance = std::dynamic_pointer_cast<ALStream>(stream->instance);
  ASSERT_TRUE(instance);
  ends("stream");
  stream->play();
  std::vector<int> sizes;
  for (int b : instance->buffers) sizes.push_back(AL::getBufferi(b, AL::SIZE));
  EXPECT_EQ(sizes, (std::vector<int>{1002, 1002, 202, 0}));
  // The stream's own decoder source stays open while it lives and closes when it is destroyed.
  EXPECT_EQ(zerv::native::NativeAudioDecoder::source_count(), before + 1);
  EXPECT_TRUE(run_until([&] { return end_count > 0; }));
  EXPECT_EQ(AL::getError(), AL::NO_ERROR);
  stream->destroy();
  EXPECT_EQ(zerv::native::NativeAudioDecoder::source_count(), before);
}

// Bytes that are no sound are refused as a whole sound's are.
TEST_F(OpenALDecodedTest, AStreamFromBytesThatAreNoSoundIsRefused) {
  start(1000, 4);
  const size_t before = zerv::native::NativeAudioDecoder::source_count();
  const std::vector<uint8_t> junk = {'n', 'o', 't', ' ', 'a', ' ', 's', 'o', 'u', 'n', 'd'};
  zerv::api::buffers::Uint8Array bytes(zerv::api::buffers::ArrayBuffer::from(junk));
  // Neither format accepts the bytes, and none of the refusals leaves a decoder source open.
  for (int format : {zerv::types::AudioFormatType::wav, zerv::types::AudioFormatType::ogg})
    EXPECT_THROW(audio->create_stream_from_bytes("junk", bytes, format), zerv::types::Error)
        << format;
  EXPECT_EQ(zerv::native::NativeAudioDecoder::source_count(), before);
}

TEST_F(OpenALDecodedTest, MissingAndBrokenFilesRejectWithTheirNames) {
  start();
  Value missing = rejection("none.wav");
  ASSERT_TRUE(missing.is_string());
  // The message starts with the full path under the assets root, not just the id.
  EXPECT_EQ(missing.as_string().rfind("failed to load " + (dir / "none.wav").string(), 0), 0u)
      << missing.as_string();
  std::ofstream((dir / "broken.ogg").string(), std::ios::binary) << "not a sound at all";
  Value broken = rejection("broken.ogg");
  ASSERT_TRUE(broken.is_string());
  // A file that does not decode also names its full path in the message.
  EXPECT_NE(broken.as_string().find((dir / "broken.ogg").string()), std::string::npos)
      << broken.as_string();
}

}  // namespace
