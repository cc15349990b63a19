#include "game/assets/Pack.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <set>

#include "engine/core/Audio.h"
#include "engine/core/Vesk.h"
#include "engine/resources/BytesResource.h"
#include "engine/resources/JSONResource.h"
#include "engine/resources/ResourceHooks.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextResource.h"
#include "game/assets/HeapTrim.h"
#include "game/assets/MemoryReport.h"
#include "game/model/ParcelManager.h"
#include "game/utility/GameLog.h"
#include "platform/api/ExceptionValue.h"
#include "platform/api/Promise.h"
#include "platform/assets/AssetImage.h"
#include "platform/assets/AssetJSON.h"
#include "platform/assets/AssetText.h"
#include "platform/assets/NativeAssets.h"
#include "platform/assets/ReadAhead.h"
#include "platform/types/EventTypes.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/core/Texture.h"
#include "renderer/resource/BitmapFontParser.h"
#include "runtime/Json.h"

namespace {

std::string extension(const std::string& id) {
  const auto slash = id.find_last_of('/');
  const auto dot = id.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return id.substr(dot + 1);
}

std::string folder(const std::string& id) {
  const auto slash = id.find_last_of('/');
  return slash == std::string::npos ? "" : id.substr(0, slash);
}

std::string text_of(const std::vector<uint8_t>& bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

zerv::api::buffers::Uint8Array view_of(const std::vector<uint8_t>& bytes) {
  return zerv::api::buffers::Uint8Array(zerv::api::buffers::ArrayBuffer::from(bytes));
}

std::shared_ptr<zerv::system::assets::Assets> assets() {
  return vesk::ResourceHooks::assets ? vesk::ResourceHooks::assets() : nullptr;
}

rt::RecordPtr options(const std::string& id) {
  return rt::Record::make({{"id", id}, {"system", rt::Value(vesk::Vesk::resources)}});
}

void report(const std::string& id, const std::string& what) {
  GameLog::warn("asset pack: " + id + ": " + what);
}

// Every screen's load list.
std::array<const std::string*, 8> loadLists() {
  return {&ParcelManager::DESK_LOAD_LIST,         &ParcelManager::LOADING_LOAD_LIST,
          &ParcelManager::MENU_LOAD_LIST,         &ParcelManager::PRINT_LOAD_LIST,
          &ParcelManager::COFFEE_BREAK_LOAD_LIST, &ParcelManager::INTRO_LOAD_LIST,
          &ParcelManager::SPLASH_LOAD_LIST,       &ParcelManager::END_LOAD_LIST};
}

std::string reason_text(const rt::Value& reason) {
  if (auto carried = zerv::api::ExceptionValue::of(reason)) return carried->toString();
  return reason.is_string() ? reason.as_string() : "the image could not be decoded";
}

}  // namespace

// The large pictures that can be let go while the screen on show does not draw them, each with
// its packed bytes to decode it again from. Under software GL every uploaded texture is a copy of
// its pixels in our own memory; the desk holds the intro's, the end's and the coffee break's
// atlases it does not draw. A picture let go is decoded again, within the frame, the first time
// it is bound (`Texture::release_storage`), so nothing is ever drawn empty.
class Pack::Pictures {
 public:
  // Smaller ones are not worth decoding again (the bar sheets, the fonts' pages).
  static constexpr double kLeastBytes = 1 << 20;

  static void keep(const std::shared_ptr<calvane::Texture>& texture, const std::string& id,
                   const zerv::api::buffers::Uint8Array& bytes) {
    if (texture->memory_use() < kLeastBytes) return;
    all().push_back({texture, id, bytes});
  }

  static void screenEntered() {
    const unsigned generation = ++screens();
    for (auto& p : all())
      if (auto t = p.texture.lock()) t->forget_bound();
    if (!vesk::ResourceHooks::schedule) return;
    vesk::ResourceHooks::schedule(kDrawnWithin, [generation] {
      if (generation == screens()) letGoUndrawn();
    });
  }

  static void letGoUndrawn() {
    auto& pictures = all();
    std::erase_if(pictures, [](const Picture& p) { return p.texture.expired(); });
    bool released = false;
    for (auto& p : pictures) {
      auto t = p.texture.lock();
      if (t->bound_since() || t->storage_released()) continue;
      t->release_storage([id = p.id, bytes = p.bytes](calvane::Texture& texture) {
        restore(texture, id, bytes);
      });
      released = released || t->storage_released();
    }
    if (!released) return;
    // The driver's copies were freed inside the heap, where the allocator would keep them.
    giveBackFreedHeap();
    MemoryReport::step("pictures not drawn let go");
  }

  static void reset() {
    all().clear();
    ++screens();
  }

 private:
  // A screen draws what it shows within its first seconds.
  static constexpr double kDrawnWithin = 2.0;

  struct Picture {
    std::weak_ptr<calvane::Texture> texture;
    std::string id;
    zerv::api::buffers::Uint8Array bytes;
  };

  static void restore(calvane::Texture& texture, const std::string& id,
                      const zerv::api::buffers::Uint8Array& bytes) {
    auto service = assets();
    try {
      if (!service || !service->module)
        throw std::runtime_error("no asset service to decode the image");
      zerv::system::assets::AssetImage image(service, id,
                                             service->module->image_decode_from_bytes(id, bytes));
      texture.from_asset(image);
    } catch (const std::exception& e) {
      report(id, std::string("decoding it again: ") + e.what());
    }
  }

  static std::vector<Picture>& all() {
    static std::vector<Picture> pictures;
    return pictures;
  }
  static unsigned& screens() {
    static unsigned count = 0;
    return count;
  }
};

void Pack::screenEntered() { Pictures::screenEntered(); }
void Pack::letGoUndrawnPictures() { Pictures::letGoUndrawn(); }
void Pack::forgetPictures() { Pictures::reset(); }

// The pictures of a pack are decoded one after another, each uploaded and its pixels let go
// before the next is decoded: decoded all at once, every atlas's pixels were held together
// with the driver's copies, which set the game's peak memory. Each waiting decoding is a
// function given the queue when its turn comes; the queue is held by the decoding under way
// (its continuations), so a chain that is dropped unfinished frees the queue with it.
class Pack::DecodeQueue : public std::enable_shared_from_this<DecodeQueue> {
 public:
  using Start = std::function<void(const std::shared_ptr<DecodeQueue>&)>;

  // A decoding asked for while none is under way starts on the next frame too: the frame that
  // asks (at start-up, the game's first) is shown without waiting for it.
  void push(Start start) {
    if (busy) return waiting.push_back(std::move(start));
    busy = true;
    if (!vesk::ResourceHooks::schedule) return start(shared_from_this());
    vesk::ResourceHooks::schedule(
        0, [self = shared_from_this(), start = std::move(start)] { start(self); });
  }
  // The decoding under way has settled, well or not: the next one starts, on the next frame
  // when there is an engine timer, so the loading band keeps moving while a screen's pictures
  // decode.
  void done() {
    if (waiting.empty()) {
      busy = false;
      // Each upload freed its decoded pixels, megabytes apiece, inside the heap.
      giveBackFreedHeap();
      return MemoryReport::step("pack pictures uploaded");
    }
    if (!vesk::ResourceHooks::schedule) return next();
    vesk::ResourceHooks::schedule(0, [self = shared_from_this()] { self->next(); });
  }

 private:
  void next() {
    Start start = std::move(waiting.front());
    waiting.pop_front();
    start(shared_from_this());
  }

  std::deque<Start> waiting;
  bool busy = false;
};

// The listed sounds' packed bytes, until their load list asks the audio for them. It answers
// the audio requests of the sounds it carries (with the sound made from the pack, made once
// per name) and passes every other request on.
class Pack::SoundShelf {
 public:
  struct Packed {
    zerv::api::buffers::Uint8Array bytes;
    int format = 0;
    // Streamed as it plays instead of decoded whole.
    bool stream = false;
    // The names the lists give it; once all are made the bytes go.
    std::vector<std::string> names;
  };

  void shelve(const std::string& id, Packed packed) { waiting[id] = std::move(packed); }
  bool empty() const { return waiting.empty(); }

  // The sound of `id` named `name`, or null when the shelf never carried `id`.
  zerv::api::PromisePtr serve(const std::string& id, const std::string& name) {
    auto& names = made[id];
    if (names.count(name) && vesk::Vesk::audio)
      if (auto sound = vesk::Vesk::audio->get(name))
        return zerv::api::Promise::resolve(rt::Value(sound));
    auto found = waiting.find(id);
    if (found == waiting.end()) {
      if (names.empty()) made.erase(id);
      return nullptr;
    }
    if (!vesk::Vesk::audio)
      return zerv::api::Promise::reject(rt::Value(id + ": there is no audio to make it in"));
    std::shared_ptr<zerv::system::audio::Sound> sound;
    try {
      const auto& packed = found->second;
      sound = packed.stream
                  ? vesk::Vesk::audio->create_stream_from_bytes(name, packed.bytes, packed.format)
                  : vesk::Vesk::audio->create_from_bytes(name, packed.bytes, packed.format);
    } catch (const std::exception& e) {
      return zerv::api::Promise::reject(rt::Value(id + ": " + e.what()));
    }
    names.insert(name);
    const auto& listed = found->second.names;
    if (std::all_of(listed.begin(), listed.end(),
                    [&names](const std::string& n) { return names.count(n) != 0; }))
      waiting.erase(found);
    if (sound) sound->emit("load");
    return zerv::api::Promise::resolve(rt::Value(sound));
  }

 private:
  std::map<std::string, Packed> waiting;
  std::map<std::string, std::set<std::string>> made;
};

// The one pack being read and unpacked ahead, and what came of it. The reading thread fills
// it in once; the main thread takes it when the pack is made.
class Pack::Prefetched {
 public:
  struct Unpacked {
    PackRecord record;
    std::size_t size = 0;
    std::map<std::string, zerv::api::buffers::ArrayBufferPtr> buffers;
    std::map<std::string, rt::Value> json;
  };

  // Done on the reading thread too: what the pack's resources copy and parse from the items.
  static void prepare(Unpacked& unpacked) {
    for (const auto& [id, bytes] : unpacked.record.items) {
      const std::string ext = extension(id);
      if (ext == "png" || ext == "jpg" || ext == "wav" || ext == "ogg" || ext == "pcm") {
        unpacked.buffers[id] = zerv::api::buffers::ArrayBuffer::from(bytes);
      } else if (ext == "json") {
        // A document that does not parse is parsed again, and reported, when its resource is
        // made.
        try {
          unpacked.json[id] = rt::json_parse(text_of(bytes));
        } catch (const std::exception&) {
        }
      }
    }
  }

  static void start(const std::string& id, const std::string& path) {
    std::weak_ptr<Slot> slot;
    {
      std::lock_guard<std::mutex> hold(lock);
      if (current) return;
      current = std::make_shared<Slot>();
      current->id = id;
      slot = current;
    }
    zerv::system::io::ReadAhead::start(path, [slot, id](const zerv::system::io::ReadAhead::Bytes& bytes) {
      if (!bytes || slot.expired()) return;
      Unpacked unpacked;
      try {
        unpacked.record = Packer::read_pack(
            std::span<const uint8_t>(bytes->data(), static_cast<std::size_t>(bytes->get_length())),
            id, &unpacked.size);
        prepare(unpacked);
      } catch (const Packer::PackError&) {
        // Unpacked again on the main thread, which reports what is wrong.
        return;
      }
      std::lock_guard<std::mutex> hold(lock);
      if (auto s = slot.lock()) {
        s->source = bytes;
        s->unpacked = std::move(unpacked);
      }
    });
  }

  // What was unpacked ahead from exactly these bytes (the very buffer the platform's load
  // took); none otherwise. Either way the prefetch is over.
  static std::optional<Unpacked> take(const std::string& id, std::span<const uint8_t> packed) {
    std::lock_guard<std::mutex> hold(lock);
    if (!current || current->id != id) return std::nullopt;
    auto slot = std::move(current);
    if (!slot->unpacked || !slot->source || slot->source->data() != packed.data() ||
        static_cast<std::size_t>(slot->source->get_length()) != packed.size())
      return std::nullopt;
    return std::move(slot->unpacked);
  }

  static void reset() {
    {
      std::lock_guard<std::mutex> hold(lock);
      current.reset();
    }
    zerv::system::io::ReadAhead::reset();
  }

 private:
  struct Slot {
    std::string id;
    zerv::system::io::ReadAhead::Bytes source;
    std::optional<Unpacked> unpacked;
  };
  static inline std::mutex lock;
  static inline std::shared_ptr<Slot> current;
};

void Pack::prefetch(const std::string& id, const std::string& path) {
  Prefetched::start(id, path);
}

void Pack::resetPrefetch() {
  Prefetched::reset();
}

Pack::Pack(const std::string& id, Callback callback, bool preload_now) {
  auto cache = vesk::Vesk::resources;
  auto bytes = cache ? std::dynamic_pointer_cast<vesk::resource::BytesResource>(cache->bytes(id))
                     : nullptr;
  if (!bytes || !bytes->asset || !bytes->asset->bytes)
    throw Packer::PackError(id + ": the asset pack was not loaded");
  const auto& view = bytes->asset->bytes;
  const std::span<const uint8_t> packed(view.data(), static_cast<std::size_t>(view.byte_length()));
  if (auto ahead = Prefetched::take(id, packed)) {
    pack = std::move(ahead->record);
    aheadBuffers = std::move(ahead->buffers);
    aheadJson = std::move(ahead->json);
    Packer::report_unpacked(pack, packed.size(), ahead->size);
  } else {
    pack = Packer::uncompress_pack(packed, id);
  }
  // Everything the pack carries is now in `pack`: the packed bytes are read once and would only
  // add their size to what the game holds.
  bytes->destroy(true);
  MemoryReport::step("pack unpacked");
  listedSounds = listed("sounds");
  musicSounds = music();
  if (preload_now) preload();
  if (callback) callback(*this);
}

const std::vector<uint8_t>* Pack::item(const std::string& id) const {
  auto found = pack.items.find(id);
  return found == pack.items.end() ? nullptr : &found->second;
}

zerv::api::buffers::Uint8Array Pack::bytesOf(const std::string& id) {
  if (auto found = aheadBuffers.find(id); found != aheadBuffers.end()) {
    auto buffer = std::move(found->second);
    aheadBuffers.erase(found);
    return zerv::api::buffers::Uint8Array(buffer);
  }
  const auto* bytes = item(id);
  return bytes ? view_of(*bytes) : zerv::api::buffers::Uint8Array();
}

rt::Value Pack::jsonOf(const std::string& id) {
  if (auto found = aheadJson.find(id); found != aheadJson.end()) {
    rt::Value json = std::move(found->second);
    aheadJson.erase(found);
    return json;
  }
  const auto* bytes = item(id);
  return bytes ? rt::json_parse(text_of(*bytes)) : rt::Value();
}

void Pack::preload() {
  std::vector<std::string> fonts;
  for (const auto& [id, bytes] : pack.items) {
    const std::string ext = extension(id);
    if (ext == "png" || ext == "jpg")
      create_texture(id);
    else if (ext == "json")
      create_json(id);
    else if (ext == "fnt")
      fonts.push_back(id);
    else if (ext == "txt" || ext == "csv")
      create_text(id);
    else if (ext == "wav" || ext == "ogg" || ext == "pcm")
      create_sound(id);
  }
  for (const auto& id : fonts) create_font(id);
  if (shelf && !shelf->empty()) {
    auto previous = vesk::ResourceHooks::audio_create;
    vesk::ResourceHooks::audio_create = [previous, shelf = shelf](
                                            const rt::Value& id, const rt::Value& name,
                                            const rt::Value& is_stream) -> zerv::api::PromisePtr {
      if (id.is_string() && name.is_string())
        if (auto served = shelf->serve(id.as_string(), name.as_string())) return served;
      if (previous) return previous(id, name, is_stream);
      return zerv::api::Promise::reject(
          rt::Value("no audio to create the sound " + (id.is_string() ? id.as_string() : "")));
    };
  }
  MemoryReport::step("pack resources made");
}

void Pack::refuse(const std::string& id, const std::string& problem, const std::string& detail) {
  report(id, detail.empty() ? problem : problem + ": " + detail);
  unusable.emplace_back(id, problem, detail.empty() ? std::vector<std::string>{}
                                                     : std::vector<std::string>{detail});
}

void Pack::create_text(const std::string& id) {
  const auto* bytes = item(id);
  if (!bytes) return;
  auto asset = std::make_shared<zerv::system::assets::AssetText>(assets(), id, text_of(*bytes));
  auto record = options(id);
  record->set("asset", rt::Value(asset));
  auto resource = vesk::resource::Resource::create<vesk::resource::TextResource>(record);
  resource->set_state(vesk::ResourceState::loaded);
  if (vesk::Vesk::resources) vesk::Vesk::resources->add(resource);
}

void Pack::create_json(const std::string& id) {
  const auto* bytes = item(id);
  if (!bytes) return;
  rt::Value json;
  try {
    json = jsonOf(id);
  } catch (const std::exception& e) {
    return refuse(id, "not valid JSON", e.what());
  }
  auto asset = std::make_shared<zerv::system::assets::AssetJSON>(assets(), id, json);
  auto record = options(id);
  record->set("asset", rt::Value(asset));
  auto resource = vesk::resource::Resource::create<vesk::resource::JSONResource>(record);
  resource->set_state(vesk::ResourceState::loaded);
  if (vesk::Vesk::resources) vesk::Vesk::resources->add(resource);
}

void Pack::create_font(const std::string& id) {
  const auto* bytes = item(id);
  if (!bytes) return;
  const std::string text = text_of(*bytes);
  try {
    auto info = vesk::importers::bitmapfont::BitmapFontParser::parse(text);
    auto pages = rt::Value::array();
    std::vector<std::shared_ptr<vesk::resource::Resource>> pictures;
    for (const auto& page : info.pages) {
      std::string page_id = folder(id).empty() ? page.file : folder(id) + "/" + page.file;
      auto cached = vesk::Vesk::resources ? vesk::Vesk::resources->texture(page_id) : nullptr;
      if (!cached) refuse(id, "its page " + page_id + " is not in the pack");
      if (cached) pictures.push_back(cached);
      pages.as_array()->push_back(rt::Value(cached));
    }
    auto record = options(id);
    record->set("font_data", text);
    record->set("pages", pages);
    auto font = calvane::BitmapFont::create(record);
    font->set_state(vesk::ResourceState::loaded);
    if (vesk::Vesk::resources) vesk::Vesk::resources->add(font);
    demandWith(font, pictures);
  } catch (const std::exception& e) {
    refuse(id, "not a font description", e.what());
  }
}

void Pack::demandWith(const std::shared_ptr<vesk::resource::Resource>& resource,
                      const std::vector<std::shared_ptr<vesk::resource::Resource>>& parts) {
  std::vector<zerv::api::PromisePtr> waits;
  for (const auto& part : parts)
    if (auto pending = part->pending_load()) waits.push_back(pending);
  if (waits.empty()) return;
  // Whoever asks the cache for the resource waits until every part has settled, well or not:
  // a part that failed reports itself, and the resource is handed out as it is.
  auto ready = zerv::api::Promise::create(nullptr);
  auto left = std::make_shared<std::size_t>(waits.size());
  std::weak_ptr<vesk::resource::Resource> weak = resource;
  for (const auto& wait : waits)
    wait->add_settle([ready, left, weak](const rt::Value&) {
      if (--*left == 0) ready->onfulfill(rt::Value(std::static_pointer_cast<rt::Object>(weak.lock())));
    });
  resource->track_load(ready);
  resource->defer_load([parts] {
    for (const auto& part : parts) part->demand();
  });
}

void Pack::create_sound(const std::string& id) {
  const auto* bytes = item(id);
  if (!bytes || !vesk::Vesk::audio) return;
  if (auto found = listedSounds.find(id); found != listedSounds.end()) {
    // Made when its list asks for it, under the list's name.
    if (!shelf) shelf = std::make_shared<SoundShelf>();
    shelf->shelve(id, {bytesOf(id), soundFormat(id), musicSounds.count(id) != 0, found->second});
    return;
  }
  for (const auto& name : soundNames(id))
    vesk::Vesk::audio->create_from_bytes(name, bytesOf(id), soundFormat(id));
}

std::map<std::string, std::vector<std::string>> Pack::listed(const std::string& key) {
  std::map<std::string, std::vector<std::string>> found;
  for (const std::string* list : loadLists()) {
    // Some screens load nothing of their own; their list is empty.
    if (list->empty()) continue;
    const rt::Value entries = rt::get(rt::json_parse(*list), key);
    if (!entries.is_array()) continue;
    for (const auto& entry : *entries.as_array()) {
      const rt::Value id = rt::get(entry, "id"), name = rt::get(entry, "name");
      if (!id.is_string()) continue;
      auto& names = found[id.as_string()];
      if (name.is_string() && std::find(names.begin(), names.end(), name.as_string()) == names.end())
        names.push_back(name.as_string());
    }
  }
  return found;
}

std::set<std::string> Pack::music() {
  std::set<std::string> found;
  for (const std::string* list : loadLists()) {
    if (list->empty()) continue;
    const rt::Value entries = rt::get(rt::json_parse(*list), "sounds");
    if (!entries.is_array()) continue;
    for (const auto& entry : *entries.as_array()) {
      const rt::Value id = rt::get(entry, "id"), music = rt::get(entry, "is_music");
      if (id.is_string() && music.is_string() && music.as_string() == "true")
        found.insert(id.as_string());
    }
  }
  return found;
}

std::vector<std::string> Pack::soundNames(const std::string& id) {
  const auto lists = listed("sounds");
  const auto found = lists.find(id);
  if (found != lists.end() && !found->second.empty()) return found->second;
  return {soundName(id)};
}

void Pack::create_texture(const std::string& id) {
  const auto* bytes = item(id);
  if (!bytes) return;
  auto texture = calvane::Texture::create(options(id));
  texture->set_state(vesk::ResourceState::loading);
  if (vesk::Vesk::resources) vesk::Vesk::resources->add(texture);
  if (!decodes) decodes = std::make_shared<DecodeQueue>();
  // Settled when the picture has been decoded and uploaded. It is the texture's pending load
  // from now on, so whoever asks the cache for the picture first starts the decoding and waits
  // for it instead of reading the file again.
  auto load = zerv::api::Promise::create(nullptr);
  texture->track_load(load);
  std::weak_ptr<calvane::Texture> weak = texture;
  texture->defer_load([weak, service = assets(), id, view = bytesOf(id), queue = decodes, load] {
    queue->push([weak, service, id, view, load](const std::shared_ptr<DecodeQueue>& turn) {
      auto fail = [weak, id, load, turn](const rt::Value& reason) {
        report(id, reason_text(reason));
        if (auto t = weak.lock()) t->set_state(vesk::ResourceState::failed);
        load->onreject(reason);
        turn->done();
      };
      if (!service) return fail(rt::Value("no asset service to decode the image"));
      zerv::system::assets::AssetImage::load_from_bytes(service, id, view)
          ->then(
              [weak, load, fail, turn, id, view](const rt::Value& v) {
                auto t = weak.lock();
                auto image = v.object_as<zerv::system::assets::AssetImage>();
                if (!t) return turn->done();
                try {
                  if (!image) throw std::runtime_error("no image was decoded");
                  t->texture = t->create_texture_id();
                  t->from_asset(*image);
                } catch (...) {
                  return fail(zerv::api::ExceptionValue::current());
                }
                Pictures::keep(t, id, view);
                t->set_state(vesk::ResourceState::loaded);
                load->onfulfill(rt::Value(std::static_pointer_cast<rt::Object>(t)));
                turn->done();
              },
              fail);
    });
  });
}

std::string Pack::soundName(const std::string& id) {
  std::string name = id.substr(id.find_last_of('/') == std::string::npos ? 0 : id.find_last_of('/') + 1);
  const auto dot = name.find('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

int Pack::soundFormat(const std::string& id) {
  const std::string ext = extension(id);
  if (ext == "ogg") return zerv::types::AudioFormatType::ogg;
  if (ext == "wav") return zerv::types::AudioFormatType::wav;
  return zerv::types::AudioFormatType::unknown;
}
