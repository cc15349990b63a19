#include "platform/audio/openal/Audio.h"

#include <stdexcept>

#include "platform/Zerv.h"
#include "platform/assets/Assets.h"
#include "platform/assets/NativeAssets.h"
#include "platform/audio/Audio.h"
#include "platform/audio/openal/ALC.h"
#include "platform/audio/openal/sound/Sound.h"
#include "platform/types/Error.h"
#include "runtime/Reflect.h"

namespace zerv::modules::openal {

Audio::LoadInfo Audio::load_info;
Audio::InfoFromBytes Audio::info_from_bytes;
Audio::InfoFromBytes Audio::stream_from_bytes;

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
using AssetModule = zerv::core::native::assets::Assets;

std::shared_ptr<AssetModule> asset_module(zerv::Zerv* app) {
  return app && app->assets ? app->assets->module : nullptr;
}

// The decoded sound's description as the record a sound keeps as its info.
rt::Value record_of(const zerv::types::AudioDesc& d) {
  auto data = rt::Record::make({{"samples", rt::Value(d.data.samples.view())},
                                {"length", d.data.length},
                                {"length_pcm", d.data.length_pcm},
                                {"channels", d.data.channels},
                                {"rate", d.data.rate},
                                {"bitrate", d.data.bitrate},
                                {"bits_per_sample", d.data.bits_per_sample}});
  return rt::Value(rt::Record::make(
      {{"id", d.id}, {"format", d.format}, {"handle", d.handle}, {"data", rt::Value(data)}}));
}

int int_of(const rt::Value& record, const char* name) {
  rt::Value v = rt::get(record, name);
  return v.is_number() ? v.as_int() : 0;
}

// And back, for the asset module's portion reads and seeks.
zerv::types::AudioDesc desc_of(const rt::Value& info) {
  zerv::types::AudioDesc d;
  rt::Value id = rt::get(info, "id");
  d.id = id.is_string() ? id.as_string() : std::string();
  d.format = int_of(info, "format");
  rt::Value handle = rt::get(info, "handle");
  d.handle = handle.is_number() ? handle.as_number() : 0;
  rt::Value data = rt::get(info, "data");
  d.data.samples =
      api::buffers::Uint8Array(rt::get(data, "samples").object_as<api::buffers::ArrayBufferView>());
  d.data.length = int_of(data, "length");
  d.data.length_pcm = int_of(data, "length_pcm");
  d.data.channels = int_of(data, "channels");
  d.data.rate = int_of(data, "rate");
  d.data.bitrate = int_of(data, "bitrate");
  d.data.bits_per_sample = int_of(data, "bits_per_sample");
  return d;
}

// A stream reads and seeks its decoder source through the asset module of its platform.
void read_through(sound::Sound& made, const std::shared_ptr<AssetModule>& module) {
  if (!module) return;
  std::weak_ptr<AssetModule> weak = module;
  sound::Sound* s = &made;
  made.stream_data_get = [s, weak](int start, int length) -> rt::Value {
    auto m = weak.lock();
    if (!m) return rt::Value();
    auto portion = m->audio_load_portion(desc_of(s->get_info()), start, length);
    if (!portion) return rt::Value();
    return rt::Value(rt::Record::make({{"bytes", rt::Value(portion->bytes.view())},
                                       {"complete", portion->complete},
                                       {"length", portion->length}}));
  };
  made.stream_data_seek = [s, weak](int position) {
    auto m = weak.lock();
    return m && m->audio_seek_source(desc_of(s->get_info()), position);
  };
  made.stream_data_release = [s, weak] {
    if (auto m = weak.lock()) m->audio_release_source(desc_of(s->get_info()));
  };
}

// A whole sound's samples are copied into its OpenAL buffer when the info is set; the decoded
// bytes the info would keep after that only doubled the sound's memory (the music most of all).
// The info is replaced, not changed, since whoever decoded it may hold the same record.
void forget_samples(sound::Sound& made) {
  const rt::Value data = rt::get(made.info, "data");
  if (!made.info.is_record() || !data.is_record()) return;
  auto lean_data = data.as_record()->clone();
  lean_data->set("samples", rt::Value());
  auto lean = made.info.as_record()->clone();
  lean->set("data", rt::Value(lean_data));
  made.info = rt::Value(lean);
}

// A whole sound is decoded once, into its OpenAL buffer, and never read again: the decoder source
// the asset module keeps for portion reads (with its own copy of the file's bytes and the
// decoder's state) would otherwise stay open as long as the program runs.
void close_source(const sound::Sound& made, zerv::Zerv* app) {
  if (auto module = asset_module(app)) module->audio_release_source(desc_of(made.info));
}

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
  read_through(*made, asset_module(app));
  std::string path = app && app->assets ? app->assets->path(id) : id;
  rt::Value info;
  try {
    if (!load_info) throw std::runtime_error("failed to load " + path + " : no audio decoder");
    info = load_info(app, path, !is_stream, format);
  } catch (const std::exception& e) {
    // A missing or broken file is the caller's to handle, not the frame loop's.
    return api::Promise::reject(rt::Value(failure_text(e)));
  }
  made->set_info(info);
  if (!is_stream) {
    forget_samples(*made);
    close_source(*made, app);
  }
  return api::Promise::resolve(rt::Value(made));
}

std::shared_ptr<zerv::system::audio::Sound> Audio::create_sound_from_bytes(
    const std::string& name, const api::buffers::Uint8Array& bytes, std::optional<int> format) {
  auto made = std::make_shared<sound::Sound>(system, name, rt::Value(false));
  track(made);
  if (!info_from_bytes) throw std::runtime_error("failed to process bytes : no audio decoder");
  zerv::Zerv* app = system ? system->app : nullptr;
  made->set_info(info_from_bytes(app, bytes, format));
  forget_samples(*made);
  close_source(*made, app);
  return made;
}

std::shared_ptr<zerv::system::audio::Sound> Audio::create_stream_from_bytes(
    const std::string& name, const api::buffers::Uint8Array& bytes, std::optional<int> format) {
  auto made = std::make_shared<sound::Sound>(system, name, rt::Value(true));
  track(made);
  if (!stream_from_bytes) throw std::runtime_error("failed to process bytes : no audio decoder");
  zerv::Zerv* app = system ? system->app : nullptr;
  read_through(*made, asset_module(app));
  made->set_info(stream_from_bytes(app, bytes, format));
  return made;
}

void Audio::install_asset_loaders() {
  load_info = [](zerv::Zerv* app, const std::string& path, bool load, std::optional<int> format) {
    auto module = asset_module(app);
    if (!module) throw std::runtime_error("failed to load " + path + " : no asset service");
    return record_of(module->audio_load_info(path, load, format));
  };
  info_from_bytes = [](zerv::Zerv* app, const api::buffers::Uint8Array& bytes,
                       std::optional<int> format) {
    auto module = asset_module(app);
    if (!module) throw std::runtime_error("failed to process bytes : no asset service");
    return record_of(module->audio_info_from_bytes(bytes, format.value_or(0)));
  };
  stream_from_bytes = [](zerv::Zerv* app, const api::buffers::Uint8Array& bytes,
                         std::optional<int> format) {
    auto module = asset_module(app);
    if (!module) throw std::runtime_error("failed to process bytes : no asset service");
    return record_of(module->audio_info_from_bytes(bytes, format.value_or(0), false));
  };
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
