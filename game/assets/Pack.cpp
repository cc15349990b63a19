#include "game/assets/Pack.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <exception>

#include "engine/core/Audio.h"
#include "engine/core/Vesk.h"
#include "engine/resources/BytesResource.h"
#include "engine/resources/JSONResource.h"
#include "engine/resources/ResourceHooks.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextResource.h"
#include "game/assets/MemoryReport.h"
#include "game/model/ParcelManager.h"
#include "game/utility/GameLog.h"
#include "platform/api/ExceptionValue.h"
#include "platform/api/Promise.h"
#include "platform/assets/AssetImage.h"
#include "platform/assets/AssetJSON.h"
#include "platform/assets/AssetText.h"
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
  zerv::api::buffers::Uint8Array view(static_cast<double>(bytes.size()));
  if (!bytes.empty()) std::memcpy(view.data(), bytes.data(), bytes.size());
  return view;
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

std::string reason_text(const rt::Value& reason) {
  if (auto carried = zerv::api::ExceptionValue::of(reason)) return carried->toString();
  return reason.is_string() ? reason.as_string() : "the image could not be decoded";
}

}  // namespace

// The pictures of a pack are decoded one after another, each uploaded and its pixels let go
// before the next is decoded: decoded all at once, every atlas's pixels were held together
// with the driver's copies, which set the game's peak memory. Each waiting decoding is a
// function given the queue when its turn comes; the queue is held by the decoding under way
// (its continuations), so a chain that is dropped unfinished frees the queue with it.
class Pack::DecodeQueue : public std::enable_shared_from_this<DecodeQueue> {
 public:
  using Start = std::function<void(const std::shared_ptr<DecodeQueue>&)>;

  void push(Start start) {
    if (busy) return waiting.push_back(std::move(start));
    busy = true;
    start(shared_from_this());
  }
  // The decoding under way has settled, well or not: the next one starts.
  void done() {
    busy = false;
    if (waiting.empty()) return MemoryReport::step("pack pictures uploaded");
    Start next = std::move(waiting.front());
    waiting.pop_front();
    push(std::move(next));
  }

 private:
  std::deque<Start> waiting;
  bool busy = false;
};

Pack::Pack(const std::string& id, Callback callback, bool preload_now) {
  auto cache = vesk::Vesk::resources;
  auto bytes = cache ? std::dynamic_pointer_cast<vesk::resource::BytesResource>(cache->bytes(id))
                     : nullptr;
  if (!bytes || !bytes->asset || !bytes->asset->bytes)
    throw Packer::PackError(id + ": the asset pack was not loaded");
  const auto& view = bytes->asset->bytes;
  pack = Packer::uncompress_pack(
      std::span<const uint8_t>(view.data(), static_cast<std::size_t>(view.byte_length())), id);
  // Everything the pack carries is now in `pack`: the packed bytes are read once and would only
  // add their size to what the game holds.
  bytes->destroy(true);
  MemoryReport::step("pack unpacked");
  if (preload_now) preload();
  if (callback) callback(*this);
}

const std::vector<uint8_t>* Pack::item(const std::string& id) const {
  auto found = pack.items.find(id);
  return found == pack.items.end() ? nullptr : &found->second;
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
  MemoryReport::step("pack resources made");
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
    json = rt::json_parse(text_of(*bytes));
  } catch (const std::exception& e) {
    return report(id, std::string("not valid JSON: ") + e.what());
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
    for (const auto& page : info.pages) {
      std::string page_id = folder(id).empty() ? page.file : folder(id) + "/" + page.file;
      auto cached = vesk::Vesk::resources ? vesk::Vesk::resources->texture(page_id) : nullptr;
      if (!cached) report(id, "its page " + page_id + " is not in the pack");
      pages.as_array()->push_back(rt::Value(cached));
    }
    auto record = options(id);
    record->set("font_data", text);
    record->set("pages", pages);
    auto font = calvane::BitmapFont::create(record);
    font->set_state(vesk::ResourceState::loaded);
    if (vesk::Vesk::resources) vesk::Vesk::resources->add(font);
  } catch (const std::exception& e) {
    report(id, std::string("not a font description: ") + e.what());
  }
}

void Pack::create_sound(const std::string& id) {
  const auto* bytes = item(id);
  if (!bytes || !vesk::Vesk::audio) return;
  for (const auto& name : soundNames(id))
    vesk::Vesk::audio->create_from_bytes(name, view_of(*bytes), soundFormat(id));
}

std::vector<std::string> Pack::soundNames(const std::string& id) {
  std::vector<std::string> names{soundName(id)};
  for (const std::string* list :
       {&ParcelManager::DESK_LOAD_LIST, &ParcelManager::LOADING_LOAD_LIST,
        &ParcelManager::MENU_LOAD_LIST, &ParcelManager::PRINT_LOAD_LIST,
        &ParcelManager::COFFEE_BREAK_LOAD_LIST, &ParcelManager::INTRO_LOAD_LIST,
        &ParcelManager::SPLASH_LOAD_LIST, &ParcelManager::END_LOAD_LIST}) {
    // Some screens load nothing of their own; their list is empty.
    if (list->empty()) continue;
    const rt::Value sounds = rt::get(rt::json_parse(*list), "sounds");
    if (!sounds.is_array()) continue;
    for (const auto& entry : *sounds.as_array()) {
      const rt::Value listed = rt::get(entry, "id"), name = rt::get(entry, "name");
      if (!listed.is_string() || listed.as_string() != id || !name.is_string()) continue;
      if (std::find(names.begin(), names.end(), name.as_string()) == names.end())
        names.push_back(name.as_string());
    }
  }
  return names;
}

void Pack::create_texture(const std::string& id) {
  const auto* bytes = item(id);
  if (!bytes) return;
  auto texture = calvane::Texture::create(options(id));
  texture->set_state(vesk::ResourceState::loading);
  if (vesk::Vesk::resources) vesk::Vesk::resources->add(texture);
  std::weak_ptr<calvane::Texture> weak = texture;
  auto service = assets();
  auto view = view_of(*bytes);
  if (!decodes) decodes = std::make_shared<DecodeQueue>();
  // Tracked as the texture's pending load, so a screen that asks the cache for it before the
  // image is decoded waits for the decoding instead of reading the file again.
  texture->track_load(zerv::api::Promise::create(
      [weak, service, id, view, queue = decodes](const zerv::api::PromiseCallback& resolve,
                                                 const zerv::api::PromiseCallback& reject) {
        queue->push([weak, service, id, view, resolve, reject](
                        const std::shared_ptr<DecodeQueue>& turn) {
          auto fail = [weak, id, reject, turn](const rt::Value& reason) {
            report(id, reason_text(reason));
            if (auto t = weak.lock()) t->set_state(vesk::ResourceState::failed);
            reject(reason);
            turn->done();
          };
          if (!service) return fail(rt::Value("no asset service to decode the image"));
          zerv::system::assets::AssetImage::load_from_bytes(service, id, view)
              ->then(
                  [weak, resolve, fail, turn, id](const rt::Value& v) {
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
                    t->set_state(vesk::ResourceState::loaded);
                    resolve(rt::Value(std::static_pointer_cast<rt::Object>(t)));
                    turn->done();
                  },
                  fail);
        });
      }));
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
