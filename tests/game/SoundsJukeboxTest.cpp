// Sound events and music playlists through the engine's audio facade and the platform's audio
// system, whose sounds here only record what they are asked to do. A stopped sound sends its
// end notice at once, as every real sound does.
#include <fstream>
#include <sstream>

#include "engine/core/Audio.h"
#include "engine/core/Vesk.h"
#include "game/model/ParcelManager.h"
#include "game/model/SoundCSVImporter.h"
#include "game/utility/Jukebox.h"
#include "game/utility/Sounds.h"
#include "platform/api/Promise.h"
#include "platform/audio/Audio.h"
#include "platform/audio/NativeAudio.h"
#include "tests/engine/CoreFixture.h"
#include "tests/game/ModelTestSupport.h"
#include "tests/support/SourceFiles.h"

namespace {

using SystemSound = zerv::system::audio::Sound;

// These sounds only log what they are asked. Stopping also sends "end" at once, so the jukebox
// receives the same notice as when a track finishes.
class RecordingSound : public SystemSound {
 public:
  RecordingSound(zerv::system::audio::Audio* system, std::string name,
                 std::vector<std::string>* log)
      : SystemSound(system, std::move(name)), _log(log) {}
  void play() override {
    _log->push_back("play " + name);
    set_playing(true);
  }
  void stop() override {
    _log->push_back("stop " + name);
    set_playing(false);
    emit("end");
  }
  double set_volume(double v) override {
    // The volume is logged before the base class stores it.
    _log->push_back("volume " + name + " " + rt::number_to_string(v));
    return SystemSound::set_volume(v);
  }

 private:
  std::vector<std::string>* _log;
};

class RecordingModule : public zerv::core::native::audio::Audio {
 public:
  RecordingModule(zerv::system::audio::Audio* a, std::vector<std::string>* log)
      : zerv::core::native::audio::Audio(a), _log(log) {}
  // Every sound is created already loaded and handed over in a resolved promise.
  zerv::api::PromisePtr create_sound(const std::string&, const std::string& name, bool,
                                     std::optional<int>) override {
    auto sound = std::make_shared<RecordingSound>(system, name, _log);
    sound->set_loaded(true);
    return zerv::api::Promise::resolve(rt::Value(std::static_pointer_cast<SystemSound>(sound)));
  }

 private:
  std::vector<std::string>* _log;
};

class SoundsJukeboxTest : public HeadlessCore {
 protected:
  std::vector<std::string> played;
  // The sound document, loaded into the running core's cache as the game's pack leaves it.
  MemoryDocuments documents;

  void SetUp() override {
    HeadlessCore::SetUp();
    zerv->config = zerv->default_config();
    // The factory is set before the audio system is created, so the system builds the recording
    // module.
    zerv::system::audio::Audio::module_factory = [this](zerv::system::audio::Audio* a) {
      return std::make_shared<RecordingModule>(a, &played);
    };
    zerv->audio = std::make_shared<zerv::system::audio::Audio>(zerv.get());
    start();
    // The cache is pointed at the running core's resources, so the documents written below are
    // where Sounds reads them.
    documents.cache = vesk::Vesk::resources;
    Sounds::Drop();
    Jukebox::Drop();
  }
  void TearDown() override {
    Sounds::Drop();
    Jukebox::Drop();
    HeadlessCore::TearDown();
    zerv::system::audio::Audio::module_factory = nullptr;
  }
  void sounds(std::initializer_list<const char*> names) {
    for (const char* n : names) vesk::Vesk::audio->create(std::string(n) + ".ogg", n);
    // Stepping the promises lets the creations resolve, so the sounds are registered before the
    // test plays them.
    zerv::api::Promises::step();
  }
  // An end of the named sound as the platform reports it when a track finishes on its own.
  void finish(const std::string& name) {
    auto sound = zerv->audio->get(name);
    // playing is cleared before "end" is sent, matching the order used in a stop.
    sound->set_playing(false);
    sound->emit("end");
  }
};

TEST_F(SoundsJukeboxTest, AnEventSetsItsVolumeThenPlaysItsSound) {
  documents.text(Sounds::DOCUMENT, "Event ( in-game );Sound;Volume\n"
      "sales_enter;sounds/ui/sales_enter.wav;0.5\n");
  sounds({"sales_enter"});
  Sounds::Play(Sounds::SALES_ENTER);
  // The event's volume is set before its sound is played.
  EXPECT_EQ(played, (std::vector<std::string>{"volume sales_enter 0.5", "play sales_enter"}));
  EXPECT_THROW(
      {
        try {
          Sounds::Play("no_such_event");
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "Could not find sound event no_such_event");
          throw;
        }
      },
      std::runtime_error);
  // A failed event plays nothing.
  EXPECT_EQ(played.size(), 2u);
}

TEST_F(SoundsJukeboxTest, AMissingDocumentFailsUntilItIsLoaded) {
  // Without the document, creating the instance throws.
  EXPECT_THROW(Sounds::Instance(), std::runtime_error);
  documents.text(Sounds::DOCUMENT, "Event ( in-game );Sound;Volume\nturn_page;page.wav;1\n");
  // The event maps to sound "page", which is the file name of page.wav without folder and
  // extension.
  EXPECT_EQ(Sounds::Instance().m_sounds.at("turn_page")->sound, "page");
  // Read once: a later change of the document is not seen.
  documents.text(Sounds::DOCUMENT, "Event ( in-game );Sound;Volume\n");
  EXPECT_EQ(Sounds::Instance().m_sounds.count("turn_page"), 1u);
}

// Sound "knob" was never created, so the event is skipped quietly.
TEST_F(SoundsJukeboxTest, AnEventWhoseSoundIsNotLoadedPlaysNothingAndRaisesNothing) {
  documents.text(Sounds::DOCUMENT, "Event ( in-game );Sound;Volume\nclick_slider;x/knob.wav;1\n");
  Sounds::Play(Sounds::CLICK_SLIDER);
  EXPECT_TRUE(played.empty());
}

TEST_F(SoundsJukeboxTest, APlaylistLoopsThroughItsTracksAsEachEnds) {
  sounds({"a", "b", "c"});
  Jukebox::AddPlaylist("menu", {"a", "b", "c"});
  Jukebox::PlayPlaylist("menu");
  // Each end starts the next track, and after c the playlist wraps to a. Four ends give five plays
  // and leave the index at 1.
  for (const char* t : {"a", "b", "c", "a"}) finish(t);
  EXPECT_EQ(played, (std::vector<std::string>{"play a", "play b", "play c", "play a", "play b"}));
  EXPECT_EQ(Jukebox::Instance().m_currentTrack, 1);
}

TEST_F(SoundsJukeboxTest, StoppingEndsTheTrackWithoutStartingTheNext) {
  sounds({"a", "b", "c", "x"});
  Jukebox::AddPlaylist("menu", {"a", "b", "c"});
  Jukebox::AddPlaylist("intro", {"x"});
  Jukebox::PlayPlaylist("menu");
  finish("a");
  Jukebox::StopPlaylist();
  // The end notice sent by stop does not advance the playlist, and afterwards the stopping flag is
  // clear again.
  EXPECT_EQ(played, (std::vector<std::string>{"play a", "play b", "stop b"}));
  Jukebox& box = Jukebox::Instance();
  EXPECT_EQ(box.m_currentTrack, 1);
  EXPECT_FALSE(box.m_stopping);
  // The stopped playlist and its index are kept until another playlist is played, which starts
  // again at track 0.
  EXPECT_EQ(box.m_currentPlaylist, "menu");
  Jukebox::PlayPlaylist("intro");
  EXPECT_EQ(played.back(), "play x");
  EXPECT_EQ(box.m_currentTrack, 0);
}

TEST_F(SoundsJukeboxTest, StopBeforeAnyPlaylistDoesNothing) {
  sounds({"a"});
  Jukebox::AddPlaylist("menu", {"a"});
  Jukebox::StopPlaylist();
  EXPECT_TRUE(played.empty());
  EXPECT_FALSE(Jukebox::Instance().m_stopping);
  // An end notice with no playlist started has no next track.
  finish("a");
  EXPECT_TRUE(played.empty());
}

TEST_F(SoundsJukeboxTest, StoppingATrackThatIsNotLoadedDoesNotSwallowTheNextEnd) {
  sounds({"x", "y"});
  Jukebox::AddPlaylist("menu", {"missing"});
  Jukebox::AddPlaylist("desk", {"x", "y"});
  Jukebox::PlayPlaylist("menu");
  Jukebox::StopPlaylist();
  Jukebox::PlayPlaylist("desk");
  finish("x");
  // Stopping the unloaded "missing" track sends no end notice. The next real end, from x,
  // therefore still advances to y.
  EXPECT_EQ(played, (std::vector<std::string>{"play x", "play y"}));
}

TEST_F(SoundsJukeboxTest, PlaylistNamesAndTracksAreChecked) {
  EXPECT_FALSE(Jukebox::Exists("menu"));
  Jukebox::AddPlaylist("empty", {});
  // An empty playlist plays nothing and raises no error.
  Jukebox::PlayPlaylist("empty");
  EXPECT_TRUE(played.empty());
  const struct {
    std::function<void()> call;
    const char* message;
  } cases[] = {
      {[] { Jukebox::AddPlaylist("empty", {"a"}); }, "Playlist empty already exists!"},
      {[] { Jukebox::PlayPlaylist("menu"); }, "Playlist menu does not exist!"},
      {[] {
         Jukebox::AddPlaylist("twice", {"t", "t"});
       },
       "Audio on event adding the same handler twice"},
  };
  for (const auto& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << "no error: " << c.message;
    } catch (const std::exception& e) {
      // Messages are matched as substrings of the exception text.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  EXPECT_TRUE(Jukebox::Exists("empty"));
  // "twice" is registered even though adding it threw.
  EXPECT_TRUE(Jukebox::Exists("twice"));
}

// The shipped sound document maps every event the game can play.
TEST(SoundDocument, MapsEveryEvent) {
  // Reads the document from the source tree itself and checks that each entry of Sounds::EVENTS
  // appears exactly once in the parsed map.
  std::ifstream in(testsupport::source_path(Sounds::DOCUMENT));
  ASSERT_TRUE(in) << Sounds::DOCUMENT;
  std::stringstream text;
  text << in.rdbuf();
  const auto map = importers::SoundCSVImporter::FromText(text.str(), Sounds::DOCUMENT);
  for (const char* event : Sounds::EVENTS) EXPECT_EQ(map.count(event), 1u) << event;
}

}  // namespace

// ---- OpenAL Soft's null device ------------------------------------------------------------

#include <chrono>
#include <thread>

#include "platform/audio/openal/Audio.h"
#include "tests/platform/AlTestSupport.h"

namespace {

// The real OpenAL module playing short tones: a track's own end and a stop both reach the
// jukebox through the sound's end notice.
class JukeboxOpenALTest : public HeadlessCore {
 protected:
  void SetUp() override {
    HeadlessCore::SetUp();
    zerv->config = zerv->default_config();
    zerv::modules::openal::Audio::load_info = [](zerv::Zerv*, const std::string&, bool,
                                                 std::optional<int>) {
      auto pcm = al_test::tone_pcm(1100, 1, 22050);  // 0.05 s
      return al_test::audio_info(rt::Value(pcm.view()), pcm.byte_length(), 1, 22050);
    };
    zerv->audio = std::make_shared<zerv::system::audio::Audio>(zerv.get());
    start();
    for (const char* n : {"a", "b"}) vesk::Vesk::audio->create(std::string(n) + ".wav", n);
    zerv::api::Promises::step();
    Jukebox::Drop();
  }
  void TearDown() override {
    Jukebox::Drop();
    // The audio system is destroyed before the core's teardown.
    zerv->audio->destroy();
    HeadlessCore::TearDown();
    zerv::modules::openal::Audio::load_info = nullptr;
  }
  bool playing(const std::string& name) { return zerv->audio->get(name)->get_playing(); }
  // Updates the audio system until `done` holds; false after 10 seconds.
  bool run_until(const std::function<bool()>& done) {
    // At most 1000 updates of 10 ms each, giving the 10-second bound.
    for (int i = 0; i < 1000; ++i) {
      zerv->audio->update();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
};

TEST_F(JukeboxOpenALTest, TracksFollowOneAnotherUntilThePlaylistIsStopped) {
  ASSERT_TRUE(std::dynamic_pointer_cast<zerv::modules::openal::Audio>(zerv->audio->module));
  ASSERT_TRUE(zerv->audio->get("a") && zerv->audio->get("b"));
  Jukebox::AddPlaylist("menu", {"a", "b"});
  Jukebox::PlayPlaylist("menu");
  EXPECT_TRUE(playing("a"));
  // Track a's own end, reported by the OpenAL module, starts b.
  ASSERT_TRUE(run_until([&] { return playing("b"); }));
  EXPECT_EQ(Jukebox::Instance().m_currentTrack, 1);
  Jukebox::StopPlaylist();
  EXPECT_FALSE(Jukebox::Instance().m_stopping);
  // A few updates let the module process the stop; afterwards neither sound plays, and the index
  // stays at 1.
  for (int i = 0; i < 10; ++i) zerv->audio->update();
  EXPECT_FALSE(playing("a"));
  EXPECT_FALSE(playing("b"));
  EXPECT_EQ(Jukebox::Instance().m_currentTrack, 1);
}

}  // namespace
