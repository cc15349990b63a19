// The playing side of the wave-writer test (OpenALWaveTest.cpp): plays a generated tone through
// the platform's audio system until it ends. OpenAL Soft reads its configuration once per
// process, so this runs as a program of its own, started with the wave backend's settings.
// Exit status 0 when the tone played to its end.
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "platform/RegisterTypes.h"
#include "platform/Zerv.h"
#include "platform/api/Promises.h"
#include "platform/audio/Audio.h"
#include "platform/audio/openal/Audio.h"
#include "tests/platform/AlTestSupport.h"
#include "tests/platform/wave/ToneSettings.h"

int main() {
  using wave_test::kRate;
  using wave_test::kToneSeconds;
  zerv::register_types();
  auto platform = std::make_shared<zerv::Zerv>();
  platform->config = platform->default_config();
  auto pcm = al_test::tone_pcm(static_cast<int>(kToneSeconds * kRate), 1, kRate);
  zerv::modules::openal::Audio::load_info = [&](zerv::Zerv*, const std::string&, bool,
                                                std::optional<int>) {
    return al_test::audio_info(rt::Value(pcm.view()), pcm.byte_length(), 1, kRate);
  };
  auto audio = std::make_shared<zerv::system::audio::Audio>(platform.get());
  audio->create("tone.wav", "tone");
  zerv::api::Promises::step();
  auto sound = audio->get("tone");
  if (!sound) {
    std::fprintf(stderr, "play_tone: the tone was not created\n");
    return 1;
  }
  bool ended = false;
  audio->on("tone", "end",
            zerv::system::audio::SoundHandler(
                [&](std::shared_ptr<zerv::system::audio::Sound>) { ended = true; }));
  audio->play("tone");
  for (int i = 0; i < 1000 && !ended; ++i) {
    audio->update();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // some silence after it
  audio->destroy();
  zerv::modules::openal::Audio::load_info = nullptr;
  if (!ended) {
    std::fprintf(stderr, "play_tone: the tone never reported its end\n");
    return 1;
  }
  return 0;
}
