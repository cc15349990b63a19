#include "platform/audio/openal/Audio.h"

#include <stdexcept>

#include "platform/Zerv.h"
#include "platform/assets/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/audio/openal/ALC.h"
#include "platform/audio/openal/sound/Sound.h"
#include "platform/types/Error.h"
#include "runtime/Reflect.h"

namespace zerv::modules::openal {

Audio::LoadInfo Audio::load_info;
Audio::InfoFromBytes Audio::info_from_bytes;

Audio::Audio(zerv::system::audio::Audio* system) : zerv::core::native::audio::Audio(system) {}

Audio::~Audio() {
  detach_sounds();
  if (!_closed && (!device.is_null() || !context.is_null())) close();
}

void Audio::init() {
  device = ALC::openDevice(rt::Value());
  if (device.is_null()) return;
  context = ALC::createContext(device, rt::Value());
  ALC::makeContextCurrent(context);
}

void Audio::close() {
  _closed = true;
  ALC::makeContextCurrent(rt::Value());
  ALC::destroyContext(context);
  ALC::closeDevice(device);
}

void Audio::destroy() {
  // The system has destroyed its sounds; any still held elsewhere lose their link to it.
  detach_sounds();
  close();
}

void Audio::suspend() {
  ALC::suspendContext(context);
  ALC::makeContextCurrent(rt::Value());
}

void Audio::resume() {
  ALC::processContext(context);
  ALC::makeContextCurrent(context);
}

namespace {
// The text of a loader's failure: the platform error's own message, or the exception's.
std::string failure_text(const std::exception& e) {
  if (auto* error = dynamic_cast<const zerv::types::Error*>(&e)) return error->message();
  return e.what();
}
}  // namespace

api::PromisePtr Audio::create_sound(const std::string& id, const std::string& name, bool is_stream,
                                    std::optional<int> format) {
  auto made = std::make_shared<sound::Sound>(system, name, rt::Value(is_stream));
  track(made);
  zerv::Zerv* app = system ? system->app : nullptr;
  std::string path = (app && app->assets ? app->assets->root : std::string()) + id;
  rt::Value info;
  try {
    if (!load_info) throw std::runtime_error("failed to load " + path + " : no audio decoder");
    info = load_info(app, path, !is_stream, format);
  } catch (const std::exception& e) {
    // A missing or broken file is the caller's to handle, not the frame loop's.
    return api::Promise::reject(rt::Value(failure_text(e)));
  }
  made->set_info(info);
  return api::Promise::resolve(rt::Value(made));
}

std::shared_ptr<zerv::system::audio::Sound> Audio::create_sound_from_bytes(
    const std::string& name, const api::buffers::Uint8Array& bytes, std::optional<int> format) {
  auto made = std::make_shared<sound::Sound>(system, name, rt::Value(false));
  track(made);
  if (!info_from_bytes) throw std::runtime_error("failed to process bytes : no audio decoder");
  made->set_info(info_from_bytes(system ? system->app : nullptr, bytes, format));
  return made;
}

void Audio::track(const std::shared_ptr<sound::Sound>& sound) {
  std::erase_if(_sounds, [](const auto& s) { return s.expired(); });
  _sounds.push_back(sound);
}

void Audio::detach_sounds() {
  for (auto& weak : _sounds)
    if (auto s = weak.lock()) s->detach();
  _sounds.clear();
}

const rt::TypeInfo& Audio::type_info() const {
  return type_table();
}

const rt::TypeInfo& Audio::type_table() {
  static const rt::TypeInfo info = rt::TypeBuilder<Audio>("zerv.modules.openal.Audio")
                                       .field("device", &Audio::device, false)
                                       .field("context", &Audio::context, false)
                                       .build();
  return info;
}

}  // namespace zerv::modules::openal
