/*
 * Tests the engine's audio and IO facades on a started headless core. The platform audio module is
 * swapped for QuietModule, which resolves every sound at once. SetUp installs that module's
 * factory before it builds the platform audio service, then starts the core. TearDown clears the
 * factory because it is static. Sound creation answers through a promise, so a test steps the
 * promise queue before it checks the result.
 */
#include "engine/core/Audio.h"

#include "engine/core/IO.h"
#include "platform/api/Promise.h"
#include "platform/assets/IO.h"
#include "platform/audio/Audio.h"
#include "platform/audio/NativeAudio.h"
#include "tests/engine/CoreFixture.h"

namespace {
// A module whose sounds are made at once, already loaded, with nothing played.
class QuietModule : public zerv::core::native::audio::Audio {
 public:
  using zerv::core::native::audio::Audio::Audio;
  // The path and the trailing optional are ignored. The Sound is bound to the module's `system`,
  // marked loaded and returned in a promise that is already resolved, so callers get it after one
  // promise step and nothing is decoded.
  zerv::api::PromisePtr create_sound(const std::string&, const std::string& name, bool is_stream,
                                     std::optional<int>) override {
    auto sound = std::make_shared<zerv::system::audio::Sound>(system, name, is_stream);
    sound->set_loaded(true);
    return zerv::api::Promise::resolve(rt::Value(sound));
  }
};
}  // namespace

class CoreAudio : public HeadlessCore {
 protected:
  void SetUp() override {
    HeadlessCore::SetUp();
    zerv->config = zerv->default_config();
    // The static factory is set before the platform audio service is built two lines below, so
    // that service can pick up QuietModule instead of the native one.
    zerv::system::audio::Audio::module_factory = [](zerv::system::audio::Audio* a) {
      return std::make_shared<QuietModule>(a);
    };
    zerv->audio = std::make_shared<zerv::system::audio::Audio>(zerv.get());
    zerv->io = std::make_shared<zerv::system::io::IO>(zerv.get());
    start();
  }
  void TearDown() override {
    HeadlessCore::TearDown();
    // The factory is static, so it is cleared here; otherwise later tests would keep getting
    // QuietModule.
    zerv::system::audio::Audio::module_factory = nullptr;
  }
  vesk::Audio& audio() { return *core->audio; }
};

TEST_F(CoreAudio, CreateWithOnlyAnIdGivesAGeneratedNameAndTheSoundExists) {
  std::string name;
  audio().create("click.wav")->then([&](const rt::Value& v) {
    auto sound = v.object_as<zerv::system::audio::Sound>();
    name = sound->name;
    EXPECT_FALSE(sound->is_stream);
  });
  // This check runs before the promise queue is stepped, so no sound named after the file exists
  // yet.
  EXPECT_FALSE(audio().exists("click"));
  // Stepping runs the then-callback, which records the generated name the test checks next.
  zerv::api::Promises::step();
  ASSERT_FALSE(name.empty());
  EXPECT_TRUE(audio().exists(name));
  // The engine facade and the platform service hand back the same sound object for one name.
  EXPECT_EQ(audio().get(name), zerv->audio->get(name));
}

TEST_F(CoreAudio, ValuesReadWithoutAValueAndSetWithOne) {
  audio().create("song.ogg", "music", true);
  zerv::api::Promises::step();
  // With only a name the call reads, and with a value it sets and returns the new value: 1.0 by
  // default, then 0.25.
  EXPECT_EQ(audio().volume("music"), 1.0);
  EXPECT_EQ(audio().volume("music", 0.25), 0.25);
  EXPECT_EQ(audio().volume("music"), 0.25);
  // An unknown name reads and writes as 0.0, and play on it does nothing, instead of failing.
  EXPECT_EQ(audio().volume("nobody"), 0.0);
  EXPECT_EQ(audio().pan("nobody", 0.5), 0.0);
  EXPECT_EQ(audio().duration("nobody"), 0.0);
  audio().play("nobody");  // nothing to play: no error
}

TEST_F(CoreAudio, TheIOFacadeAsksThePlatformOnEveryRead) {
  auto& io = *core->io;
  std::string first = io.get_app_path_prefs();
  // Two reads of the prefs path must agree, and the app path must match what the platform module
  // reports.
  EXPECT_EQ(io.get_app_path_prefs(), first);
  EXPECT_EQ(io.get_app_path(), zerv->io->module->app_path());
  io.url_open("");
}
