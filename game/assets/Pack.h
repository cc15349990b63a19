#pragma once
// One unpacked asset pack: on construction it reads the pack's bytes from the resource cache
// (the preload put them there) and, unless told not to, turns every file it carries into a
// cached resource, so screens find their content without reading the disk.
//
// Pictures and listed sounds are made ready but not decoded until they are asked for: a
// picture is cached as a texture whose decoding starts when the cache is first asked for it
// (its screen's load list loading, or a lookup), a font's pages when the font is, and a sound
// a load list names is created when that list asks the audio for it. Until then they cost
// their packed bytes only, so the menu does not hold the desk's atlases and music.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/assets/Packer.h"
#include "platform/api/buffers/Uint8Array.h"
#include "runtime/LoadError.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace vesk::resource {
class Resource;
}

class Pack : public rt::Object {
 public:
  using Callback = std::function<void(Pack&)>;

  // Throws Packer::PackError when the cache holds no bytes under `id` or they are no pack.
  // Once unpacked, the packed bytes leave the cache.
  explicit Pack(const std::string& id, Callback callback = {}, bool preload = true);
  ~Pack() override = default;

  PackRecord pack;
  // The items that could not be made into resources, each with what is wrong with it, in the
  // order they were met. The pack itself goes on without them; whoever needs them decides.
  std::vector<rt::LoadError> unusable;

  // Starts reading the packed file `id` from `path` and unpacking it on a thread of its own,
  // while the program opens its window and the engine waits out its preload's start delay. The
  // platform's load of `path` takes the bytes read there (the file is read once), and the Pack
  // then made from those cached bytes takes the items unpacked there instead of inflating the
  // bytes again. Bytes that are not the ones read there are unpacked as usual.
  static void prefetch(const std::string& id, const std::string& path);
  // Waits for a prefetch under way and forgets it (program end, tests).
  static void resetPrefetch();

  // A screen has been built: the large pictures it has not drawn a few seconds later are let
  // go, and decoded again from their packed bytes when something draws them.
  static void screenEntered();
  // Lets go now of the large pictures not drawn since the last `screenEntered`.
  static void letGoUndrawnPictures();
  // Forgets the pictures kept for decoding again (tests).
  static void forgetPictures();

  // Creates a resource for every item by its extension; fonts come after every texture
  // because a font looks its page images up in the cache. An item that cannot be made into a
  // resource (bad JSON, a broken font description) is reported with its id, kept in `unusable`
  // and skipped.
  virtual void preload();
  // Each makes one resource from the item of that id, and nothing when the pack lacks it.
  virtual void create_font(const std::string& id);
  virtual void create_text(const std::string& id);
  virtual void create_json(const std::string& id);
  virtual void create_sound(const std::string& id);
  virtual void create_texture(const std::string& id);

  // The sound's name ("assets/sounds/erase.wav" -> "erase") and the audio format of its
  // extension.
  static std::string soundName(const std::string& id);
  static int soundFormat(const std::string& id);
  // Every name the sound of that id is registered under: the names the screens' load lists
  // give it ("menu_music" for the menu's loop), which are the names the screens play it by; its
  // file name when no list names it.
  static std::vector<std::string> soundNames(const std::string& id);
  // The ids the screens' load lists name under `key` ("textures", "sounds"), each with the
  // names the lists give it (the "name" of a sound entry; none for other kinds).
  static std::map<std::string, std::vector<std::string>> listed(const std::string& key);
  // The sounds the screens' load lists mark as music ("is_music" "true"). They are streamed from
  // their packed bytes as they play: decoded whole, the desk's tracks alone held some 27 MiB of
  // samples for as long as the game ran, against about 1.5 MiB packed.
  static std::set<std::string> music();

 private:
  class DecodeQueue;
  class Pictures;
  class Prefetched;
  class SoundShelf;

  const std::vector<uint8_t>* item(const std::string& id) const;
  // Reports the item (as every unusable item is) and keeps it in `unusable`.
  void refuse(const std::string& id, const std::string& problem, const std::string& detail = {});
  // A buffer of its own holding the item's bytes (made ahead, or copied now); none without it.
  zerv::api::buffers::Uint8Array bytesOf(const std::string& id);
  // The item's JSON, parsed ahead or now; throws what the parser throws.
  rt::Value jsonOf(const std::string& id);
  // Makes `resource` wait for `parts` (its pending load settles once they all have) and demand
  // them when it is demanded: a font and its pages.
  static void demandWith(const std::shared_ptr<vesk::resource::Resource>& resource,
                         const std::vector<std::shared_ptr<vesk::resource::Resource>>& parts);
  // The order the pack's pictures are decoded in, one at a time.
  std::shared_ptr<DecodeQueue> decodes;
  // The listed sounds, kept packed until their list asks for them.
  std::shared_ptr<SoundShelf> shelf;
  // The sounds the screens' load lists name, with their names there, and those they mark as music.
  std::map<std::string, std::vector<std::string>> listedSounds;
  std::set<std::string> musicSounds;
  // What the prefetch made ahead from the items, each taken once: buffers of the pictures and
  // sounds, and parsed JSON documents.
  std::map<std::string, zerv::api::buffers::ArrayBufferPtr> aheadBuffers;
  std::map<std::string, rt::Value> aheadJson;
};
