/*
 * Defines the silent module's constructor and its three sound factories, each of which ignores its
 * arguments and returns null, so a caller gets no promise and no sound.
 */
#include "platform/audio/NativeAudio.h"

#include "platform/audio/Sound.h"

namespace zerv::core::native::audio {

Audio::Audio(zerv::system::audio::Audio* system) : system(system) {}

api::PromisePtr Audio::create_sound(const std::string&, const std::string&, bool,
                                    std::optional<int>) {
  return nullptr;
}

std::shared_ptr<zerv::system::audio::Sound> Audio::create_sound_from_bytes(
    const std::string&, const api::buffers::Uint8Array&, std::optional<int>) {
  return nullptr;
}

std::shared_ptr<zerv::system::audio::Sound> Audio::create_stream_from_bytes(
    const std::string&, const api::buffers::Uint8Array&, std::optional<int>) {
  return nullptr;
}

}  // namespace zerv::core::native::audio
